/*
 * Implements regular-file access over POSIX descriptors: the path functions look up, create,
 * rename or remove names, while File's methods work on the descriptor that OpenRegularFile or
 * CreateNewFile wrapped. System calls report through errno, which is turned into an Error before
 * another call can overwrite it. Locking and closing go through TryRangeLock and CloseLockable, so
 * that whatever record is kept of held ranges stays in step with the open descriptors. Reads and
 * writes carry their own offset and do not depend on the file position.
 */
#include "platform/file.h"

#include <fcntl.h>
#ifdef __APPLE__
#include <sys/random.h>  // getentropy
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>

#include "platform/posix/range_lock.h"
#include "platform/posix/write_all.h"

namespace platform {
namespace {

// O_NONBLOCK keeps open from hanging on a FIFO nobody writes to, O_NOCTTY keeps a terminal from
// becoming the controlling one, and O_CLOEXEC keeps the descriptor out of programs started later.
constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

Error LastError() {
    return Error::FromSystem(errno);
}

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::kRegular;
    if (S_ISDIR(mode)) return FileKind::kDirectory;
    if (S_ISLNK(mode)) return FileKind::kLink;
    return FileKind::kOther;
}

FileStatus StatusFrom(const struct stat& info) {
    FileStatus status;
    status.kind = KindOf(info.st_mode);
    status.size = info.st_size;
    // An inode number is unique only within its device, so both are needed to tell two files
    // apart.
    status.identity = {static_cast<std::uint64_t>(info.st_dev),
                       static_cast<std::uint64_t>(info.st_ino)};
    // One write bit of the three is enough: 0464 counts as writable, 0444 does not. This says
    // nothing about whether this process may write.
    status.writeBits = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    status.links = info.st_nlink;
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type:
    // 0100644 becomes 0644.
    status.ownership = {info.st_uid, info.st_gid, info.st_mode & 07777U};
    status.modified = static_cast<std::int64_t>(info.st_mtime);
    constexpr std::int64_t kBlockSize = 512;  // st_blocks counts these, whatever the disk's
    // May be far below size for a file with holes: 8 blocks are 4096 bytes, however long the file
    // claims to be.
    status.allocated = static_cast<std::int64_t>(info.st_blocks) * kBlockSize;
    return status;
}

Error NotRegular(FileKind kind) {
    return Error::Of(kind == FileKind::kDirectory ? ErrorKind::kIsDirectory
                                                  : ErrorKind::kNotRegular);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Reading only: avoid touching the access time where the system lets us.
// EPERM: a file of another user's; EINVAL: a file system that has no such
// flag (emscripten's over node's, whose open takes no unknown flag).
int OpenForReading(const char* path, int flags) {
#ifdef O_NOATIME
    int fd = OpenRetrying(path, O_RDONLY | flags | O_NOATIME);
    // Other failures, such as ENOENT, have nothing to do with the extra flag, so they go back at
    // once with errno still set.
    if (fd >= 0 || (errno != EPERM && errno != EINVAL)) return fd;
#endif
    return OpenRetrying(path, O_RDONLY | flags);
}

// EINVAL: this file system cannot flush; the data is with the system anyway.
Error Flushed(int (*flush)(int), int fd) {
    int rc;
    do {
        rc = flush(fd);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno != EINVAL) return LastError();
    return {};
}

// The lock belongs to this open file, not to the process: a second open
// file of the same program waits for it too (range_lock.h). Asked without
// waiting and asked again, so a program that never lets go cannot hold the
// editor for good.
Error SetLock(int fd, short type, std::int64_t offset, std::int64_t count,
              std::chrono::milliseconds patience) {
    constexpr auto kRetry = std::chrono::milliseconds(5);
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    // A length of 0 locks to the end of the file, however far it grows.
    range.l_len = static_cast<off_t>(count);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The deadline is looked at only after a failed try, so a patience of 0 still makes one
    // attempt, which Unlock relies on. With 12 ms, tries fall at about 0, 5, 10 and 15 ms.
    while (TryRangeLock(fd, range) != 0) {
        if (errno == EINTR) continue;
        // POSIX lets a system report a range held by another with either of these.
        if (errno != EAGAIN && errno != EACCES) return LastError();
        if (std::chrono::steady_clock::now() >= deadline) return Error::Of(ErrorKind::kLocked);
        std::this_thread::sleep_for(kRetry);
    }
    return {};
}

}  // namespace

// getentropy rather than getrandom: the same source on Linux, and the one
// a page's C library has.
Error FillRandom(void* bytes, std::size_t count) {
    // getentropy refuses larger requests, so 600 bytes are fetched as 256, 256 and 88.
    constexpr std::size_t kMostPerCall = 256;
    auto* at = static_cast<unsigned char*>(bytes);
    while (count > 0) {
        const std::size_t part = std::min(count, kMostPerCall);
        if (::getentropy(at, part) != 0) return LastError();
        at += part;
        count -= part;
    }
    return {};
}

// A link whose target is gone fails with ENOENT when followed, and is reported as kLink when not.
Result<FileStatus> StatusOf(const std::filesystem::path& path, Links links) {
    struct stat info {};
    int rc = links == Links::kFollow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (rc != 0) return LastError();
    return StatusFrom(info);
}

// The kind is checked twice: by name first, since merely opening a device can have effects, and on
// the descriptor afterwards, since the name may have come to mean something else in between.
Result<File> OpenRegularFile(const std::filesystem::path& path, Access access, Links links) {
    Result<FileStatus> named = StatusOf(path, links);
    if (named.Failed()) return named.GetError();
    if (named->kind != FileKind::kRegular) return NotRegular(named->kind);
    const int flags = kOpenFlags | (links == Links::kNoFollow ? O_NOFOLLOW : 0);
    int fd = -1;
    bool writable = false;
    // The superuser may open a file of mode 0444 for writing; its owner meant it read-only.
    if (access == Access::kReadWrite && !named->writeBits) return Error::Of(ErrorKind::kReadOnly);
    // kReadWriteElseRead tries for writing only when a write bit is set; if that open fails, it
    // goes on to the read-only one below and writable stays false.
    if (access == Access::kReadWrite ||
        (access == Access::kReadWriteElseRead && named->writeBits)) {
        fd = OpenRetrying(path.c_str(), O_RDWR | flags);
        writable = fd >= 0;
        if (fd < 0 && access == Access::kReadWrite) return LastError();
    }
    if (fd < 0) fd = OpenForReading(path.c_str(), flags);
    if (fd < 0) return LastError();
    // The File owns fd from here, so the early returns below close it.
    File file(fd, writable);
    Result<FileStatus> opened = file.Status();
    if (opened.Failed()) return opened.GetError();
    if (opened->kind != FileKind::kRegular) return NotRegular(opened->kind);
    // Regular files never block; the flag was only for whatever else the name might have been.
    int fileFlags = ::fcntl(fd, F_GETFL);
    if (fileFlags >= 0) (void)::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK);
    return file;
}

// O_EXCL makes the check and the creation one step: a taken name, even a dangling link, fails with
// EEXIST. The umask still applies, so 0666 under umask 022 gives 0644.
Result<File> CreateNewFile(const std::filesystem::path& path, NewFileAccess access) {
    const mode_t mode = access == NewFileAccess::kEveryoneWrites ? 0666 : 0644;
    int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return LastError();
    return File(fd, true);
}

// An existing file at `to` is replaced in one step; across file systems this fails with EXDEV.
Error Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
    return {};
}

Error Remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) return LastError();
    return {};
}

Error CheckMayWrite(const std::filesystem::path& path) {
    // AT_EACCESS asks for the effective user, the one open goes by, where plain access would ask
    // for the real one.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return LastError();
    return {};
}

// A new or renamed name is stored in the directory, so flushing the file alone need not preserve
// it. A bare "a.txt" has an empty parent, hence ".".
void FlushDirectoryOf(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    int fd = OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    (void)::close(fd);
}

Error CheckSizeLimit(std::int64_t offset, std::int64_t count) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
    if (offset < 0 || count < 0) return Error::Of(ErrorKind::kTooLarge);
    // Neither value is negative here, so the unsigned sum cannot wrap. Under a limit of 1000,
    // offset 900 with count 100 passes and with 101 fails.
    if (static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(count) > limit.rlim_cur)
        return Error::Of(ErrorKind::kTooLarge);
    return {};
}

File::~File() {
    if (IsOpen()) (void)CloseLockable(Descriptor(handle_));
}

// May return fewer bytes than asked for, and 0 at the end of the file; only interruptions are
// retried.
Transfer File::ReadAt(std::int64_t offset, void* bytes, std::size_t count) const {
    for (;;) {
        ssize_t got = ::pread(Descriptor(handle_), bytes, count, static_cast<off_t>(offset));
        if (got >= 0) return {static_cast<std::size_t>(got), {}};
        if (errno != EINTR) return {0, LastError()};
    }
}

Transfer File::WriteAt(std::int64_t offset, const void* bytes, std::size_t count) {
    Transfer done;
    // done.bytes is counted up as the data is taken, so it is meaningful even when an error comes
    // back with it.
    done.error = Error::FromSystem(
        WriteAllAt(Descriptor(handle_), static_cast<off_t>(offset), bytes, count, &done.bytes));
    return done;
}

Result<FileStatus> File::Status() const {
    struct stat info {};
    if (::fstat(Descriptor(handle_), &info) != 0) return LastError();
    return StatusFrom(info);
}

// Finds the next stretch of data at or after offset; {size, size} means none is left. With data
// only in 8192 to 12288, offset 0 gives that extent, and asking again from 12288 gives the empty
// one.
Result<Extent> File::DataFrom(std::int64_t offset, std::int64_t size) const {
    if (offset >= size) return Extent{size, size};
#if defined(SEEK_DATA) && defined(SEEK_HOLE)
    const int fd = Descriptor(handle_);
    const off_t data = ::lseek(fd, static_cast<off_t>(offset), SEEK_DATA);
    if (data < 0) {
        if (errno == ENXIO) return Extent{size, size};  // holes to the end
        if (errno != EINVAL && errno != ENOTSUP) return LastError();
        return Extent{offset, size};  // this file system keeps no holes
    }
    if (data >= size) return Extent{size, size};
    // The end of a file counts as a hole, so data running to the end still finds one. The result
    // is capped at size in case the file has grown.
    const off_t hole = ::lseek(fd, data, SEEK_HOLE);
    if (hole < 0) return LastError();
    return Extent{data, std::min<std::int64_t>(hole, size)};
#else
    return Extent{offset, size};
#endif
}

Error File::FlushData() {
    return Flushed(::fdatasync, Descriptor(handle_));
}

Error File::Flush() {
    return Flushed(::fsync, Descriptor(handle_));
}

Error File::Truncate(std::int64_t size) {
    while (::ftruncate(Descriptor(handle_), static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) return LastError();
    }
    return {};
}

Error File::TakeOwnerAndMode(const Ownership& from) {
    Result<FileStatus> now = Status();
    if (now.Failed()) return now.GetError();
    const int fd = Descriptor(handle_);
    // Changing the owner usually takes privileges, so it is not attempted when owner and group
    // already match.
    if ((now->ownership.owner != from.owner || now->ownership.group != from.group) &&
        ::fchown(fd, from.owner, from.group) != 0)
        return LastError();
    // Must follow fchown, which may clear the setuid and setgid bits.
    if (::fchmod(fd, from.mode) != 0) return LastError();
    return {};
}

Error File::LockForWriting(std::int64_t offset, std::int64_t count,
                           std::chrono::milliseconds patience) {
    return SetLock(Descriptor(handle_), F_WRLCK, offset, count, patience);
}

// Give the same offset and count as were locked: the portable lock table forgets only an entry
// whose start and end both match.
void File::Unlock(std::int64_t offset, std::int64_t count) {
    (void)SetLock(Descriptor(handle_), F_UNLCK, offset, count, std::chrono::milliseconds(0));
}

Error File::Close() {
    if (!IsOpen()) return {};
    // The handle is given up before closing, so even after a failure neither a second Close nor
    // the destructor closes the number again.
    const int fd = Descriptor(std::exchange(handle_, kNoHandle));
    if (CloseLockable(fd) != 0) return LastError();
    return {};
}

}  // namespace platform

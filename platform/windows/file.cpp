#include "platform/file.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/windows/win32.h"
// After <windows.h>, whose types they use.
#include <bcrypt.h>
#include <winioctl.h>

namespace platform {
namespace {

// Others may read, write, rename and remove a file while we hold it open, as
// on a Unix system: the game may be running beside the editor.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The attributes a replacing file takes over from the file it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// One read or write call moves at most this much.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

// File keeps the HANDLE as the integer its interface has for every system.
HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

Error LastError() {
    return Error::FromSystem(static_cast<int>(GetLastError()));
}

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED at{};
    const auto position = static_cast<std::uint64_t>(offset);
    at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFU);
    at.OffsetHigh = static_cast<DWORD>(position >> 32U);
    return at;
}

DWORD NoFollowFlag(Links links) {
    return links == Links::kNoFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
}

Result<FileStatus> StatusOfHandle(HANDLE handle) {
    FileStatus status;
    // A device (CON, NUL, a serial port) or a pipe is no file on a disk.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        status.kind = FileKind::kOther;
        return status;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return LastError();
    const DWORD attributes = info.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        status.kind = FileKind::kLink;
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        status.kind = FileKind::kDirectory;
    } else {
        status.kind = FileKind::kRegular;
    }
    status.size =
        static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32U) | info.nFileSizeLow);
    status.identity = {info.dwVolumeSerialNumber,
                       (std::uint64_t{info.nFileIndexHigh} << 32U) | info.nFileIndexLow};
    status.writeBits = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    // Windows keeps no owner or mode bits a program can hand on: the attributes.
    status.ownership = {0, 0, attributes & kKeptAttributes};
    // FILETIME counts 100 ns from 1601.
    constexpr std::int64_t kTicksPerSecond = 10000000;
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
    const auto ticks =
        static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32U) |
                                  info.ftLastWriteTime.dwLowDateTime);
    status.modified = ticks / kTicksPerSecond - kSecondsFrom1601To1970;
    status.allocated = status.size;
    FILE_STANDARD_INFO standard{};
    if (GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard))
        status.allocated = standard.AllocationSize.QuadPart;
    return status;
}

Error NotRegular(FileKind kind) {
    return Error::Of(kind == FileKind::kDirectory ? ErrorKind::kIsDirectory
                                                  : ErrorKind::kNotRegular);
}

HANDLE Open(const std::filesystem::path& path, DWORD access, DWORD disposition, DWORD flags) {
    return CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

}  // namespace

Error FillRandom(void* bytes, std::size_t count) {
    const NTSTATUS status =
        BCryptGenRandom(nullptr, static_cast<PUCHAR>(bytes), static_cast<ULONG>(count),
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status != 0) return Error::Of(ErrorKind::kOther);
    return {};
}

Result<FileStatus> StatusOf(const std::filesystem::path& path, Links links) {
    // Opened for its attributes only; a directory opens so too.
    HANDLE handle = Open(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | NoFollowFlag(links));
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    Result<FileStatus> status = StatusOfHandle(handle);
    CloseHandle(handle);
    return status;
}

Result<File> OpenRegularFile(const std::filesystem::path& path, Access access, Links links) {
    Result<FileStatus> named = StatusOf(path, links);
    if (named.Failed()) return named.GetError();
    if (named->kind != FileKind::kRegular) return NotRegular(named->kind);
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool writable = false;
    // The read-only attribute says what a Unix file without write bits says,
    // and it is kept whoever runs us (Wine run as root would not).
    if (access == Access::kReadWrite && !named->writeBits) return Error::Of(ErrorKind::kReadOnly);
    if (access == Access::kReadWrite ||
        (access == Access::kReadWriteElseRead && named->writeBits)) {
        handle = Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, NoFollowFlag(links));
        writable = handle != INVALID_HANDLE_VALUE;
        if (!writable && access == Access::kReadWrite) return LastError();
    }
    if (handle == INVALID_HANDLE_VALUE)
        handle = Open(path, GENERIC_READ, OPEN_EXISTING, NoFollowFlag(links));
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    File file(reinterpret_cast<std::intptr_t>(handle), writable);
    Result<FileStatus> opened = file.Status();
    if (opened.Failed()) return opened.GetError();
    if (opened->kind != FileKind::kRegular) return NotRegular(opened->kind);
    return file;
}

Result<File> CreateNewFile(const std::filesystem::path& path, NewFileAccess /*access*/) {
    // A new file is the creator's to write on Windows; there are no bits to
    // give others. CREATE_NEW takes no existing name, a link's neither.
    HANDLE handle = Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, 0);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    return File(reinterpret_cast<std::intptr_t>(handle), true);
}

Error Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Through to the disk before it returns: a directory cannot be flushed here.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return LastError();
    return {};
}

Error Remove(const std::filesystem::path& path) {
    if (!DeleteFileW(path.c_str())) return LastError();
    return {};
}

Error CheckMayWrite(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Error::Of(ErrorKind::kReadOnly);
    // Whether the system lets us is known by asking: open for writing, write nothing.
    HANDLE handle = Open(path, FILE_WRITE_DATA, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    CloseHandle(handle);
    return {};
}

void FlushDirectoryOf(const std::filesystem::path& /*file*/) {
    // Nothing to do: Rename writes through, and a directory has no flush here.
}

Error CheckSizeLimit(std::int64_t offset, std::int64_t count) {
    // Windows sets a program no file-size limit; only the negative is wrong.
    if (offset < 0 || count < 0) return Error::Of(ErrorKind::kTooLarge);
    return {};
}

File::~File() {
    if (IsOpen()) CloseHandle(Handle(handle_));
}

Transfer File::ReadAt(std::int64_t offset, void* bytes, std::size_t count) const {
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    const auto asked = static_cast<DWORD>(std::min(count, kMaxTransfer));
    if (ReadFile(Handle(handle_), bytes, asked, &got, &at)) return {got, {}};
    // A read at or past the end fails so, where a Unix read returns nothing.
    if (GetLastError() == ERROR_HANDLE_EOF) return {0, {}};
    return {0, LastError()};
}

Transfer File::WriteAt(std::int64_t offset, const void* bytes, std::size_t count) {
    Transfer done;
    const auto* from = static_cast<const char*>(bytes);
    while (done.bytes < count) {
        OVERLAPPED at = At(offset + static_cast<std::int64_t>(done.bytes));
        const auto asked = static_cast<DWORD>(std::min(count - done.bytes, kMaxTransfer));
        DWORD written = 0;
        if (!WriteFile(Handle(handle_), from + done.bytes, asked, &written, &at)) {
            done.error = LastError();
            return done;
        }
        if (written == 0) {  // nothing taken and no reason given: do not spin
            done.error = Error::FromSystem(ERROR_WRITE_FAULT);
            return done;
        }
        done.bytes += written;
    }
    return done;
}

Result<FileStatus> File::Status() const {
    return StatusOfHandle(Handle(handle_));
}

Result<Extent> File::DataFrom(std::int64_t offset, std::int64_t size) const {
    if (offset >= size) return Extent{size, size};
    FILE_ALLOCATED_RANGE_BUFFER asked{};
    asked.FileOffset.QuadPart = offset;
    asked.Length.QuadPart = size - offset;
    FILE_ALLOCATED_RANGE_BUFFER first{};
    DWORD returned = 0;
    // The first allocated range is enough: ERROR_MORE_DATA says more follow.
    if (!DeviceIoControl(Handle(handle_), FSCTL_QUERY_ALLOCATED_RANGES, &asked, sizeof asked,
                         &first, sizeof first, &returned, nullptr) &&
        GetLastError() != ERROR_MORE_DATA)
        return Extent{offset, size};                         // this file system keeps no holes
    if (returned < sizeof first) return Extent{size, size};  // holes to the end
    const std::int64_t start = std::max(offset, first.FileOffset.QuadPart);
    const std::int64_t end = std::min(size, first.FileOffset.QuadPart + first.Length.QuadPart);
    if (start >= end) return Extent{size, size};
    return Extent{start, end};
}

Error File::FlushData() {
    return Flush();
}

Error File::Flush() {
    // ERROR_INVALID_FUNCTION: this file system cannot flush.
    if (!FlushFileBuffers(Handle(handle_)) && GetLastError() != ERROR_INVALID_FUNCTION)
        return LastError();
    return {};
}

Error File::Truncate(std::int64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    if (!SetFileInformationByHandle(Handle(handle_), FileEndOfFileInfo, &end, sizeof end))
        return LastError();
    return {};
}

Error File::TakeOwnerAndMode(const Ownership& from) {
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(Handle(handle_), FileBasicInfo, &basic, sizeof basic))
        return LastError();
    DWORD attributes = (basic.FileAttributes & ~kKeptAttributes) | (from.mode & kKeptAttributes);
    basic.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(Handle(handle_), FileBasicInfo, &basic, sizeof basic))
        return LastError();
    return {};
}

// Windows locks bind every other open file: one that reads or writes the
// range meanwhile fails instead of waiting, so a lock is held only around
// the program's own read and write of it. Asked without waiting and asked
// again, so a program that never lets go cannot hold the editor for good.
Error File::LockForWriting(std::int64_t offset, std::int64_t count,
                           std::chrono::milliseconds patience) {
    constexpr auto kRetry = std::chrono::milliseconds(5);
    const auto length = static_cast<std::uint64_t>(count);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        OVERLAPPED at = At(offset);
        if (LockFileEx(Handle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                       static_cast<DWORD>(length & 0xFFFFFFFFU), static_cast<DWORD>(length >> 32U),
                       &at))
            return {};
        if (GetLastError() != ERROR_LOCK_VIOLATION) return LastError();
        if (std::chrono::steady_clock::now() >= deadline) return Error::Of(ErrorKind::kLocked);
        std::this_thread::sleep_for(kRetry);
    }
}

void File::Unlock(std::int64_t offset, std::int64_t count) {
    OVERLAPPED at = At(offset);
    const auto length = static_cast<std::uint64_t>(count);
    (void)UnlockFileEx(Handle(handle_), 0, static_cast<DWORD>(length & 0xFFFFFFFFU),
                       static_cast<DWORD>(length >> 32U), &at);
}

Error File::Close() {
    if (!IsOpen()) return {};
    HANDLE handle = Handle(std::exchange(handle_, kNoHandle));
    if (!CloseHandle(handle)) return LastError();
    return {};
}

}  // namespace platform

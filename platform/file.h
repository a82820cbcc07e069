#pragma once

// Files: opening a regular file, positioned reading and writing, what an open
// file or a name is, flushing to the disk, locking a byte range, and the
// names around a file (create, rename, remove). Every failure is an Error
// with the system's reason. No call blocks on a FIFO or a device, and no
// handle outlives the File that owns it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "platform/error.h"

namespace platform {

enum class FileKind { kRegular, kDirectory, kLink, kOther };

// Which file a name or an open file is: equal exactly for the same file.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;  // the file on that volume
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Who owns a file and what the permission bits allow, in the system's own
// terms: read from one file, handed to File::TakeOwnerAndMode of another.
struct Ownership {
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
};

struct FileStatus {
    FileKind kind = FileKind::kOther;
    std::int64_t size = 0;
    FileIdentity identity;
    // Some write permission is set (on Windows: not read-only). Without it a
    // file counts as read-only for everyone, the superuser included.
    bool writeBits = false;
    std::uint64_t links = 0;  // names that lead to it: 0 once removed or renamed over
    Ownership ownership;
    std::int64_t modified = 0;  // when its data was last written: seconds since 1970, UTC
    // What it takes on the disk: less than `size` where it has holes.
    std::int64_t allocated = 0;
};

// Bytes [start, end) of a file.
struct Extent {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

enum class Links { kFollow, kNoFollow };

// What the name leads to; with kNoFollow a link is reported as itself.
Result<FileStatus> StatusOf(const std::filesystem::path& path, Links links = Links::kFollow);

enum class Access {
    kRead,
    // Reading and writing; kReadOnly at once when the file has no write bit.
    kReadWrite,
    // Reading and writing, else reading only: when writing is refused, and
    // at once when the file has no write bit, whoever runs us.
    kReadWriteElseRead,
};

// What one read or write moved, and why it stopped short when it did.
struct Transfer {
    std::size_t bytes = 0;
    Error error;
};

class File;

// Opens `path` only if it is a regular file: the name is looked at before
// opening, so no FIFO or device is ever opened, and the open file again, in
// case the name was replaced in between. With kNoFollow a link is refused.
Result<File> OpenRegularFile(const std::filesystem::path& path, Access access,
                             Links links = Links::kFollow);

// How a new file's permissions start (less what the user's mask removes).
enum class NewFileAccess {
    kEveryoneWrites,  // read and write for all
    kOwnerWrites,     // read and write for the owner, read for the rest
};

// Creates `path` for writing; kExists when anything has the name already (a
// link too: it is never followed).
Result<File> CreateNewFile(const std::filesystem::path& path, NewFileAccess access);

// Creates a new file beside `path` for writing, as CreateNewFile does
// (kEveryoneWrites): never through a link, never over anything, under a name
// nobody can guess (`path` and a random suffix) that it stores in `name`.
Result<File> CreateFileBeside(const std::filesystem::path& path, std::filesystem::path& name);

// Fills `count` bytes with the system's randomness, for names nobody can guess.
Error FillRandom(void* bytes, std::size_t count);

// Gives `from` the name `to`, replacing whatever had that name, at once.
Error Rename(const std::filesystem::path& from, const std::filesystem::path& to);
Error Remove(const std::filesystem::path& path);
// Whether the user may write `path` (not following a link), as the system
// decides it for the running program.
Error CheckMayWrite(const std::filesystem::path& path);
// Pushes the directory holding `file` to the disk, so a rename in it lasts.
// Best effort: the file's own data is flushed already.
void FlushDirectoryOf(const std::filesystem::path& file);
// Whether `count` bytes can land at `offset` under the file-size limit the
// program runs with: kTooLarge when the end of them would pass it.
Error CheckSizeLimit(std::int64_t offset, std::int64_t count);

class File {
  public:
    File() = default;
    ~File();  // closes, ignoring a failure (Close reports one)
    File(File&& other) noexcept
        : handle_(std::exchange(other.handle_, kNoHandle)), writable_(other.writable_) {}
    File& operator=(File&& other) noexcept {
        std::swap(handle_, other.handle_);
        std::swap(writable_, other.writable_);
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return handle_ != kNoHandle; }
    // Opened for writing too.
    bool Writable() const { return writable_; }

    // One positioned read of up to `count` bytes: fewer near the end of the
    // file, none past it. Interruptions are retried.
    Transfer ReadAt(std::int64_t offset, void* bytes, std::size_t count) const;
    // All `count` bytes at `offset`, through partial writes; `bytes` of the
    // result says how many from the start landed when it failed part-way.
    Transfer WriteAt(std::int64_t offset, const void* bytes, std::size_t count);
    Result<FileStatus> Status() const;
    // The first bytes at or after `offset` (below `size`) that hold data, up
    // to the next hole; start == size when only holes are left. A hole reads
    // as zeros and takes no disk. Where the system cannot tell, all of
    // [offset, size) is data.
    Result<Extent> DataFrom(std::int64_t offset, std::int64_t size) const;
    // The data to the disk (and what reading it back needs); a file system
    // that cannot flush counts as done.
    Error FlushData();
    // The data and everything about the file (owner, mode) to the disk.
    Error Flush();
    Error Truncate(std::int64_t size);
    // The owner, group and permission bits of another file (the owner only
    // where it differs, so an ordinary user can still take the mode).
    Error TakeOwnerAndMode(const Ownership& from);
    // Waits until no other open file (of this program or another) holds a
    // lock over any of the `count` bytes at `offset`, then holds one there
    // itself, for writing, until Unlock or Close. Only programs that lock
    // wait for each other. kLocked when the bytes stayed locked for
    // `patience`; a file system that keeps no locks gives its own error.
    Error LockForWriting(std::int64_t offset, std::int64_t count,
                         std::chrono::milliseconds patience);
    void Unlock(std::int64_t offset, std::int64_t count);
    // Closes now and says whether that failed (a write some file systems
    // report only here). The File is closed either way.
    Error Close();

  private:
    // The system's handle: a descriptor, or a HANDLE on Windows, where -1 is
    // INVALID_HANDLE_VALUE as well.
    static constexpr std::intptr_t kNoHandle = -1;
    File(std::intptr_t handle, bool writable) : handle_(handle), writable_(writable) {}
    friend Result<File> OpenRegularFile(const std::filesystem::path&, Access, Links);
    friend Result<File> CreateNewFile(const std::filesystem::path&, NewFileAccess);
    friend class Folder;

    std::intptr_t handle_ = kNoHandle;
    bool writable_ = false;
};

}  // namespace platform

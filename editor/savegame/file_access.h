#pragma once

// Low-level access to one saved-game file descriptor, shared by the slot test
// and the open saved game.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vexlan::file_access {

struct OpenedFile {
    int fd = -1;  // -1 when the file could not be opened
    bool readOnly = false;
    std::string reason;  // why not, when fd is -1
};

// Opens `path` only if it is a regular file, without ever blocking (a FIFO or
// device of that name is refused before and after opening). With `wantWrite`
// it tries reading and writing first and falls back to reading only; a file
// without any write bit is opened for reading only, whoever runs us.
OpenedFile OpenRegularFile(const std::filesystem::path& path, bool wantWrite);

// No write bit for anyone: read-only even for the superuser.
bool HasNoWriteBits(mode_t mode);

// Fills `count` bytes from `offset`. Bytes past the end of the file read as
// zeros and are no error. Returns 0, or the errno of a read that failed
// (whatever it did not read is left as zeros then too).
int ReadAt(int fd, std::int64_t offset, unsigned char* bytes, std::int64_t count);

// Pushes written data to the disk. Returns 0, or the errno of the failure.
int SyncData(int fd);

// Closes `fd`, ignoring interruptions (the descriptor is gone either way).
void Close(int fd);

// The call every read goes through: pread, unless a test has put one that
// fails in its place. Returns the call it replaced; null puts pread back.
using ReadCall = ssize_t (*)(int fd, void* bytes, std::size_t count, off_t offset);
ReadCall ReplaceReadCall(ReadCall call);

}  // namespace vexlan::file_access

#pragma once

// Low-level access to one saved-game file descriptor, shared by the slot test
// and the open saved game.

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
// it tries reading and writing first and falls back to reading only.
OpenedFile OpenRegularFile(const std::filesystem::path& path, bool wantWrite);

// Fills `count` bytes from `offset`; whatever cannot be read (past the end,
// a failed read) is left as zero bytes.
void ReadAt(int fd, std::int64_t offset, unsigned char* bytes, std::int64_t count);

// Pushes written data to the disk. Returns 0, or the errno of the failure.
int SyncData(int fd);

// Closes `fd`, ignoring interruptions (the descriptor is gone either way).
void Close(int fd);

}  // namespace vexlan::file_access

#pragma once

// Reads of saved games that fail as a failing disk makes them fail: while a
// FailingReads lives, every read that touches its byte range gets an error,
// through the saved-game unit's replaceable read call.

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "editor/savegame/file_access.h"

namespace vexlan::support {

class FailingReads {
  public:
    // Reads touching bytes from `from` up to `to` (of any file) fail with `error`.
    FailingReads(std::int64_t from, std::int64_t to, int error = EIO) {
        from_ = from;
        to_ = to;
        error_ = error;
        previous_ = file_access::ReplaceReadCall(&FailingRead);
    }
    ~FailingReads() { file_access::ReplaceReadCall(previous_); }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

  private:
    static ssize_t FailingRead(int fd, void* bytes, std::size_t count, off_t offset) {
        if (offset < to_ && offset + static_cast<std::int64_t>(count) > from_) {
            errno = error_;
            return -1;
        }
        return ::pread(fd, bytes, count, offset);
    }

    static inline std::int64_t from_ = 0;
    static inline std::int64_t to_ = 0;
    static inline int error_ = EIO;
    file_access::ReadCall previous_ = nullptr;
};

}  // namespace vexlan::support

#pragma once

// Reads of saved games that fail as a failing disk makes them fail: while a
// FailingReads lives, every read that touches its byte range gets an error,
// through the saved-game unit's replaceable read call.

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "editor/savegame/file_access.h"
#include "platform/error.h"
#include "platform/file.h"

namespace vexlan::support {

// The system's number for a failed read of a disk.
#ifdef _WIN32
constexpr int kIoError = 1117;  // ERROR_IO_DEVICE
#else
constexpr int kIoError = EIO;
#endif

class FailingReads {
  public:
    // Reads touching bytes from `from` up to `to` (of any file) fail with `error`.
    FailingReads(std::int64_t from, std::int64_t to, int error = kIoError) {
        from_ = from;
        to_ = to;
        error_ = error;
        previous_ = file_access::ReplaceReadCall(&FailingRead);
    }
    ~FailingReads() { file_access::ReplaceReadCall(previous_); }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

  private:
    static platform::Transfer FailingRead(const platform::File& file, std::int64_t offset,
                                          void* bytes, std::size_t count) {
        if (offset < to_ && offset + static_cast<std::int64_t>(count) > from_)
            return {0, platform::Error::FromSystem(error_)};
        return file.ReadAt(offset, bytes, count);
    }

    static inline std::int64_t from_ = 0;
    static inline std::int64_t to_ = 0;
    static inline int error_ = kIoError;
    file_access::ReadCall previous_ = nullptr;
};

}  // namespace vexlan::support

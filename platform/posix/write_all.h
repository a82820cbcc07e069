#pragma once

// Writing a whole buffer to a descriptor: the one loop behind the terminal
// backend's output and platform::File::WriteAt (standard output and error
// go through the C++ library instead). Header-only and async-signal-safe, so
// the terminal's signal handlers can use it.

#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {
namespace detail {

inline int WriteEveryByte(int fd, const void* data, std::size_t length, bool positioned,
                          off_t offset, std::size_t* done) {
    // A descriptor someone else made non-blocking is waited for while it
    // takes nothing, up to five seconds in a row.
    constexpr int kWaitMs = 200;
    constexpr int kMaxWaits = 25;
    const char* bytes = static_cast<const char*>(data);
    int waits = 0;
    while (length > 0) {
        ssize_t written =
            positioned ? ::pwrite(fd, bytes, length, offset) : ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || ++waits > kMaxWaits) return errno;
            pollfd writable{fd, POLLOUT, 0};
            ::poll(&writable, 1, kWaitMs);
            continue;
        }
        if (written == 0) return EIO;  // nothing taken and no reason given: do not spin
        waits = 0;
        if (done != nullptr) *done += static_cast<std::size_t>(written);
        bytes += written;
        offset += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace detail

// Writes all `length` bytes at the file position, through interruptions and
// partial writes. Returns 0, or the errno of why it stopped (EIO when the
// system took nothing and gave no reason, EAGAIN when a non-blocking
// descriptor took nothing for five seconds).
inline int WriteAll(int fd, const void* bytes, std::size_t length) {
    return detail::WriteEveryByte(fd, bytes, length, false, 0, nullptr);
}

// The same at `offset`, leaving the file position alone. With `written`, adds
// to it how many bytes from the start reached the file, so a caller can tell
// a write that failed at once from one that failed part-way.
inline int WriteAllAt(int fd, off_t offset, const void* bytes, std::size_t length,
                      std::size_t* written = nullptr) {
    return detail::WriteEveryByte(fd, bytes, length, true, offset, written);
}

}  // namespace platform

/*
 * Fills a buffer from the kernel's random source, however many calls that takes.
 */
#include <sys/random.h>

#include <cerrno>

#include "platform/file.h"

namespace platform {

Error FillRandom(void* bytes, std::size_t count) {
    auto* at = static_cast<unsigned char*>(bytes);
    while (count > 0) {
        // May return fewer bytes than asked, so the loop advances by `got`.
        ssize_t got = ::getrandom(at, count, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Error::FromSystem(errno);
        }
        at += got;
        count -= static_cast<std::size_t>(got);
    }
    return {};
}

}  // namespace platform

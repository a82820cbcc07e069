// getentropy: the BSDs', macOS's and glibc's way to the system's random
// bytes, 256 at most at a time.
#include <unistd.h>
#ifdef __APPLE__
#include <sys/random.h>
#endif

#include <algorithm>
#include <cerrno>

#include "platform/file.h"

namespace platform {

Error FillRandom(void* bytes, std::size_t count) {
    constexpr std::size_t kMostAtOnce = 256;
    auto* at = static_cast<unsigned char*>(bytes);
    while (count > 0) {
        const std::size_t part = std::min(count, kMostAtOnce);
        if (::getentropy(at, part) != 0) return Error::FromSystem(errno);
        at += part;
        count -= part;
    }
    return {};
}

}  // namespace platform

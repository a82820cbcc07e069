/*
 * Writes text through the C library's streams, flushing each time so that a failure surfaces in
 * the call that caused it.
 */
#include "platform/output.h"

#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

Error WriteStream(std::FILE* stream, std::string_view text) {
    // Cleared so that a stale value is not taken for the reason; if none is set, EIO stands in.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0)
        return Error::FromSystem(errno != 0 ? errno : EIO);
    return {};
}

}  // namespace

Error WriteStandardOutput(std::string_view utf8) {
    return WriteStream(stdout, utf8);
}

Error WriteStandardError(std::string_view utf8) {
    return WriteStream(stderr, utf8);
}

}  // namespace platform

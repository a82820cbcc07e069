#include "toolkit/terminal/terminfo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace tk::terminal {
namespace {

// ncurses' limit for a compiled entry of either kind.
constexpr std::size_t kMaxEntry = 32768;

// The first kMaxEntry bytes of a regular file: an entry stands at its start,
// and curses reads one from a longer file too. Opened without blocking, so a
// FIFO or a device planted under the name stops nothing.
std::optional<std::string> ReadEntryFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.emplace(std::min(static_cast<std::size_t>(status.st_size), kMaxEntry), '\0');
        std::size_t got = 0;
        ssize_t count = 1;
        while (got < bytes->size() && count > 0) {
            count = read(fd, bytes->data() + got, bytes->size() - got);
            if (count > 0) got += static_cast<std::size_t>(count);
            if (count < 0 && errno == EINTR) count = 1;
        }
        bytes->resize(got);
    }
    close(fd);
    return bytes;
}

}  // namespace

std::optional<TerminfoEntry> ReadTerminfo(std::string_view term, const Environment& env) {
    for (const std::string& file : TerminfoFiles(term, env))
        if (auto bytes = ReadEntryFile(file)) return ParseTerminfo(*bytes);
    return std::nullopt;
}

}  // namespace tk::terminal

#include "toolkit/terminal/linux_console.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <linux/tiocl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <string>
#include <vector>

namespace tk::terminal::linux_console {
namespace {

// The kernel hands glyphs out 32 rows apart, up to 32 dots wide, 512 of them.
constexpr unsigned kMaxGlyphs = 512;
constexpr unsigned kGlyphRows = 32;
constexpr unsigned kMaxWidth = 32;
// The virtual consoles' device numbers: major 4, minor 1-63 (/dev/tty1 ...).
constexpr unsigned kConsoleMajor = 4;
constexpr unsigned kLastConsole = 63;

}  // namespace

bool IsVirtualConsole(int fd) {
    char type = 0;
    return ioctl(fd, KDGKBTYPE, &type) == 0;
}

int ShiftState(int fd) {
    // The request's subcode goes in, the state comes back in the same byte.
    char state = TIOCL_GETSHIFTSTATE;
    if (ioctl(fd, TIOCLINUX, &state) != 0) return -1;
    return static_cast<unsigned char>(state);
}

std::optional<ConsoleFont> ReadFont(int fd) {
    std::vector<unsigned char> data(std::size_t{kMaxGlyphs} * kGlyphRows * (kMaxWidth / 8));
    console_font_op op{};
    op.op = KD_FONT_OP_GET;
    op.width = kMaxWidth;
    op.height = kGlyphRows;
    op.charcount = kMaxGlyphs;
    op.data = data.data();
    if (ioctl(fd, KDFONTOP, &op) != 0 || op.charcount == 0 || op.height == 0) return std::nullopt;

    ConsoleFont font;
    font.glyphCount = static_cast<int>(op.charcount);
    std::size_t rowBytes = (op.width + 7) / 8;
    std::size_t stride = rowBytes * kGlyphRows;
    for (unsigned glyph = 0; glyph < op.charcount; ++glyph) {
        const unsigned char* start = data.data() + glyph * stride;
        font.glyphs.emplace_back(reinterpret_cast<const char*>(start), rowBytes * op.height);
    }

    // Asked with no room first: the kernel says how many pairs there are.
    std::vector<unipair> pairs;
    unimapdesc map{};
    for (;;) {
        map.entry_ct = static_cast<unsigned short>(pairs.size());
        map.entries = pairs.empty() ? nullptr : pairs.data();
        if (ioctl(fd, GIO_UNIMAP, &map) == 0) break;
        if (errno != ENOMEM || map.entry_ct <= pairs.size()) return std::nullopt;
        pairs.resize(map.entry_ct);
    }
    for (std::size_t i = 0; i < map.entry_ct && i < pairs.size(); ++i)
        font.positions.emplace(pairs[i].unicode, pairs[i].fontpos);
    return font;
}

int OpenScreen(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode) ||
        major(status.st_rdev) != kConsoleMajor || minor(status.st_rdev) < 1 ||
        minor(status.st_rdev) > kLastConsole)
        return -1;
    std::string device = "/dev/vcsa" + std::to_string(minor(status.st_rdev));
    return open(device.c_str(), O_RDWR | O_CLOEXEC);
}

}  // namespace tk::terminal::linux_console

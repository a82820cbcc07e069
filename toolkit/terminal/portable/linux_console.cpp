// Where the kernel is not Linux's, no terminal is one of its virtual
// consoles: none has a font to read or a screen device to keep.
#include "toolkit/terminal/linux_console.h"

namespace tk::terminal::linux_console {

bool IsVirtualConsole(int /*fd*/) {
    return false;
}

std::optional<ConsoleFont> ReadFont(int /*fd*/) {
    return std::nullopt;
}

int OpenScreen(int /*fd*/) {
    return -1;
}

}  // namespace tk::terminal::linux_console

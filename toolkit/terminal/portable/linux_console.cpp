// Where the kernel is not Linux's, no terminal is one of its virtual
// consoles: none has a font to read, a screen device to keep or a shift
// state to ask for.
#include "toolkit/terminal/linux_console.h"

namespace tk::terminal::linux_console {

bool IsVirtualConsole(int /*fd*/) {
    return false;
}

int ShiftState(int /*fd*/) {
    return -1;
}

std::optional<ConsoleFont> ReadFont(int /*fd*/) {
    return std::nullopt;
}

int OpenScreen(int /*fd*/) {
    return -1;
}

}  // namespace tk::terminal::linux_console

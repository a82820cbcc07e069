#pragma once

#include <optional>

#include "toolkit/vt/console_font.h"

// What only a Linux virtual console answers: the kernel's own requests on it.
namespace tk::terminal::linux_console {

// True when `fd` is a virtual console. The keyboard-type request answers
// there only, not on a pseudo-terminal (tmux, ssh), whatever TERM says.
bool IsVirtualConsole(int fd);

// The kernel's shift state now (TIOCLINUX 6: the bits of console_shift.h);
// -1 where it cannot be asked.
int ShiftState(int fd);

// The console's font and its Unicode map; nothing when they cannot be read.
std::optional<ConsoleFont> ReadFont(int fd);

// The console's screen device (/dev/vcsaN for the console `fd` is),
// open for reading and writing; -1 where it is not or may not be.
int OpenScreen(int fd);

}  // namespace tk::terminal::linux_console

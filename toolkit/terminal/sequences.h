#pragma once

#include <string>
#include <string_view>

#include "toolkit/terminal/session.h"
#include "toolkit/terminal/traits.h"

namespace tk::terminal {

// What the terminal is sent on taking it (the user's Meta modes and window
// title saved; alternate screen, cleared, hidden cursor, mouse modes
// 1000/1002/1006, bracketed paste, Meta as Esc) and on giving it back, in
// reverse: our window title emptied and the user's put back, the Meta modes
// as the user had them, mouse modes off, bracketed paste off, SGR reset, the
// screen cleared, cursor shown, alternate screen left.
session::Sequences TerminalSequences(const TerminalTraits& traits);

// OSC 2 with the window title, its bytes as PrintableTitle leaves them.
std::string WindowTitleSequence(std::string_view title);

// OSC 22 with a pointer name.
std::string PointerShapeSequence(std::string_view name);

}  // namespace tk::terminal

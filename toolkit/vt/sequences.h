#pragma once

#include <string>
#include <string_view>

#include "toolkit/vt/traits.h"

namespace tk::terminal {

// The bytes that take the terminal and give it back, prepared in advance so
// that the session's signal handlers only send them.
struct Sequences {
    // Sent before the setup when the terminal comes from the user's state (on
    // taking it and on returning after a give-back): saves what the restore
    // puts back, so it is never saved twice over a state of ours.
    std::string save;
    std::string setup;    // sent on taking the terminal and on every return to it
    std::string restore;  // sent on giving it back, before the saved modes
    // Sent late, by a timer, once work has been busy long enough to be seen
    // (terminal/late_pointer.h); empty where the terminal is sent no pointer shape.
    std::string busyPointer;
};

// What the terminal is sent on taking it (the user's Meta modes and window
// title saved; alternate screen, cleared, hidden cursor, mouse modes
// 1000/1002/1006, bracketed paste, Meta as Esc) and on giving it back, in
// reverse: our window title emptied and the user's put back, the Meta modes
// as the user had them, mouse modes off, bracketed paste off, SGR reset, the
// screen cleared, cursor shown, alternate screen left.
Sequences TerminalSequences(const TerminalTraits& traits);

// OSC 2 with the window title, its bytes as PrintableTitle leaves them.
std::string WindowTitleSequence(std::string_view title);

// OSC 22 with a pointer name.
std::string PointerShapeSequence(std::string_view name);

}  // namespace tk::terminal

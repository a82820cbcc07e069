#pragma once

#include <optional>

#include "toolkit/input.h"

namespace tk::terminal {

// A mouse report's button byte (less 32 in the X10 form) and its 0-based
// terminal cell as an event; nothing for what the toolkit does not use
// (motion without a button, horizontal wheel, extra buttons).
// `released` is the SGR form's final 'm'; the X10 form says release in the byte.
std::optional<InputEvent> MouseReport(int buttonBits, int col, int row, bool released, bool x10);

}  // namespace tk::terminal

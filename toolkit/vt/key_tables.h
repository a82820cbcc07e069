#pragma once

#include <optional>

namespace tk::terminal {

// A key the terminal sends as an escape sequence, before its modifiers.
struct SequenceKey {
    int keyCode = 0;
    int shift = 0;  // modifiers the sequence itself implies (rxvt's shifted arrows)
};

// CSI n ~ and rxvt's CSI n $ / ^ / @: Home, Insert, ..., F12 by number.
std::optional<SequenceKey> TildeKey(int number, char final);
// CSI [1;m] X: arrows, Home, End, F1-F4, Shift+Tab.
std::optional<SequenceKey> CsiLetterKey(char final);
// ESC O X: the same keys in application mode, keypad Enter.
std::optional<SequenceKey> Ss3Key(char final);
// The Linux console's ESC [ [ A ... ESC [ [ E: F1-F5.
std::optional<SequenceKey> LinuxConsoleKey(char final);

// The Shift/Alt/Ctrl bits of an xterm modifier parameter (2 Shift, 3 Alt, 5 Ctrl, ...).
int XtermModifiers(int parameter);

}  // namespace tk::terminal

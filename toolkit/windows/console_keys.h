#pragma once

#include <optional>

#include "toolkit/input.h"

namespace tk::windows {

// The control-key state bits of a console input record, as the console API
// numbers them (checked against <windows.h> where that is compiled).
enum ConsoleKeyState : unsigned {
    kRightAltPressed = 0x0001,
    kLeftAltPressed = 0x0002,
    kRightCtrlPressed = 0x0004,
    kLeftCtrlPressed = 0x0008,
    kShiftPressed = 0x0010,
    kNumLockOn = 0x0020,
    kScrollLockOn = 0x0040,
    kCapsLockOn = 0x0080,
    kEnhancedKey = 0x0100,
};

// A key event of the console: the record's fields that say which key it was.
struct ConsoleKey {
    bool down = true;
    int virtualKey = 0;
    char16_t character = 0;  // one UTF-16 unit; 0 when the key types none
    unsigned state = 0;      // ConsoleKeyState bits
};

// The key press a console key event stands for, as the terminal's decoder
// reports the same key: letters and symbols by the character typed (so a
// layout's own keys arrive as their characters), special keys by their
// virtual-key code, Ctrl+letter as its control byte, Alt+key without its
// character. Nothing for key releases, lone modifier keys, dead keys, and
// the keys Wine cannot name (virtual key 0 without a character, as Home and
// End arrive from a Unix terminal).
std::optional<KeyEvent> TranslateKey(const ConsoleKey& key);

// The toolkit's shift bits for a control-key state.
int ShiftOf(unsigned state);

}  // namespace tk::windows

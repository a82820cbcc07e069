#pragma once

#include <optional>

#include "toolkit/input.h"

// What typing gives as a key press, the one mapping every backend uses: the
// terminal's decoder for the bytes it reads, the headless backend for the
// keys a test types. A window test so sees exactly what a terminal sends.
namespace tk {

// The key press that types a printable code page 437 character (32-255, not
// 127) on a US keyboard: letters as their capital, Shift for capitals and
// shifted symbols, the OEM codes for punctuation. Characters beyond ASCII
// come as kKeyPacket: the keyboard that typed them is unknown.
KeyEvent CharacterKey(int cp437);

// The key press that types a Unicode character: its code page 437 form as
// CharacterKey gives it. Nothing for a character code page 437 cannot show,
// nor for the pictures of 1-31 and 127: in a key event those bytes are
// control codes.
std::optional<KeyEvent> UnicodeKey(char32_t ch);

// The key a control byte (0-31, 127) stands for: Ctrl+letter with the byte
// as its character, Ctrl+Space for 0, and Backspace, Tab, Enter and Esc for
// the bytes those keys send. Nothing for the bytes no key sends alone.
std::optional<KeyEvent> ControlByteKey(unsigned char byte);

// The character a key press carries as a terminal reports it: the printable
// character or control byte the key sends, 0 when it sends none (Alt keys,
// special keys, Ctrl with a key whose byte stands for another key).
int CharacterOfKey(int keyCode, int shift);

}  // namespace tk

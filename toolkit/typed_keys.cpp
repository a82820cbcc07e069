/*
 * Maps characters and control bytes to key presses, and key presses back to characters. UnicodeKey
 * narrows a character to code page 437 and leaves the rest to CharacterKey. CharacterOfKey has no
 * table of its own: it tries candidates through CharacterKey and ControlByteKey and accepts one
 * only if the same key comes back, so a change to either carries over to it.
 */
#include "toolkit/typed_keys.h"

#include "toolkit/cp437.h"

namespace tk {
namespace {

// Punctuation by its unshifted and shifted character.
struct SymbolKey {
    char plain;
    char shifted;
    int keyCode;
};

constexpr SymbolKey kSymbolKeys[] = {
    {'1', '!', '1'},  {'2', '@', '2'}, {'3', '#', '3'}, {'4', '$', '4'},  {'5', '%', '5'},
    {'6', '^', '6'},  {'7', '&', '7'}, {'8', '*', '8'}, {'9', '(', '9'},  {'0', ')', '0'},
    {';', ':', 186},  {'=', '+', 187}, {',', '<', 188}, {'-', '_', 189},  {'.', '>', 190},
    {'/', '?', 191},  {'`', '~', 192}, {'[', '{', 219}, {'\\', '|', 220}, {']', '}', 221},
    {'\'', '"', 222},
};

constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kEscByte = 0x1B;

bool SameKey(const KeyEvent& a, const KeyEvent& b) {
    return a.keyCode == b.keyCode && a.ch == b.ch && a.shift == b.shift;
}

}  // namespace

KeyEvent CharacterKey(int cp437) {
    if (cp437 >= 'a' && cp437 <= 'z') return {cp437 - 'a' + 'A', cp437, kShiftNone};
    if (cp437 >= 'A' && cp437 <= 'Z') return {cp437, cp437, kShift};
    if (cp437 == ' ') return {kKeySpace, cp437, kShiftNone};
    for (const SymbolKey& symbol : kSymbolKeys) {
        if (cp437 == symbol.plain) return {symbol.keyCode, cp437, kShiftNone};
        if (cp437 == symbol.shifted) return {symbol.keyCode, cp437, kShift};
    }
    // Codes below 32 and 127 end here as kKeyNone; UnicodeKey turns them away before calling.
    return {cp437 >= 128 ? kKeyPacket : kKeyNone, cp437, kShiftNone};
}

std::optional<KeyEvent> UnicodeKey(char32_t ch) {
    int code = UnicodeToCp437(ch);
    if (code < 32 || code == kDelete) return std::nullopt;
    return CharacterKey(code);
}

std::optional<KeyEvent> ControlByteKey(unsigned char byte) {
    switch (byte) {
        case 0:
            return KeyEvent{kKeySpace, 0, kCtrl};
        case 0x08:
        case kDelete:
            return KeyEvent{kKeyBackspace, kKeyBackspace, kShiftNone};
        case '\t':
            return KeyEvent{kKeyTab, 0, kShiftNone};
        case '\n':
        case '\r':
            return KeyEvent{kKeyEnter, 0, kShiftNone};
        case kEscByte:
            return KeyEvent{kKeyEscape, 0, kShiftNone};
        default:
            break;
    }
    // 1 gives Ctrl+A and 3 gives Ctrl+C, but 8, 9, 10 and 13 were taken by the switch above. 28 to
    // 31 fall through to nothing.
    if (byte <= 26) return KeyEvent{'A' + byte - 1, byte, kCtrl};
    return std::nullopt;
}

int CharacterOfKey(int keyCode, int shift) {
    if ((shift & kAlt) != 0) return 0;
    if (keyCode == kKeyBackspace && shift == kShiftNone) return kKeyBackspace;
    if ((shift & kCtrl) != 0) {
        if (keyCode < 'A' || keyCode > 'Z') return 0;
        // Ctrl+H sends Backspace's byte, Ctrl+I Tab's, Ctrl+M Enter's.
        int byte = keyCode - 'A' + 1;
        std::optional<KeyEvent> sent = ControlByteKey(static_cast<unsigned char>(byte));
        // Ctrl+C makes byte 3, which maps back to Ctrl+C, so 3 is returned. Ctrl+J makes 10, which
        // maps back to Enter, so the answer is 0. Ctrl+Shift+C also gives 0, as the whole shift
        // state must match.
        return sent && SameKey(*sent, KeyEvent{keyCode, byte, shift}) ? byte : 0;
    }
    // Key '1' with Shift matches at '!'. Characters from 128 up are not tried.
    for (int ch = ' '; ch < kDelete; ++ch)
        if (SameKey(CharacterKey(ch), KeyEvent{keyCode, ch, shift})) return ch;
    return 0;
}

}  // namespace tk

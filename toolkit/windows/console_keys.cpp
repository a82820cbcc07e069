#include "toolkit/windows/console_keys.h"

#include "toolkit/typed_keys.h"

namespace tk::windows {
namespace {

// Virtual-key codes looked at by name, as the console numbers them.
constexpr int kVkSpace = 0x20;
constexpr int kVkTwo = 0x32;
constexpr int kVkNumpad0 = 0x60;
constexpr int kVkNumpad9 = 0x69;

// The keys that reach the toolkit by their virtual-key code, which is the
// toolkit's key code for them.
bool IsSpecialKey(int vk) {
    switch (vk) {
        case kKeyBackspace:
        case kKeyTab:
        case kKeyEnter:
        case kKeyEscape:
        case kKeyInsert:
        case kKeyDelete:
            return true;
        default:
            return (vk >= kKeyPageUp && vk <= kKeyDown) || (vk >= kKeyF1 && vk <= kKeyF12);
    }
}

// Shift, Ctrl, Alt and their left and right forms, the Windows and menu
// keys, the locks: pressed alone they are no key for a window.
bool IsModifierKey(int vk) {
    constexpr int kModifiers[] = {0x10, 0x11, 0x12, 0x14, 0x5B, 0x5C, 0x5D, 0x90, 0x91};
    for (int modifier : kModifiers)
        if (vk == modifier) return true;
    return vk >= 0xA0 && vk <= 0xA5;
}

bool IsSurrogate(char16_t ch) {
    return ch >= 0xD800 && ch <= 0xDFFF;
}

KeyEvent WithAlt(KeyEvent key) {
    key.shift |= kAlt;
    key.ch = 0;
    return key;
}

KeyEvent SpecialKey(int vk, int shift) {
    // Shift changes nothing of these, and a terminal never reports it with
    // them: Shift+Backspace still deletes.
    if (vk == kKeyBackspace || vk == kKeyEnter || vk == kKeyEscape) shift &= ~kShift;
    return KeyEvent{vk, CharacterOfKey(vk, shift), shift};
}

std::optional<KeyEvent> PrintableKey(char16_t ch, int shift) {
    std::optional<KeyEvent> typed = UnicodeKey(ch);
    if (!typed) return std::nullopt;
    bool alt = (shift & kAlt) != 0;
    bool ctrl = (shift & kCtrl) != 0;
    // Ctrl and Alt together are AltGr: a layout's third character, typed as such.
    if (alt && ctrl) return typed;
    // A terminal sends Ctrl+Space as the byte 0.
    if (ch == u' ' && ctrl) return KeyEvent{kKeySpace, 0, kCtrl};
    // Alt with a character beyond ASCII has no key of its own: the character.
    if (alt && typed->keyCode != kKeyPacket) return WithAlt(*typed);
    return typed;
}

// Ctrl+letter and the other control bytes, as a terminal reads them.
std::optional<KeyEvent> ControlCharacterKey(char16_t ch, int vk, int shift) {
    if (std::optional<KeyEvent> control = ControlByteKey(static_cast<unsigned char>(ch)))
        return (shift & kAlt) != 0 ? WithAlt(*control) : *control;
    // Ctrl with \ ] ^ _: no terminal key, but a key all the same.
    return KeyEvent{vk, 0, shift};
}

// A key that types nothing: one with Ctrl or Alt, by its virtual key.
std::optional<KeyEvent> UntypedKey(int vk, int shift) {
    bool ctrl = (shift & kCtrl) != 0;
    bool alt = (shift & kAlt) != 0;
    if (vk == kVkSpace && ctrl) return KeyEvent{kKeySpace, 0, shift & ~kShift};
    // Wine reads the byte 0 (a terminal's Ctrl+Space) as Ctrl+Shift+2, and
    // Windows makes Ctrl+@ of that key: both are a terminal's Ctrl+Space.
    if (vk == kVkTwo && ctrl && (shift & kShift) != 0) return KeyEvent{kKeySpace, 0, kCtrl};
    // Without Ctrl or Alt: a dead key waiting for its letter, or a key Wine
    // cannot name (virtual key 0, as Home and End come from a Unix terminal).
    if (!ctrl && !alt) return std::nullopt;
    if (vk == 0 || IsModifierKey(vk)) return std::nullopt;
    // Alt with the keypad's digits spells a character code for Windows.
    if (alt && vk >= kVkNumpad0 && vk <= kVkNumpad9) return std::nullopt;
    return KeyEvent{vk, 0, shift};
}

}  // namespace

int ShiftOf(unsigned state) {
    int shift = kShiftNone;
    if ((state & kShiftPressed) != 0) shift |= kShift;
    if ((state & (kLeftCtrlPressed | kRightCtrlPressed)) != 0) shift |= kCtrl;
    if ((state & (kLeftAltPressed | kRightAltPressed)) != 0) shift |= kAlt;
    return shift;
}

std::optional<KeyEvent> TranslateKey(const ConsoleKey& key) {
    // Releases carry nothing a terminal would send; Wine even repeats the
    // last character on a modifier's release.
    if (!key.down) return std::nullopt;
    int shift = ShiftOf(key.state);
    // Esc from a Unix terminal comes without its character.
    if (IsSpecialKey(key.virtualKey)) return SpecialKey(key.virtualKey, shift);
    char16_t ch = key.character;
    // Half a character beyond the first plane: code page 437 has none of those.
    if (IsSurrogate(ch)) return std::nullopt;
    if (ch >= 0x20 && ch != 0x7F) return PrintableKey(ch, shift);
    if (ch != 0) return ControlCharacterKey(ch, key.virtualKey, shift);
    return UntypedKey(key.virtualKey, shift);
}

}  // namespace tk::windows

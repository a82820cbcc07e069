/*
 * Holds one table that ties a console key record to the key event expected of it and to the bytes
 * a terminal sends for the same key. Because both inputs stand beside one expected event, two
 * decoders can be held to the same answer. The rows run from typing through special keys, Alt and
 * Ctrl to records that must give no event. The table is built once and shared by reference.
 */
#pragma once

// Console key records as Windows and Wine deliver them (the Wine ones read
// from `wine` in tmux and in wineconsole), the key each must give the
// toolkit, and what a terminal sends for the same key.
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/input.h"
#include "toolkit/windows/console_keys.h"

namespace tk::windows::testing {

// The rows fill the members by position, so reordering them breaks the table. The byte strings are
// views and need storage that outlives the table, which literals have. A NUL byte needs its length
// spelled out, as in the Ctrl+Space rows: a plain "\0" would make an empty view and so mean that
// there is nothing to compare.
struct ConsoleKeyCase {
    const char* name;
    // In order: whether the key went down, the virtual key code, the character, and the state of
    // the modifier and lock keys.
    ConsoleKey record;
    // In order: key, character, shift state; nullopt means that the record gives no event. For
    // typed text the key follows the character, not the virtual key: keypad * (0x6A) becomes '8'
    // with Shift, and a capital A made by Caps Lock also counts as shifted. A character such as u
    // umlaut comes as kKeyPacket with its code page 437 byte, 129.
    std::optional<KeyEvent> expected;
    // What a terminal sends for the same key, whose decoder must make the same
    // event of it; empty where a terminal has no such key or cannot tell it
    // from another.
    std::string_view terminalBytes;
};

// Being inline, the function can be defined in a header that several sources include, and they all
// share the one table.
inline const std::vector<ConsoleKeyCase>& ConsoleKeyCases() {
    using std::nullopt;
    // Windows reports AltGr as right Alt with left Ctrl. With a printable character, as in AltGr+Q
    // giving '@', that pair is typing and leaves neither Alt nor Ctrl in the event. Right Alt by
    // itself acts like left Alt.
    constexpr unsigned rightAlt = kRightAltPressed;
    // Alt drops the character of a plain letter or digit, so Alt+F gives 'F' with character 0. Alt
    // with u umlaut still types the character, without Alt.
    constexpr unsigned alt = kLeftAltPressed;
    // The control byte decides here: Ctrl+H, Ctrl+M and Ctrl+[ become Backspace, Enter and Esc
    // without Ctrl, while Ctrl+A keeps its character 1. Ctrl+Shift+A loses Shift, since a terminal
    // sends the same byte for both.
    constexpr unsigned ctrl = kLeftCtrlPressed;
    // Shift stays on Tab, the arrows and the function keys, but Backspace drops it.
    constexpr unsigned shift = kShiftPressed;
    // The flag must not change the result: Up gives the same event with and without it, and keypad
    // Enter equals Enter.
    constexpr unsigned extended = kEnhancedKey;
    // A release gives no event even when it carries a character, so the 'f' that comes with the
    // released Alt must not be typed.
    constexpr bool up = false;
    // Filled on the first call and kept until the program ends. The Alt+letter bytes are written
    // "\033f" because a hex escape takes in every hex digit after it, so "\x1bf" would swallow the
    // f. An octal escape stops after three digits, which also keeps the 3 of "\0333" apart.
    static const std::vector<ConsoleKeyCase> cases = {
        // Typing.
        {"a", {true, 0x41, u'a', 0}, KeyEvent{'A', 'a', kShiftNone}, "a"},
        {"Shift+A", {true, 0x41, u'A', shift}, KeyEvent{'A', 'A', kShift}, "A"},
        {"A with Caps Lock on", {true, 0x41, u'A', kCapsLockOn}, KeyEvent{'A', 'A', kShift}, "A"},
        {"1", {true, 0x31, u'1', 0}, KeyEvent{'1', '1', kShiftNone}, "1"},
        {"Shift+1", {true, 0x31, u'!', shift}, KeyEvent{'1', '!', kShift}, "!"},
        {"space", {true, 0x20, u' ', 0}, KeyEvent{kKeySpace, ' ', kShiftNone}, " "},
        {"keypad 5 with Num Lock",
         {true, 0x65, u'5', kNumLockOn},
         KeyEvent{'5', '5', kShiftNone},
         "5"},
        {"keypad *", {true, 0x6A, u'*', 0}, KeyEvent{'8', '*', kShift}, "*"},
        {"u umlaut, virtual key 0 from a Unix terminal",
         {true, 0, u'\u00FC', 0},
         KeyEvent{kKeyPacket, 129, kShiftNone},
         "\xC3\xBC"},
        // A terminal that sets the eighth bit for Meta sends Alt+I so.
        {"e acute", {true, 0, u'\u00E9', 0}, KeyEvent{kKeyPacket, 130, kShiftNone}, ""},
        {"AltGr+Q on a German layout",
         {true, 0x51, u'@', rightAlt | ctrl},
         KeyEvent{'2', '@', kShift},
         "@"},
        {"euro sign, which code page 437 lacks",
         {true, 0x45, u'\u20AC', rightAlt | ctrl},
         nullopt,
         ""},
        {"half a character beyond the first plane", {true, 0, u'\xD83D', 0}, nullopt, ""},
        // Special keys.
        {"Enter", {true, 0x0D, u'\r', 0}, KeyEvent{kKeyEnter, 0, kShiftNone}, "\r"},
        {"keypad Enter",
         {true, 0x0D, u'\r', extended},
         KeyEvent{kKeyEnter, 0, kShiftNone},
         "\x1bOM"},
        {"Tab", {true, 0x09, u'\t', 0}, KeyEvent{kKeyTab, 0, kShiftNone}, "\t"},
        {"Shift+Tab", {true, 0x09, u'\t', shift}, KeyEvent{kKeyTab, 0, kShift}, "\x1b[Z"},
        {"Backspace", {true, 0x08, u'\b', 0}, KeyEvent{kKeyBackspace, 8, kShiftNone}, "\x7f"},
        {"Shift+Backspace",
         {true, 0x08, u'\b', shift},
         KeyEvent{kKeyBackspace, 8, kShiftNone},
         "\x7f"},
        {"Alt+Backspace", {true, 0x08, u'\b', alt}, KeyEvent{kKeyBackspace, 0, kAlt}, "\x1b\x7f"},
        {"Esc", {true, 0x1B, u'\x1b', 0}, KeyEvent{kKeyEscape, 0, kShiftNone}, "\x1b"},
        {"Esc from a Unix terminal, without its character",
         {true, 0x1B, 0, 0},
         KeyEvent{kKeyEscape, 0, kShiftNone},
         "\x1b"},
        {"Up", {true, 0x26, 0, extended}, KeyEvent{kKeyUp, 0, kShiftNone}, "\x1b[A"},
        {"Up from a Unix terminal, not marked extended",
         {true, 0x26, 0, 0},
         KeyEvent{kKeyUp, 0, kShiftNone},
         "\x1b[A"},
        {"Shift+Up", {true, 0x26, 0, shift}, KeyEvent{kKeyUp, 0, kShift}, "\x1b[1;2A"},
        {"Alt+Up", {true, 0x26, 0, alt}, KeyEvent{kKeyUp, 0, kAlt}, "\x1b[1;3A"},
        {"Ctrl+Left", {true, 0x25, 0, ctrl}, KeyEvent{kKeyLeft, 0, kCtrl}, "\x1b[1;5D"},
        {"Down", {true, 0x28, 0, extended}, KeyEvent{kKeyDown, 0, kShiftNone}, "\x1b[B"},
        {"Right", {true, 0x27, 0, extended}, KeyEvent{kKeyRight, 0, kShiftNone}, "\x1b[C"},
        {"Home", {true, 0x24, 0, extended}, KeyEvent{kKeyHome, 0, kShiftNone}, "\x1b[H"},
        {"End", {true, 0x23, 0, extended}, KeyEvent{kKeyEnd, 0, kShiftNone}, "\x1b[F"},
        {"Home or End from a Unix terminal, virtual key 0", {true, 0, 0, 0}, nullopt, ""},
        {"Page Up", {true, 0x21, 0, extended}, KeyEvent{kKeyPageUp, 0, kShiftNone}, "\x1b[5~"},
        {"Page Down", {true, 0x22, 0, extended}, KeyEvent{kKeyPageDown, 0, kShiftNone}, "\x1b[6~"},
        {"Insert", {true, 0x2D, 0, extended}, KeyEvent{kKeyInsert, 0, kShiftNone}, "\x1b[2~"},
        {"Delete", {true, 0x2E, 0, extended}, KeyEvent{kKeyDelete, 0, kShiftNone}, "\x1b[3~"},
        {"F1", {true, 0x70, 0, 0}, KeyEvent{kKeyF1, 0, kShiftNone}, "\x1bOP"},
        {"Shift+F1", {true, 0x70, 0, shift}, KeyEvent{kKeyF1, 0, kShift}, "\x1b[1;2P"},
        {"F5", {true, 0x74, 0, 0}, KeyEvent{kKeyF5, 0, kShiftNone}, "\x1b[15~"},
        {"F10", {true, 0x79, 0, 0}, KeyEvent{kKeyF10, 0, kShiftNone}, "\x1b[21~"},
        {"F12", {true, 0x7B, 0, 0}, KeyEvent{kKeyF12, 0, kShiftNone}, "\x1b[24~"},
        // Alt: the key without its character.
        {"Alt+F", {true, 0x46, u'f', alt}, KeyEvent{'F', 0, kAlt}, "\033f"},
        {"Alt+Shift+F", {true, 0x46, u'F', alt | shift}, KeyEvent{'F', 0, kShift | kAlt}, "\033F"},
        {"right Alt+F", {true, 0x46, u'f', rightAlt}, KeyEvent{'F', 0, kAlt}, "\033f"},
        {"Alt+F without its character", {true, 0x46, 0, alt}, KeyEvent{'F', 0, kAlt}, "\033f"},
        {"Alt+3", {true, 0x33, u'3', alt}, KeyEvent{'3', 0, kAlt}, "\0333"},
        {"Alt+u umlaut", {true, 0, u'\u00FC', alt}, KeyEvent{kKeyPacket, 129, kShiftNone}, ""},
        {"Alt with a keypad digit, part of a character code",
         {true, 0x61, 0, alt | kNumLockOn},
         nullopt,
         ""},
        // Ctrl: the control byte, as a terminal reads it.
        {"Ctrl+A", {true, 0x41, u'\x01', ctrl}, KeyEvent{'A', 1, kCtrl}, "\x01"},
        {"Ctrl+Shift+A", {true, 0x41, u'\x01', ctrl | shift}, KeyEvent{'A', 1, kCtrl}, "\x01"},
        {"Ctrl+C", {true, 0x43, u'\x03', ctrl}, KeyEvent{'C', 3, kCtrl}, "\x03"},
        {"Ctrl+H", {true, 0x48, u'\b', ctrl}, KeyEvent{kKeyBackspace, 8, kShiftNone}, "\x08"},
        {"Ctrl+M", {true, 0x4D, u'\r', ctrl}, KeyEvent{kKeyEnter, 0, kShiftNone}, "\r"},
        {"Ctrl+[", {true, 0xDB, u'\x1b', ctrl}, KeyEvent{kKeyEscape, 0, kShiftNone}, "\x1b"},
        {"Ctrl+Alt+F", {true, 0x46, 0, ctrl | alt}, KeyEvent{'F', 0, kCtrl | kAlt}, "\x1b\x06"},
        {"Ctrl+Alt+A with its control byte",
         {true, 0x41, u'\x01', ctrl | alt},
         KeyEvent{'A', 0, kCtrl | kAlt},
         "\x1b\x01"},
        {"Ctrl+\\", {true, 0xDC, u'\x1c', ctrl}, KeyEvent{0xDC, 0, kCtrl}, ""},
        {"Ctrl+Space",
         {true, 0x20, u' ', ctrl},
         KeyEvent{kKeySpace, 0, kCtrl},
         std::string_view("\0", 1)},
        {"Ctrl+Space without its character",
         {true, 0x20, 0, ctrl},
         KeyEvent{kKeySpace, 0, kCtrl},
         std::string_view("\0", 1)},
        {"Ctrl+Space from a Unix terminal, which Wine reads as Ctrl+Shift+2",
         {true, 0x32, 0, ctrl | shift},
         KeyEvent{kKeySpace, 0, kCtrl},
         std::string_view("\0", 1)},
        // No key for a window.
        {"a released", {up, 0x41, u'a', 0}, nullopt, ""},
        {"Alt released with the last character, as Wine sends it",
         {up, 0x12, u'f', 0},
         nullopt,
         ""},
        {"Shift alone", {true, 0x10, 0, shift}, nullopt, ""},
        {"Ctrl alone", {true, 0x11, 0, ctrl}, nullopt, ""},
        {"Alt alone", {true, 0x12, 0, alt}, nullopt, ""},
        {"right Ctrl alone", {true, 0xA3, 0, kRightCtrlPressed}, nullopt, ""},
        {"Caps Lock", {true, 0x14, 0, kCapsLockOn}, nullopt, ""},
        {"a dead key waiting for its letter", {true, 0xDE, 0, 0}, nullopt, ""},
    };
    return cases;
}

}  // namespace tk::windows::testing

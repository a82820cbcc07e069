#pragma once

namespace tk {

// Key codes, as the key-down event carries them (the usual virtual-key codes).
enum KeyCode : int {
    kKeyNone = 0,
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyInsert = 45,
    kKeyDelete = 46,
    // '0'-'9' are 48-57 and 'A'-'Z' 65-90, as the characters themselves.
    kKeyF1 = 112,
    kKeyF2,
    kKeyF3,
    kKeyF4,
    kKeyF5,
    kKeyF6,
    kKeyF7,
    kKeyF8,
    kKeyF9,
    kKeyF10,
    kKeyF11,
    kKeyF12 = 123,
    // A character beyond ASCII: the keyboard that typed it is unknown.
    kKeyPacket = 231,
};

// Shift state bits, as the key-down event carries them.
enum ShiftState : int { kShiftNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

struct KeyEvent {
    int keyCode = kKeyNone;  // KeyCode; for a letter its capital, for a digit the digit
    int ch = 0;  // the code page 437 character typed (1-255), 8 for Backspace, 0 for none
    int shift = kShiftNone;  // ShiftState bits
    int paste = 0;           // the bracketed paste it came from, counted from 1; 0 when typed
};

struct MouseEvent {
    // kRepeat: the button is still held; the toolkit sends it where the
    // pointer last stood, after a pause and then at a steady rate, so that a
    // held scroll arrow keeps scrolling. No backend reports it.
    enum Action { kPress, kRelease, kDrag, kWheelUp, kWheelDown, kRepeat };
    Action action = kPress;
    int button = 0;  // 0 left, 1 middle, 2 right
    int col = 0;     // screen cell, from the top-left corner (0, 0)
    int row = 0;
    int shift = kShiftNone;
};

struct InputEvent {
    enum Type {
        kKey,
        kMouse,
        kResize,  // the terminal changed size: repaint everything
        kRedraw,  // the screen was disturbed (after a suspend): repaint everything
        kClosed,  // no more input will come (hang-up, end of a test script): the program ends
        kTimer,   // the deadline the wait was given passed first
    };
    Type type = kClosed;
    KeyEvent key;
    MouseEvent mouse;

    static InputEvent Key(int keyCode, int ch = 0, int shift = kShiftNone) {
        InputEvent e;
        e.type = kKey;
        e.key = KeyEvent{keyCode, ch, shift};
        return e;
    }
    static InputEvent Mouse(MouseEvent::Action action, int col, int row, int button = 0,
                            int shift = kShiftNone) {
        InputEvent e;
        e.type = kMouse;
        e.mouse = MouseEvent{action, button, col, row, shift};
        return e;
    }
    static InputEvent Of(Type type) {
        InputEvent e;
        e.type = type;
        return e;
    }
};

}  // namespace tk

#pragma once

#include <vector>

#include "toolkit/input.h"

namespace tk::windows {

// A mouse event of the console, as its input record has it.
struct ConsoleMouse {
    int col = 0;  // window cell
    int row = 0;
    unsigned buttons = 0;  // pressed buttons; the wheel's turn in the high word
    unsigned state = 0;    // ConsoleKeyState bits
    unsigned flags = 0;    // ConsoleMouseFlags
};

// The button and event bits of a console mouse record, as the console API
// numbers them.
enum ConsoleMouseButton : unsigned {
    kLeftButton = 0x0001,
    kRightButton = 0x0002,
    kMiddleButton = 0x0004,
};
enum ConsoleMouseFlags : unsigned {
    kMouseMoved = 0x0001,
    kDoubleClick = 0x0002,
    kMouseWheeled = 0x0004,
    kMouseHWheeled = 0x0008,
};

// The console reports which buttons are down after each change; the toolkit
// wants presses, releases and drags, as a terminal reports them. This keeps
// what was down before.
class MouseTranslator {
  public:
    // The events one record stands for, in window cells: releases before
    // presses; a double click as the second press it is; a move with a
    // button down as a drag of it; the wheel up or down.
    std::vector<InputEvent> Translate(const ConsoleMouse& mouse);
    // Forgets the buttons held (after the screen was given away).
    void Reset() { held_ = 0; }

  private:
    unsigned held_ = 0;
    int col_ = -1;
    int row_ = -1;
};

}  // namespace tk::windows

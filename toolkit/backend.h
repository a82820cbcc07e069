#pragma once

#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace tk {

// What the toolkit needs of a screen, keyboard and mouse: a real terminal
// (toolkit/terminal) or a scripted one for tests (toolkit/headless).
class Backend {
  public:
    virtual ~Backend() = default;

    // Rows of the grid: 25, 43 or 50, fixed for the run.
    virtual int Rows() const = 0;
    // Shows this frame (its cursor included).
    virtual void Present(const ScreenBuffer& frame) = 0;
    // Blocks until the next input event.
    virtual InputEvent WaitEvent() = 0;
    virtual void Beep() = 0;
    // Gives the terminal back (around the command interpreter) and takes it again.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    // The mouse pointer shape of the active window: 0 default, 4 busy.
    virtual void SetPointerShape(int shape) { (void)shape; }
};

}  // namespace tk

#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "toolkit/input.h"

namespace tk::terminal {

// What one event of gpm's tells, as the toolkit's mouse event in terminal
// cells from 0: `type` gpm's event kind bits (move, drag, down, up),
// `buttons` its button bits, `modifiers` the console's shift state, (x, y)
// gpm's cell from 1, `wheel` the turn of the vertical wheel. Nothing for a
// plain move.
std::optional<InputEvent> GpmMouseEvent(int type, int buttons, int modifiers, int x, int y,
                                        int wheel = 0);

// Runs `call` (gpm's open or close) with stop and resize signals held back,
// then puts their actions back as they were before it. libgpm installs its
// own hooks on them (on resize at every open, on stop at the first); left
// standing they take the program's handling away, and after a stop and a
// continue its resize hook calls itself until the stack runs out.
int KeepingStopAndResizeActions(const std::function<int()>& call);

// The mouse of a Linux console through gpm, its mouse server. gpm 1.20
// makes its own selection with every click and never uses the console's
// mouse reports, so the program connects as gpm's client: while connected,
// gpm hands the console's clicks, drags and wheel turns to the program and
// still draws the pointer.
class GpmMouse {
  public:
    GpmMouse() = default;
    ~GpmMouse();
    GpmMouse(const GpmMouse&) = delete;
    GpmMouse& operator=(const GpmMouse&) = delete;

    // Connects where gpm runs; false (and nothing said) where it does not.
    bool Connect();
    // Gives the mouse back to gpm's selection (the shell, the end).
    void Disconnect();
    // After a resize, where connected: the library learns the console's size
    // when it opens, its own resize hook being kept off.
    void Reconnect();
    // What to wait on for events; -1 while not connected.
    int Fd() const;
    // The event gpm has sent, if it is one the toolkit uses; a connection
    // gpm closed is let go.
    std::optional<InputEvent> Read();

  private:
    bool connected_ = false;
};

}  // namespace tk::terminal

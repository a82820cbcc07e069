#pragma once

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
    // What to wait on for events; -1 while not connected.
    int Fd() const;
    // The event gpm has sent, if it is one the toolkit uses; a connection
    // gpm closed is let go.
    std::optional<InputEvent> Read();

  private:
    bool connected_ = false;
};

}  // namespace tk::terminal

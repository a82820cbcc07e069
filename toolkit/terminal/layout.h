#pragma once

#include <optional>
#include <string>

#include "toolkit/input.h"

namespace tk::terminal {

// Rows of the grid for a terminal of this many rows: 50, 43 or 25. Chosen
// once at start; the grid keeps it for the whole run.
int ChooseGridRows(int terminalRows);

// Where the 80 x R grid stands on a terminal of a given size.
struct Placement {
    int terminalColumns = 80;
    int terminalRows = 25;
    int gridRows = 25;
    int originCol = 0;  // terminal cell of the grid's top-left corner
    int originRow = 0;
    bool fits = true;  // false: the terminal shows the too-small notice instead

    friend bool operator==(const Placement&, const Placement&) = default;
};

// Centres the grid; a terminal too small for it gets the notice instead.
Placement PlaceGrid(int terminalColumns, int terminalRows, int gridRows);

// A mouse report in terminal cells as grid cells. Presses and the wheel
// outside the grid are dropped; a drag or release there is held to its edge,
// so a press inside still ends. Nothing while the grid does not fit.
std::optional<MouseEvent> MouseOnGrid(MouseEvent mouse, const Placement& placement);

// The one line shown while the terminal is too small for the grid.
std::string TooSmallNotice(const Placement& placement);

}  // namespace tk::terminal

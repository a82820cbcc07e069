#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace tk {

// Where the 80 x R grid stands on what a backend draws on: a terminal, or a
// console window (whose sizes the names below call the terminal's too).

// Rows of the grid for a terminal of this many rows: 50, 43 or 25. Chosen
// once at start; the grid keeps it for the whole run.
int ChooseGridRows(int terminalRows);

// Which part of the 80 x R grid a terminal of a given size shows, and where.
// A terminal at least as large as the grid shows all of it, centred; a
// smaller one shows a view onto it that holds the active window.
struct Placement {
    int terminalColumns = 80;
    int terminalRows = 25;
    int gridRows = 25;
    int originCol = 0;  // terminal cell where the view's top-left cell stands
    int originRow = 0;
    int viewCol = 0;  // grid cell at the view's top-left
    int viewRow = 0;
    int viewColumns = kScreenColumns;
    int viewRows = 25;
    bool fits = true;  // false: the terminal shows the too-small notice instead
    // The terminal size the active window needs (for the notice).
    int neededColumns = kScreenColumns;
    int neededRows = 25;

    // The grid cells shown.
    Rect View() const { return Rect{viewCol, viewRow, viewColumns, viewRows}; }
    // Whether both put the same grid cells on the same terminal cells. What
    // the active window needs does not count: the terminal shows none of it.
    bool ShowsSameAs(const Placement& other) const;
};

// The whole grid, centred; a terminal too small for it gets the notice instead.
Placement PlaceGrid(int terminalColumns, int terminalRows, int gridRows);

// The view for this frame's active and wanted areas (ScreenBuffer): the
// whole grid when the terminal holds it; otherwise a view that holds the
// active window and as much of the wanted area as fits, moved as little as
// possible from `previous`. The notice only when the active window itself
// is larger than the terminal.
Placement PlaceView(int terminalColumns, int terminalRows, int gridRows, const Rect& active,
                    const Rect& wanted, const Placement& previous);

// A mouse report in terminal cells as grid cells. Presses and the wheel
// outside the view are dropped; a drag or release there is held to its edge,
// so a press inside still ends. Nothing while the notice shows.
std::optional<MouseEvent> MouseOnGrid(MouseEvent mouse, const Placement& placement);

// The notice shown while the terminal is too small for the active window, as
// the lines it stands on from the top: broken between words (a size stays in
// one piece) at the terminal's width, so it is whole on a terminal as small
// as 20 x 5; on a smaller one it is cut to the terminal's width and rows.
// `screen`: what the player enlarges ("browser window" on a page).
std::vector<std::string> TooSmallNotice(const Placement& placement,
                                        std::string_view screen = "terminal");

}  // namespace tk

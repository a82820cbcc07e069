/*
 * Fits the fixed-width grid onto a terminal of any size. PlaceGrid works out a Placement from the
 * terminal's size and the chosen rows, and the mouse translation and the notice then read that
 * same Placement, so it must be made anew when the size changes.
 */
#include "toolkit/terminal/layout.h"

#include <algorithm>

#include "toolkit/screen.h"

namespace tk::terminal {

int ChooseGridRows(int terminalRows) {
    if (terminalRows >= 50) return 50;
    if (terminalRows >= 43) return 43;
    return 25;
}

Placement PlaceGrid(int terminalColumns, int terminalRows, int gridRows) {
    Placement placement;
    placement.terminalColumns = terminalColumns;
    placement.terminalRows = terminalRows;
    placement.gridRows = gridRows;
    placement.fits = terminalColumns >= kScreenColumns && terminalRows >= gridRows;
    if (placement.fits) {
        // Any odd cell is left on the right or at the bottom: 25 rows on a terminal of 30 start at
        // row 2, with 3 rows below. Without a fit both origins stay 0.
        placement.originCol = (terminalColumns - kScreenColumns) / 2;
        placement.originRow = (terminalRows - gridRows) / 2;
    }
    return placement;
}

std::optional<MouseEvent> MouseOnGrid(MouseEvent mouse, const Placement& placement) {
    if (!placement.fits) return std::nullopt;
    int col = mouse.col - placement.originCol;
    int row = mouse.row - placement.originRow;
    bool inside = col >= 0 && col < kScreenColumns && row >= 0 && row < placement.gridRows;
    if (!inside) {
        // With the origin at column 10, a drag at terminal column 5 becomes -5 and is held to 0,
        // while a press there is dropped.
        if (mouse.action != MouseEvent::kDrag && mouse.action != MouseEvent::kRelease)
            return std::nullopt;
        col = std::clamp(col, 0, kScreenColumns - 1);
        row = std::clamp(row, 0, placement.gridRows - 1);
    }
    mouse.col = col;
    mouse.row = row;
    return mouse;
}

std::string TooSmallNotice(const Placement& placement) {
    std::string text = "Please enlarge the terminal to " + std::to_string(kScreenColumns) + " x " +
                       std::to_string(placement.gridRows) + " (it is " +
                       std::to_string(placement.terminalColumns) + " x " +
                       std::to_string(placement.terminalRows) + ")";
    // Cut to the width so that the notice does not wrap. The text is plain ASCII, so bytes equal
    // columns; a width of 0 or less leaves it whole.
    if (placement.terminalColumns > 0 &&
        text.size() > static_cast<std::size_t>(placement.terminalColumns))
        text.resize(static_cast<std::size_t>(placement.terminalColumns));
    return text;
}

}  // namespace tk::terminal

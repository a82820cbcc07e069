/*
 * Works out which part of the 80-column grid a terminal shows, and translates mouse cells back
 * through that answer. Each axis is solved separately by PlaceSpan, and PlaceView joins the two
 * spans into a Placement that fits only if both do. The caller passes the last Placement back as
 * `previous`, because nothing is remembered here. MouseOnGrid and TooSmallNotice then read the
 * result: the first needs `fits`, the second the terminal and needed sizes.
 */
#include "toolkit/placement.h"

#include <algorithm>

#include "toolkit/screen.h"

namespace tk {
namespace {

// One axis of the view: its length, where it stands on the terminal and
// which grid cell it starts at.
struct Span {
    int length = 0;
    int origin = 0;
    int offset = 0;
    // Stays true when there is no active area, since nothing then has to be held whole.
    bool fits = true;
    int needed = 0;
};

// `active` and `wanted` are [start, end) on the grid; empty when start >= end.
Span PlaceSpan(int terminal, int grid, int activeStart, int activeEnd, int wantedStart,
               int wantedEnd, int previousOffset) {
    Span span;
    activeStart = std::clamp(activeStart, 0, grid);
    activeEnd = std::clamp(activeEnd, 0, grid);
    span.needed = activeEnd > activeStart ? activeEnd - activeStart : grid;
    // The whole axis shows, so offset stays 0 and the previous one is ignored.
    if (terminal >= grid) {
        span.length = grid;
        span.origin = CentredStart(terminal, grid);
        return span;
    }
    span.length = std::max(terminal, 0);
    // Widening wanted to take in active keeps both clamp ranges below in order, low end first.
    wantedStart = std::clamp(std::min(wantedStart, activeStart), 0, grid);
    wantedEnd = std::clamp(std::max(wantedEnd, activeEnd), 0, grid);
    int offset = previousOffset;
    if (activeEnd > activeStart) {
        span.fits = span.needed <= span.length;
        if (wantedEnd - wantedStart <= span.length) {
            // With length 40 and wanted [30, 60), offsets 20 to 30 show all of it: a previous 0
            // moves to 20, a previous 25 stays.
            offset = std::clamp(offset, wantedEnd - span.length, wantedStart);
        } else {
            // Not all of it fits: the active window whole, and what lies past
            // its end (a list dropped below it, the shadow) before what lies before.
            int lowest = std::min(activeStart, wantedEnd - span.length);
            // With length 40, active [30, 50) and wanted [10, 70), lowest is min(30, 30), so the
            // view is [30, 70). If active itself is too long, fits is already false and PlaceView
            // discards this offset.
            offset = std::clamp(offset, lowest, activeStart);
        }
    }
    // With no active area this is the only bound on the previous offset.
    span.offset = std::clamp(offset, 0, grid - span.length);
    return span;
}

}  // namespace

int ChooseGridRows(int terminalRows) {
    // Rounds down to a supported height, so 45 rows give 43; below 25 the grid is taller than the
    // terminal.
    if (terminalRows >= 50) return 50;
    if (terminalRows >= 43) return 43;
    return 25;
}

bool Placement::ShowsSameAs(const Placement& other) const {
    return terminalColumns == other.terminalColumns && terminalRows == other.terminalRows &&
           fits == other.fits && originCol == other.originCol && originRow == other.originRow &&
           View() == other.View();
}

Placement PlaceGrid(int terminalColumns, int terminalRows, int gridRows) {
    Rect whole{0, 0, kScreenColumns, gridRows};
    // Passing the whole grid as active makes one missing column or row enough to fail, as with 79
    // columns.
    return PlaceView(terminalColumns, terminalRows, gridRows, whole, whole, Placement{});
}

Placement PlaceView(int terminalColumns, int terminalRows, int gridRows, const Rect& active,
                    const Rect& wanted, const Placement& previous) {
    Rect shownActive = active.Empty() ? Rect{} : active;
    Rect shownWanted = wanted.Empty() ? shownActive : wanted;
    Span across = PlaceSpan(terminalColumns, kScreenColumns, shownActive.col,
                            shownActive.col + shownActive.width, shownWanted.col,
                            shownWanted.col + shownWanted.width, previous.viewCol);
    Span down =
        PlaceSpan(terminalRows, gridRows, shownActive.row, shownActive.row + shownActive.height,
                  shownWanted.row, shownWanted.row + shownWanted.height, previous.viewRow);
    Placement placement;
    placement.terminalColumns = terminalColumns;
    placement.terminalRows = terminalRows;
    placement.gridRows = gridRows;
    // The length checks catch a terminal of zero size when no active area has made a span unfit.
    placement.fits = across.fits && down.fits && across.length > 0 && down.length > 0;
    placement.neededColumns = across.needed;
    placement.neededRows = down.needed;
    if (placement.fits) {
        placement.originCol = across.origin;
        placement.originRow = down.origin;
        placement.viewCol = across.offset;
        placement.viewRow = down.offset;
        placement.viewColumns = across.length;
        placement.viewRows = down.length;
    } else {
        // Origins and offsets keep their zero defaults, so View() has no cells.
        placement.viewColumns = placement.viewRows = 0;
    }
    return placement;
}

std::optional<MouseEvent> MouseOnGrid(MouseEvent mouse, const Placement& placement) {
    if (!placement.fits) return std::nullopt;
    int col = mouse.col - placement.originCol;
    int row = mouse.row - placement.originRow;
    bool inside = col >= 0 && col < placement.viewColumns && row >= 0 && row < placement.viewRows;
    if (!inside) {
        if (mouse.action != MouseEvent::kDrag && mouse.action != MouseEvent::kRelease)
            return std::nullopt;
        // With 40 columns viewed from grid column 20 and origin 0, a drag at column 45 is held to
        // 39 and reported as 59.
        col = std::clamp(col, 0, placement.viewColumns - 1);
        row = std::clamp(row, 0, placement.viewRows - 1);
    }
    mouse.col = col + placement.viewCol;
    mouse.row = row + placement.viewRow;
    return mouse;
}

std::vector<std::string> TooSmallNotice(const Placement& placement, std::string_view screen) {
    auto size = [](int columns, int rows) {
        return std::to_string(columns) + " x " + std::to_string(rows);
    };
    std::vector<std::string> pieces = {"Please", "enlarge", "the"};
    for (std::size_t at = 0; at < screen.size();) {
        // Without a further blank, find gives npos and min turns it into the end; repeated blanks
        // add no empty pieces.
        const std::size_t blank = std::min(screen.find(' ', at), screen.size());
        if (blank > at) pieces.emplace_back(screen.substr(at, blank - at));
        at = blank + 1;
    }
    pieces.emplace_back("to");
    pieces.push_back(size(placement.neededColumns, placement.neededRows));
    pieces.push_back("(it is " + size(placement.terminalColumns, placement.terminalRows) + ")");
    // A terminal that tells no size gets the notice on one line.
    const std::size_t width = placement.terminalColumns > 0
                                  ? static_cast<std::size_t>(placement.terminalColumns)
                                  : std::string::npos;
    std::vector<std::string> lines(1);
    for (const std::string& piece : pieces) {
        std::string& line = lines.back();
        if (line.empty())
            line = piece;
        else if (line.size() + 1 + piece.size() <= width)
            line += " " + piece;
        else
            lines.push_back(piece);
    }
    // Only a piece wider than the terminal, alone on its line, is still too long here.
    for (std::string& line : lines)
        if (line.size() > width) line.resize(width);
    // Surplus lines go from the bottom, so the current size is lost before the needed one.
    if (placement.terminalRows > 0 &&
        lines.size() > static_cast<std::size_t>(placement.terminalRows))
        lines.resize(static_cast<std::size_t>(placement.terminalRows));
    return lines;
}

}  // namespace tk

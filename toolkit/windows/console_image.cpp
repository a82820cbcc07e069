/*
 * Builds the picture of the whole console window in memory, from a frame or from a notice's lines,
 * and works out which rectangles of it must be written again. ChangedAreas compares the image
 * already shown with the next one, so both have to describe the full window. FrameImage and
 * CursorOf shift grid positions by the same offsets, which keeps the cursor on the cell it belongs
 * to.
 */
#include "toolkit/windows/console_image.h"

#include <algorithm>

#include "toolkit/cp437.h"

namespace tk::windows {
namespace {

constexpr ConsoleCell kBlank{};

}  // namespace

// Negative sizes become 0 before the product is taken; cast to size_t they would ask for a huge
// vector.
ConsoleImage::ConsoleImage(int columns, int rows)
    : columns_(std::max(columns, 0)),
      rows_(std::max(rows, 0)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), kBlank) {}

ConsoleImage FrameImage(const ScreenBuffer& frame, const Placement& where) {
    ConsoleImage image(where.terminalColumns, where.terminalRows);
    if (!where.fits) return image;
    // Clipped to the grid, so that frame.At is never asked for a cell outside it.
    Rect view = where.View().Intersect(Rect{0, 0, frame.Columns(), frame.Rows()});
    for (int row = view.row; row < view.row + view.height; ++row) {
        for (int col = view.col; col < view.col + view.width; ++col) {
            // With originCol 10 and viewCol 5, grid column 7 lands in window column 12.
            int toCol = where.originCol + col - where.viewCol;
            int toRow = where.originRow + row - where.viewRow;
            // At checks no bounds: a column past the right edge would land in the next row.
            if (toCol < 0 || toCol >= image.Columns() || toRow < 0 || toRow >= image.Rows())
                continue;
            const Cell& cell = frame.At(col, row);
            image.At(toCol, toRow) = ConsoleCell{static_cast<char16_t>(Cp437ToUnicode(cell.ch)),
                                                 std::uint16_t{cell.attr}};
        }
    }
    return image;
}

ConsoleImage NoticeImage(int columns, int rows, const std::vector<std::string>& notice) {
    ConsoleImage image(columns, rows);
    int lines = std::min(static_cast<int>(notice.size()), image.Rows());
    for (int row = 0; row < lines; ++row) {
        const std::string& line = notice[static_cast<std::size_t>(row)];
        int length = std::min(static_cast<int>(line.size()), image.Columns());
        // Through unsigned char, so that a byte above 0x7F is not sign-extended to 0xFFxx.
        for (int col = 0; col < length; ++col)
            image.At(col, row).ch = static_cast<char16_t>(
                static_cast<unsigned char>(line[static_cast<std::size_t>(col)]));
    }
    return image;
}

namespace {

// Appends the changed spans of one row, merging each into an area of the
// rows just above that covers the same columns.
void AddChangedSpans(const ConsoleCell* shown, const ConsoleCell* next, int columns, int row,
                     std::vector<ConsoleArea>& areas) {
    int col = 0;
    while (col < columns) {
        while (col < columns && shown[col] == next[col]) ++col;
        if (col == columns) break;
        int first = col;
        int last = col;
        // Changes in columns 2 and 7 have four unchanged cells between them and make one span, 2
        // to 7; in columns 2 and 8 they make two.
        for (int gap = 0; col < columns && gap <= kMaxWrittenGap; ++col) {
            if (shown[col] == next[col]) {
                ++gap;
            } else {
                gap = 0;
                last = col;
            }
        }
        // Back to just after the last change, as the loop has run on over unchanged cells.
        col = last + 1;
        ConsoleArea span{first, row, last - first + 1, 1};
        // Relies on rows arriving from top to bottom. A span of this same row ends one row lower,
        // so it never matches.
        auto above = std::find_if(areas.begin(), areas.end(), [&span](const ConsoleArea& area) {
            return area.col == span.col && area.columns == span.columns &&
                   area.row + area.rows == span.row;
        });
        if (above != areas.end()) {
            ++above->rows;
        } else {
            areas.push_back(span);
        }
    }
}

}  // namespace

std::vector<ConsoleArea> ChangedAreas(const ConsoleImage& shown, const ConsoleImage& next) {
    std::vector<ConsoleArea> areas;
    if (next.Rows() == 0 || next.Columns() == 0) return areas;
    bool sameSize = shown.Columns() == next.Columns() && shown.Rows() == next.Rows();
    // Rows of different widths cannot be compared cell by cell.
    if (!sameSize) return {ConsoleArea{0, 0, next.Columns(), next.Rows()}};
    for (int row = 0; row < next.Rows(); ++row)
        AddChangedSpans(shown.Row(row), next.Row(row), next.Columns(), row, areas);
    return areas;
}

ConsoleCursor CursorOf(const ScreenBuffer& frame, const Placement& where) {
    ConsoleCursor cursor;
    if (!where.fits || !where.View().Contains(frame.cursorCol, frame.cursorRow)) return cursor;
    cursor.col = where.originCol + frame.cursorCol - where.viewCol;
    cursor.row = where.originRow + frame.cursorRow - where.viewRow;
    cursor.placed = true;
    cursor.visible = frame.cursorVisible;
    return cursor;
}

}  // namespace tk::windows

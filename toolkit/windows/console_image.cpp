/*
 * Builds images of the console window in memory and compares them, without calling the console
 * itself. FrameImage and NoticeImage produce the next image, ChangedRows finds which rows have to
 * be written, and CursorOf places the cursor with the same shift from grid to window that
 * FrameImage uses for cells.
 */
#include "toolkit/windows/console_image.h"

#include <algorithm>

#include "toolkit/cp437.h"

namespace tk::windows {
namespace {

constexpr ConsoleCell kBlank{};

}  // namespace

// Negative sizes become 0, which gives an empty image.
ConsoleImage::ConsoleImage(int columns, int rows)
    : columns_(std::max(columns, 0)),
      rows_(std::max(rows, 0)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), kBlank) {}

ConsoleImage FrameImage(const ScreenBuffer& frame, const Placement& where) {
    ConsoleImage image(where.terminalColumns, where.terminalRows);
    if (!where.fits) return image;
    // The intersection keeps the reads below inside the frame.
    Rect view = where.View().Intersect(Rect{0, 0, frame.Columns(), frame.Rows()});
    for (int row = view.row; row < view.row + view.height; ++row) {
        for (int col = view.col; col < view.col + view.width; ++col) {
            // Shifts a grid cell to the window: with viewCol 10 and originCol 2, grid column 12
            // lands in window column 4. Targets outside the image are skipped.
            int toCol = where.originCol + col - where.viewCol;
            int toRow = where.originRow + row - where.viewRow;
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
        // Text that is too long is cut at the right edge, one byte to a cell. The cast through
        // unsigned char below keeps bytes above 127 from turning negative and widening to a wrong
        // character.
        int length = std::min(static_cast<int>(line.size()), image.Columns());
        for (int col = 0; col < length; ++col)
            image.At(col, row).ch = static_cast<char16_t>(
                static_cast<unsigned char>(line[static_cast<std::size_t>(col)]));
    }
    return image;
}

std::vector<RowRun> ChangedRows(const ConsoleImage& shown, const ConsoleImage& next) {
    std::vector<RowRun> runs;
    if (next.Rows() == 0 || next.Columns() == 0) return runs;
    bool sameSize = shown.Columns() == next.Columns() && shown.Rows() == next.Rows();
    if (!sameSize) return {RowRun{0, next.Rows()}};
    auto columns = static_cast<std::size_t>(next.Columns());
    for (int row = 0; row < next.Rows(); ++row) {
        if (std::equal(next.Row(row), next.Row(row) + columns, shown.Row(row))) continue;
        // A row directly after the last run extends it, so changed rows 2, 3 and 5 give the runs
        // {2, 2} and {5, 1}, each written with one call.
        if (!runs.empty() && runs.back().first + runs.back().count == row) {
            ++runs.back().count;
        } else {
            runs.push_back(RowRun{row, 1});
        }
    }
    return runs;
}

ConsoleCursor CursorOf(const ScreenBuffer& frame, const Placement& where) {
    ConsoleCursor cursor;
    // A cursor outside the visible part of the grid is returned with its default values, not
    // marked as placed here.
    if (!where.fits || !where.View().Contains(frame.cursorCol, frame.cursorRow)) return cursor;
    cursor.col = where.originCol + frame.cursorCol - where.viewCol;
    cursor.row = where.originRow + frame.cursorRow - where.viewRow;
    cursor.placed = true;
    cursor.visible = frame.cursorVisible;
    return cursor;
}

}  // namespace tk::windows

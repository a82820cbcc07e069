/*
 * Does the arithmetic on rectangles, whose right and bottom ends are exclusive, and the bulk fills
 * and comparison of a buffer's cells, which use Intersect to stay on the screen and Union to
 * gather differences.
 */
#include "toolkit/screen.h"

#include <algorithm>

namespace tk {

Rect Rect::Intersect(const Rect& other) const {
    int left = std::max(col, other.col);
    int top = std::max(row, other.row);
    int right = std::min(col + width, other.col + other.width);
    int bottom = std::min(row + height, other.row + other.height);
    return Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Rect Rect::Union(const Rect& other) const {
    // An empty rectangle's position must not count: ChangedArea starts from one at (0, 0), which
    // would otherwise stretch its result to the top-left corner.
    if (other.Empty()) return *this;
    if (Empty()) return other;
    int left = std::min(col, other.col);
    int top = std::min(row, other.row);
    int right = std::max(col + width, other.col + other.width);
    int bottom = std::max(row + height, other.row + other.height);
    return Rect{left, top, right - left, bottom - top};
}

ScreenBuffer::ScreenBuffer(int rows, int columns)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(rows * columns)) {}

void ScreenBuffer::Fill(Cell cell) {
    std::fill(cells_.begin(), cells_.end(), cell);
}

void ScreenBuffer::Fill(const Rect& area, Cell cell) {
    Rect clipped = area.Intersect(Rect{0, 0, columns_, rows_});
    for (int r = clipped.row; r < clipped.row + clipped.height; ++r)
        for (int c = clipped.col; c < clipped.col + clipped.width; ++c) At(c, r) = cell;
}

// b must be at least as large as a, since At checks no bounds. Cursor and active areas are not
// compared, and equal cells give an empty rectangle.
Rect ChangedArea(const ScreenBuffer& a, const ScreenBuffer& b) {
    Rect changed;
    for (int row = 0; row < a.Rows(); ++row)
        for (int col = 0; col < a.Columns(); ++col)
            if (!(a.At(col, row) == b.At(col, row))) changed = changed.Union(Rect{col, row, 1, 1});
    return changed;
}

}  // namespace tk

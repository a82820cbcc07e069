#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/placement.h"
#include "toolkit/screen.h"

namespace tk::windows {

// One cell of a console window: a UTF-16 character and the console's
// attribute, whose colour bits are the PC attribute's own.
struct ConsoleCell {
    char16_t ch = u' ';
    std::uint16_t attr = 0x07;
    friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

// What the whole console window shows, row by row.
class ConsoleImage {
  public:
    ConsoleImage() = default;
    ConsoleImage(int columns, int rows);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    ConsoleCell& At(int col, int row) { return cells_[Index(col, row)]; }
    const ConsoleCell& At(int col, int row) const { return cells_[Index(col, row)]; }
    // The cells of one row, left to right.
    const ConsoleCell* Row(int row) const { return &cells_[Index(0, row)]; }

    friend bool operator==(const ConsoleImage&, const ConsoleImage&) = default;

  private:
    std::size_t Index(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(col);
    }

    int columns_ = 0;
    int rows_ = 0;
    std::vector<ConsoleCell> cells_;
};

// The window for a frame: the view of the grid where `where` puts it, each
// code page 437 byte as its glyph, blank around it.
ConsoleImage FrameImage(const ScreenBuffer& frame, const Placement& where);

// The window while it is too small: only the notice's lines, from the first row.
ConsoleImage NoticeImage(int columns, int rows, const std::vector<std::string>& notice);

// A rectangle of the window written in one call.
struct ConsoleArea {
    int col = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;
    friend bool operator==(const ConsoleArea&, const ConsoleArea&) = default;
};

// Unchanged cells between two changed ones up to which both go in one write:
// a call costs more than a few cells written again.
constexpr int kMaxWrittenGap = 4;

// The cells of `next` that differ from `shown`: per row the span from the
// first changed cell to the last, split where unchanged cells run longer than
// kMaxWrittenGap; spans of adjacent rows with the same columns as one area.
// The whole window when the two differ in size.
std::vector<ConsoleArea> ChangedAreas(const ConsoleImage& shown, const ConsoleImage& next);

// Where the cursor stands in the window for this frame: on the focused
// control when that is in view, shown or not, so that screen readers follow
// the focus; shown as a text box's caret.
struct ConsoleCursor {
    int col = 0;
    int row = 0;
    bool placed = false;  // false: left where it is, and hidden
    bool visible = false;
    friend bool operator==(const ConsoleCursor&, const ConsoleCursor&) = default;
};
ConsoleCursor CursorOf(const ScreenBuffer& frame, const Placement& where);

}  // namespace tk::windows

#pragma once

#include <cstdint>
#include <vector>

namespace tk {

// The sixteen PC text colours.
enum Color : int {
    kBlack,
    kBlue,
    kGreen,
    kCyan,
    kRed,
    kMagenta,
    kBrown,
    kWhite,
    kGrey,
    kLightBlue,
    kLightGreen,
    kLightCyan,
    kLightRed,
    kLightMagenta,
    kYellow,
    kBrightWhite,
};

constexpr int kScreenColumns = 80;

// One character cell: a code page 437 byte and a PC attribute
// (background in the high nibble, foreground in the low one).
// What a cell is besides its glyph and colours, for terminals that cannot
// show the colours that tell it.
enum class CellRole : std::uint8_t {
    kPlain,
    // The letter that chooses a control or a menu item: underlined too where
    // the terminal's colours may not show its colour.
    kAccessKey,
    // An edge drawn light or dark for the three-dimensional look: without
    // colours it looks like what lies behind it.
    kRelief,
};

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    CellRole role = CellRole::kPlain;

    constexpr Cell() = default;
    constexpr Cell(std::uint8_t code, std::uint8_t attribute, CellRole as = CellRole::kPlain)
        : ch(code), attr(attribute), role(as) {}

    int Fore() const { return attr & 0x0F; }
    int Back() const { return attr >> 4; }
    friend bool operator==(const Cell&, const Cell&) = default;
};

constexpr std::uint8_t MakeAttr(int fore, int back) {
    return static_cast<std::uint8_t>(((back & 0x0F) << 4) | (fore & 0x0F));
}

struct Rect {
    int col = 0;
    int row = 0;
    int width = 0;
    int height = 0;

    bool Contains(int c, int r) const {
        return c >= col && c < col + width && r >= row && r < row + height;
    }
    Rect Intersect(const Rect& other) const;
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect Union(const Rect& other) const;
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where something `inner` cells long starts so that it stands in the middle
// of `outer` cells; never before the first.
constexpr int CentredStart(int outer, int inner) {
    return outer > inner ? (outer - inner) / 2 : 0;
}

// The 80 x R grid the toolkit draws into and a backend shows, with where the
// terminal cursor stands (on the focused control) and whether it shows (as a
// text box's caret).
class ScreenBuffer {
  public:
    explicit ScreenBuffer(int rows = 25, int columns = kScreenColumns);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    bool Inside(int col, int row) const {
        return col >= 0 && col < columns_ && row >= 0 && row < rows_;
    }

    Cell& At(int col, int row) { return cells_[Index(col, row)]; }
    const Cell& At(int col, int row) const { return cells_[Index(col, row)]; }
    // Writes a cell when it lies on the screen; does nothing otherwise.
    void Put(int col, int row, Cell cell) {
        if (Inside(col, row)) At(col, row) = cell;
    }
    void Fill(Cell cell);
    void Fill(const Rect& area, Cell cell);

    bool cursorVisible = false;
    int cursorCol = 0;
    int cursorRow = 0;
    // Where the user works, for a terminal too small to show the whole grid:
    // the active window, which must be seen whole, and that window with its
    // shadow and open menu or list, seen as far as they fit. Empty when no
    // window is shown.
    Rect activeArea;
    Rect wantedArea;

    friend bool operator==(const ScreenBuffer&, const ScreenBuffer&) = default;

  private:
    std::size_t Index(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(col);
    }

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
};

// The smallest rectangle holding every cell in which two frames of one size differ.
Rect ChangedArea(const ScreenBuffer& a, const ScreenBuffer& b);

}  // namespace tk

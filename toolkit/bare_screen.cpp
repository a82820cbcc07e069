#include "toolkit/bare_screen.h"

#include <algorithm>
#include <string>

#include "toolkit/error.h"

namespace tk {
namespace {

constexpr Cell kBlankCell{' ', MakeAttr(kWhite, kBlack)};

// Copies the cells both buffers have; the rest of `to` keeps what it holds.
void CopyCells(const ScreenBuffer& from, ScreenBuffer& to) {
    int rows = std::min(from.Rows(), to.Rows());
    int columns = std::min(from.Columns(), to.Columns());
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) to.At(col, row) = from.At(col, row);
}

void CheckColor(int color, const char* which) {
    if (color < 0 || color > 15)
        throw RuntimeError(std::string(which) + " colour " + std::to_string(color) +
                           " is outside 0-15");
}

}  // namespace

BareScreen::BareScreen(int rows) : rows_(rows), bare_(rows), picture_(rows) {}

void BareScreen::PaintDesktop(ScreenBuffer& screen, const ScreenAttributes& attrs) const {
    screen.cursorVisible = false;
    if (allHidden_) {
        screen.Fill(kBlankCell);
        CopyCells(bare_, screen);
        return;
    }
    int fillChar = attrs.Get(kAttrDesktopChar);
    if (fillChar == 0) {
        screen.Fill(kBlankCell);
        CopyCells(picture_, screen);
        return;
    }
    int fore = attrs.Get(kAttrDesktopFore);
    int back = attrs.Get(kAttrDesktopBack);
    screen.Fill(Cell{static_cast<std::uint8_t>(fillChar), MakeAttr(fore, back)});
}

void BareScreen::FillCharChanged(const ScreenAttributes& attrs) {
    int fillChar = attrs.Get(kAttrDesktopChar);
    if (fillChar == 0) KeepDesktopAsPicture(attrs);
    desktopChar_ = fillChar;
}

// What the desktop shows at this moment becomes its picture: while every
// window is hidden, the bare screen (a picture just drawn: a second one drawn
// while the first is the desktop replaces it); otherwise the fill character
// it shows, or the picture it keeps already. Never a picture drawn earlier
// and since covered by a fill character.
void BareScreen::KeepDesktopAsPicture(const ScreenAttributes& attrs) {
    if (allHidden_) {
        picture_ = bare_;
        return;
    }
    if (desktopChar_ == 0) return;
    picture_ = ScreenBuffer(rows_, kScreenColumns);
    picture_.Fill(Cell{static_cast<std::uint8_t>(desktopChar_),
                       MakeAttr(attrs.Get(kAttrDesktopFore), attrs.Get(kAttrDesktopBack))});
}

void BareScreen::HideAll(const ScreenAttributes& attrs) {
    // The bare screen starts as the desktop the windows stood on.
    ScreenBuffer desktop(rows_, kScreenColumns);
    PaintDesktop(desktop, attrs);
    bare_ = desktop;
    allHidden_ = true;
}

void BareScreen::Cls() {
    bare_.Fill(Cell{' ', MakeAttr(drawFore_, drawBack_)});
    drawRow_ = 0;
    drawCol_ = 0;
}

void BareScreen::SetColor(int fore, int back) {
    CheckColor(fore, "Foreground");
    CheckColor(back, "Background");
    drawFore_ = fore;
    drawBack_ = back;
}

void BareScreen::Locate(int row, int col) {
    if (row < 1 || row > rows_ || col < 1 || col > kScreenColumns)
        throw RuntimeError("Cursor position row " + std::to_string(row) + ", column " +
                           std::to_string(col) + " is outside the screen");
    drawRow_ = row - 1;
    drawCol_ = col - 1;
}

void BareScreen::Print(const Cp437Text& text, bool lineEnd) {
    int length = static_cast<int>(text.size());
    // Checked before anything is written, so a refused text leaves no half line.
    if (drawCol_ + length > kScreenColumns)
        throw RuntimeError("Printing " + std::to_string(length) + " characters at column " +
                           std::to_string(drawCol_ + 1) + " passes column 80");
    std::uint8_t attr = MakeAttr(drawFore_, drawBack_);
    for (unsigned char ch : text) bare_.At(drawCol_++, drawRow_) = Cell{ch, attr};
    if (lineEnd) {
        // No scrolling, ever: a line end on the last row stays on it.
        drawCol_ = 0;
        drawRow_ = std::min(drawRow_ + 1, rows_ - 1);
    }
}

}  // namespace tk

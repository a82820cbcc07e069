// The desktop and the whole-screen drawing calls on the bare screen.
//
// How the compose uses this: it paints the desktop first (PaintDesktop) and
// then the windows and overlays only while !AllHidden(). PaintDesktop itself
// shows the bare screen while every window is hidden, so the compose needs no
// other case.
#include <algorithm>
#include <string>

#include "toolkit/application.h"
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

// Makes `buffer` the screen's size, keeping what fits.
void FitToScreen(ScreenBuffer& buffer, int rows) {
    if (buffer.Rows() == rows && buffer.Columns() == kScreenColumns) return;
    ScreenBuffer resized(rows, kScreenColumns);
    resized.Fill(kBlankCell);
    CopyCells(buffer, resized);
    buffer = resized;
}

void CheckColor(int color, const char* which) {
    if (color < 0 || color > 15)
        throw RuntimeError(std::string(which) + " colour " + std::to_string(color) +
                           " is outside 0-15");
}

}  // namespace

void App::PaintDesktop(ScreenBuffer& screen) const {
    screen.cursorVisible = false;
    if (allHidden_) {
        screen.Fill(kBlankCell);
        CopyCells(bare_, screen);
        return;
    }
    int fillChar = attributes_.Get(kAttrDesktopChar);
    if (fillChar == 0) {
        screen.Fill(kBlankCell);
        CopyCells(picture_, screen);
        return;
    }
    int fore = attributes_.Get(kAttrDesktopFore);
    int back = attributes_.Get(kAttrDesktopBack);
    screen.Fill(Cell{static_cast<std::uint8_t>(fillChar), MakeAttr(fore, back)});
}

void App::OnAttributeChanged(int index) {
    if (index == kAttrDesktopChar) {
        int fillChar = attributes_.Get(kAttrDesktopChar);
        if (fillChar == 0) KeepDesktopAsPicture();
        desktopChar_ = fillChar;
    }
    Invalidate();
}

// What the desktop shows at this moment becomes its picture: while every
// window is hidden, the bare screen (a picture just drawn: a second one drawn
// while the first is the desktop replaces it); otherwise the fill character
// it shows, or the picture it keeps already. Never a picture drawn earlier
// and since covered by a fill character.
void App::KeepDesktopAsPicture() {
    if (allHidden_) {
        FitToScreen(bare_, ScreenHeight());
        picture_ = bare_;
        return;
    }
    if (desktopChar_ == 0) return;
    picture_ = ScreenBuffer(ScreenHeight(), kScreenColumns);
    picture_.Fill(
        Cell{static_cast<std::uint8_t>(desktopChar_),
             MakeAttr(attributes_.Get(kAttrDesktopFore), attributes_.Get(kAttrDesktopBack))});
}

void App::HideAll() {
    if (allHidden_) return;
    // The bare screen starts as the desktop the windows stood on.
    ScreenBuffer desktop(ScreenHeight(), kScreenColumns);
    PaintDesktop(desktop);
    bare_ = desktop;
    allHidden_ = true;
    Invalidate();
}

void App::ShowAll() {
    if (!allHidden_) return;
    allHidden_ = false;
    Invalidate();
}

void App::DoEvents() {
    // While every window is hidden the bare screen is being drawn: showing it
    // half done only makes the windows blink. It shows once they are back.
    if (allHidden_) return;
    dirty_ = false;  // this frame is the one the loop would have shown next
    backend_.Present(Compose());
}

void App::Cls() {
    FitToScreen(bare_, ScreenHeight());
    bare_.Fill(Cell{' ', MakeAttr(drawFore_, drawBack_)});
    drawRow_ = 0;
    drawCol_ = 0;
    Invalidate();
}

void App::SetColor(int fore, int back) {
    CheckColor(fore, "Foreground");
    CheckColor(back, "Background");
    drawFore_ = fore;
    drawBack_ = back;
}

void App::Locate(int row, int col) {
    if (row < 1 || row > ScreenHeight() || col < 1 || col > kScreenColumns)
        throw RuntimeError("Cursor position row " + std::to_string(row) + ", column " +
                           std::to_string(col) + " is outside the screen");
    drawRow_ = row - 1;
    drawCol_ = col - 1;
}

void App::Print(std::string_view cp437, bool lineEnd) {
    int length = static_cast<int>(cp437.size());
    // Checked before anything is written, so a refused text leaves no half line.
    if (drawCol_ + length > kScreenColumns)
        throw RuntimeError("Printing " + std::to_string(length) + " characters at column " +
                           std::to_string(drawCol_ + 1) + " passes column 80");
    FitToScreen(bare_, ScreenHeight());
    std::uint8_t attr = MakeAttr(drawFore_, drawBack_);
    for (unsigned char ch : cp437) bare_.At(drawCol_++, drawRow_) = Cell{ch, attr};
    if (lineEnd) {
        // No scrolling, ever: a line end on the last row stays on it.
        drawCol_ = 0;
        drawRow_ = std::min(drawRow_ + 1, ScreenHeight() - 1);
    }
    Invalidate();
}

}  // namespace tk

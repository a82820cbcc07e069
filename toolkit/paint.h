#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/attributes.h"
#include "toolkit/screen.h"

namespace tk {

class Form;

// Draws into the screen relative to an origin, clipped to a rectangle (a
// control's container), so no control can draw outside its window.
struct Painter {
    ScreenBuffer& screen;
    const ScreenAttributes& attrs;
    Rect clip;          // screen cells that may be written
    int originCol = 0;  // screen cell of (0, 0)
    int originRow = 0;

    Painter At(int col, int row) const;       // a painter whose origin moved by (col, row)
    Painter Clipped(const Rect& area) const;  // area relative to the origin

    void Put(int col, int row, std::uint8_t ch, int fore, int back,
             CellRole role = CellRole::kPlain) const;
    void Fill(int col, int row, int width, int height, std::uint8_t ch, int fore, int back,
              CellRole role = CellRole::kPlain) const;
    // Code page 437 bytes, cut at width cells when width >= 0.
    void Text(int col, int row, std::string_view text, int fore, int back, int width = -1) const;
    // A caption with its "&" access key: the letter in attribute 0's foreground
    // and marked as the access key, the whole caption in attribute 8's
    // foreground when disabled. Returns the cells used.
    int Caption(int col, int row, std::string_view caption, int fore, int back, bool enabled,
                int width = -1) const;
};

// The access key of a caption ("&Leader" -> 'L'), upper case, or 0.
char AccessKey(std::string_view caption);
// The caption as shown: "&" markers removed ("&&" shows one "&").
std::string ShownCaption(std::string_view caption);

// Puts the terminal cursor at a screen cell without showing it: where a
// screen reader or braille display should look.
void PlaceHiddenCursor(ScreenBuffer& screen, int col, int row);

// Darkens the cells of the window's shadow (right two columns and the row below),
// keeping their characters; the cells of `spared` keep their colours too.
void PaintShadow(ScreenBuffer& screen, const Rect& window, const Rect& spared = Rect{});
// The window with the cells its shadow darkens.
Rect ShadowedArea(const Rect& window);

}  // namespace tk

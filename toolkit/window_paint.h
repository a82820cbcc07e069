#pragma once

#include <vector>

#include "toolkit/attributes.h"
#include "toolkit/form.h"
#include "toolkit/paint.h"
#include "toolkit/screen.h"

namespace tk {

// A window with its frame, caption, menu bar, controls and shadow.
void PaintWindow(const Form& form, ScreenBuffer& screen, const ScreenAttributes& attrs,
                 bool active);

// Puts the terminal cursor on the focused control of the window, shown or
// not as the control says.
void PlaceCursor(const Form& form, ScreenBuffer& screen);

// The window's controls in drawing order: each frame before what it holds.
std::vector<Control*> PaintOrder(const Form& form);

// The screen cells a control may draw on: its container's client area within the window.
Rect ContainerClip(const Control& control);

// Line drawing characters of a box.
struct BoxChars {
    std::uint8_t topLeft, top, topRight, side, bottomLeft, bottom, bottomRight;
};
constexpr BoxChars kSingleBox{218, 196, 191, 179, 192, 196, 217};
constexpr BoxChars kDoubleBox{201, 205, 187, 186, 200, 205, 188};
// Double lines across, single lines down: the toolkit's own window frame.
constexpr BoxChars kMixedBox{213, 205, 184, 179, 212, 205, 190};

void PaintBox(const Painter& painter, int width, int height, const BoxChars& box, int fore,
              int back);

}  // namespace tk

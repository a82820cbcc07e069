#pragma once

#include <string_view>

#include "toolkit/attributes.h"
#include "toolkit/screen.h"

namespace tk {

// The mark in the last cell of a text cut short: "»".
constexpr std::uint8_t kCutMark = 0xAF;

// The status line: a text on the screen's last row, over the desktop and
// under every window, in the menu bar's colours. An empty text draws
// nothing, so the desktop's row shows as it is. A text longer than the row
// is cut with kCutMark in its last cell; it never wraps.
void PaintStatusLine(ScreenBuffer& screen, const ScreenAttributes& attrs, std::string_view cp437);

}  // namespace tk

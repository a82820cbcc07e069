/*
 * Paints one text across the screen's last row, padded with blanks or cut to fit.
 */
#include "toolkit/status_line.h"

#include <cstddef>

namespace tk {

void PaintStatusLine(ScreenBuffer& screen, const ScreenAttributes& attrs, std::string_view cp437) {
    if (cp437.empty() || screen.Rows() == 0) return;
    const std::uint8_t attr = MakeAttr(attrs.Get(kAttrMenuFore), attrs.Get(kAttrMenuBack));
    const int row = screen.Rows() - 1;
    // One blank before the text, as a menu bar's first title has.
    const std::size_t room = kScreenColumns - 1;
    // A text of 79 bytes fills columns 1 to 79; one of 80 shows its first 78, then the mark.
    const bool cut = cp437.size() > room;
    for (int col = 0; col < kScreenColumns; ++col) {
        // Wraps to the largest size_t in column 0, where col > 0 keeps it from being used.
        const std::size_t at = static_cast<std::size_t>(col) - 1;
        std::uint8_t ch = ' ';
        if (col > 0 && at < cp437.size()) ch = static_cast<std::uint8_t>(cp437[at]);
        if (cut && col == kScreenColumns - 1) ch = kCutMark;
        screen.At(col, row) = Cell(ch, attr);
    }
}

}  // namespace tk

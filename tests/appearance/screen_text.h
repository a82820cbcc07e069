#pragma once

// Reading the composed screen by the picture's coordinates: rows and columns from 1.

#include <string>
#include <string_view>

#include "toolkit/cp437.h"
#include "toolkit/screen.h"

namespace vexlan::testing {

inline const tk::Cell& CellAt(const tk::ScreenBuffer& screen, int row, int col) {
    return screen.At(col - 1, row - 1);
}

// `count` cells from (row, col) as UTF-8 glyphs.
inline std::string Glyphs(const tk::ScreenBuffer& screen, int row, int col, int count) {
    std::string text;
    for (int c = col; c < col + count; ++c)
        tk::AppendUtf8(text, tk::Cp437ToUnicode(CellAt(screen, row, c).ch));
    return text;
}

inline std::string Repeat(std::string_view text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

}  // namespace vexlan::testing

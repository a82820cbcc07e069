#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/utf8.h"

namespace tk {

// What a terminal is sent for each code page 437 byte, and what --list
// prints for one. Every entry is a printable glyph: no byte of a cell can
// reach the terminal as a control.
class GlyphTable {
  public:
    // The real glyphs as UTF-8.
    static const GlyphTable& Utf8();
    // Plain ASCII look-alikes (+ - | for lines, . : # for the shades) for terminals
    // whose locale is not UTF-8.
    static const GlyphTable& Ascii();
    // `base` with some codes shown as other characters; 0 keeps the code as in `base`.
    static std::shared_ptr<const GlyphTable> Replacing(const GlyphTable& base,
                                                       const std::array<char32_t, 256>& shownAs);

    std::string_view operator[](std::uint8_t code) const { return glyphs_[code].View(); }
    // Whether the glyph is a space: its foreground cannot be seen.
    bool Blank(std::uint8_t code) const { return glyphs_[code].View() == " "; }

  private:
    constexpr GlyphTable() = default;
    // Made by the compiler: nothing of the two tables is built at start.
    static constexpr GlyphTable MakeUtf8();
    static constexpr GlyphTable MakeAscii();
    std::array<Utf8Bytes, 256> glyphs_{};
};

}  // namespace tk

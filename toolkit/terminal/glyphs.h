#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tk::terminal {

// What the terminal is sent for each code page 437 byte. Every entry is a
// printable glyph: no byte of a cell can reach the terminal as a control.
class GlyphTable {
  public:
    // The real glyphs as UTF-8.
    static const GlyphTable& Utf8();
    // Plain ASCII look-alikes (+ - | for lines, . : # for the shades) for terminals
    // whose locale is not UTF-8.
    static const GlyphTable& Ascii();

    std::string_view operator[](std::uint8_t code) const { return glyphs_[code]; }

  private:
    GlyphTable() = default;
    std::array<std::string, 256> glyphs_;
};

}  // namespace tk::terminal

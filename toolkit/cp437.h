#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/utf8.h"

namespace tk {

// The pictures of 0-31 and the glyphs of 128-255, in code order.
namespace cp437_glyphs {
inline constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

inline constexpr std::array<char32_t, 128> kHighGlyphs = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U' ',
};
}  // namespace cp437_glyphs

// The glyph a code page 437 byte shows on screen. 0 and 255 show as a blank;
// 1-31 and 127 are their pictures (smiling face, heart, house, ...).
constexpr char32_t Cp437ToUnicode(std::uint8_t code) {
    if (code < 32) return cp437_glyphs::kLowGlyphs[code];
    if (code == 127) return U'\u2302';
    if (code < 128) return static_cast<char32_t>(code);
    return cp437_glyphs::kHighGlyphs[code - 128];
}

// The code page 437 byte that shows this character, or -1 when none does.
int UnicodeToCp437(char32_t ch);

// A UTF-8 text (a caption in a source file) as code page 437 bytes;
// characters without a code page 437 form, and bytes that are no UTF-8
// character, become '?'.
std::string Cp437FromUtf8(std::string_view utf8);

// Code page 437 bytes as UTF-8, through the glyph table.
std::string Utf8FromCp437(std::string_view cp437);

// Text as the screen holds it: code page 437 bytes, each shown as its glyph,
// so no byte (of a file, say) can reach the terminal as a control sequence.
// Controls, windows and the bare screen take and give back this type. It is
// made from bytes or from UTF-8 by name, so a text's encoding is never a guess.
class Cp437Text {
  public:
    using const_iterator = std::string::const_iterator;

    Cp437Text() = default;
    // Bytes that are code page 437 already: read from a file, typed, or
    // written as escapes ("\xDA\xBF").
    explicit Cp437Text(std::string bytes) : bytes_(std::move(bytes)) {}
    // A UTF-8 text (a caption in a source file), through Cp437FromUtf8.
    static Cp437Text FromUtf8(std::string_view utf8) { return Cp437Text(Cp437FromUtf8(utf8)); }

    const std::string& Bytes() const { return bytes_; }
    // As UTF-8, through the glyph table (for what takes UTF-8: a message box, a message).
    std::string Utf8() const { return Utf8FromCp437(bytes_); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const_iterator begin() const { return bytes_.begin(); }
    const_iterator end() const { return bytes_.end(); }

    friend bool operator==(const Cp437Text&, const Cp437Text&) = default;
    // Compares the bytes (the digits of a number, "-" for a separator).
    friend bool operator==(const Cp437Text& text, std::string_view bytes) {
        return text.bytes_ == bytes;
    }

  private:
    std::string bytes_;
};

}  // namespace tk

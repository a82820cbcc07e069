#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/utf8.h"

namespace tk {

// The glyph a code page 437 byte shows on screen. 0 and 255 show as a blank;
// 1-31 and 127 are their pictures (smiling face, heart, house, ...).
char32_t Cp437ToUnicode(std::uint8_t code);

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

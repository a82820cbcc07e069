#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace tk

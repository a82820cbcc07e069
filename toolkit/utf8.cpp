/*
 * Decodes by taking the length and top bits from the lead byte, then six more bits from each
 * continuation byte; the range is checked once the value is whole.
 */
#include "toolkit/utf8.h"

namespace tk {

Utf8Char DecodeUtf8(std::string_view bytes) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return {Utf8Char::kValid, lead, 1};

    std::size_t length;
    char32_t ch;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        ch = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        ch = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        ch = lead & 0x07;
    } else {
        return {Utf8Char::kInvalid, 0, 1};  // a continuation byte, or no lead byte at all
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return {Utf8Char::kIncomplete, 0, i};
        unsigned char next = byte(i);
        // The offending byte is left out of the length, so it is decoded afresh: E2 41 passes over
        // E2 and the next call reads 'A'.
        if ((next & 0xC0) != 0x80) return {Utf8Char::kInvalid, 0, i};
        ch = (ch << 6) | (next & 0x3F);
    }
    // Indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ch < kShortest[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return {Utf8Char::kInvalid, 0, length};
    return {Utf8Char::kValid, ch, length};
}

void AppendUtf8(std::string& out, char32_t ch) {
    out += EncodeUtf8(ch).View();
}

}  // namespace tk

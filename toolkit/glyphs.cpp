#include "toolkit/glyphs.h"

#include "toolkit/cp437.h"

namespace tk {
namespace {

// Look-alikes for 0-31 (the pictures), then 127, then 128-255.
constexpr std::string_view kAsciiLow = " oo*****#o#oo***><|!PS_|^v><L-^v";
constexpr char kAsciiHouse = '^';
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAA"   // 128 accented letters
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--%%!<>"   // 160
    ".:#|++++++|+++++"   // 176 the three shades, light to dark; single and double lines
    "++++-++++++++=++"   // 192 (a double line is "=", so a focused frame shows)
    "+++++++++++#####"   // 208 corners, then the block elements
    "aBGpSsutFOOd8fen"   // 224 Greek and mathematics
    "=+><||/~o..vn2* ";  // 240 (the square is no shade: a scroll thumb, a dot)

}  // namespace

constexpr GlyphTable GlyphTable::MakeUtf8() {
    GlyphTable built;
    for (std::size_t code = 0; code < 256; ++code)
        built.glyphs_[code] = EncodeUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    return built;
}

constexpr GlyphTable GlyphTable::MakeAscii() {
    static_assert(kAsciiLow.size() == 32 && kAsciiHigh.size() == 128);
    GlyphTable built;
    for (std::size_t code = 0; code < 256; ++code) {
        char glyph;
        if (code < 32)
            glyph = kAsciiLow[code];
        else if (code == 127)
            glyph = kAsciiHouse;
        else if (code < 128)
            glyph = static_cast<char>(code);
        else
            glyph = kAsciiHigh[code - 128];
        built.glyphs_[code] = EncodeUtf8(static_cast<unsigned char>(glyph));
    }
    return built;
}

const GlyphTable& GlyphTable::Utf8() {
    static constexpr GlyphTable kTable = MakeUtf8();
    return kTable;
}

const GlyphTable& GlyphTable::Ascii() {
    static constexpr GlyphTable kTable = MakeAscii();
    return kTable;
}

std::shared_ptr<const GlyphTable> GlyphTable::Replacing(const GlyphTable& base,
                                                        const std::array<char32_t, 256>& shownAs) {
    std::shared_ptr<GlyphTable> built(new GlyphTable(base));
    for (std::size_t code = 0; code < shownAs.size(); ++code) {
        if (shownAs[code] != 0) built->glyphs_[code] = EncodeUtf8(shownAs[code]);
    }
    return built;
}

}  // namespace tk

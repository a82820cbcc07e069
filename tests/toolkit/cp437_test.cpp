// The code page 437 table against references of its own: glibc's CP437
// converter for the printable characters, and the well-known pictures of the
// control codes, which converters leave as controls. Then the way back.

#include "toolkit/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

namespace tk {
namespace {

// What glibc's converter makes of one code page 437 byte, as a code point.
char32_t IconvGlyph(iconv_t converter, std::uint8_t code) {
    char in[1] = {static_cast<char>(code)};
    char32_t out = 0;
    char* from = in;
    std::size_t left = 1;
    char* to = reinterpret_cast<char*>(&out);
    std::size_t room = sizeof out;
    if (iconv(converter, &from, &left, &to, &room) == static_cast<std::size_t>(-1)) return 0;
    return out;
}

TEST(Cp437, PrintableBytesShowWhatGlibcsConverterMakesOfThem) {
    iconv_t converter = iconv_open("UTF-32LE", "CP437");
    ASSERT_NE(reinterpret_cast<std::intptr_t>(converter), -1)
        << "glibc has no CP437 converter here";
    for (int code = 32; code < 255; ++code) {
        if (code == 127) continue;
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(Cp437ToUnicode(byte), IconvGlyph(converter, byte)) << "byte " << code;
    }
    iconv_close(converter);
}

TEST(Cp437, ControlCodesShowTheirPicturesAndTheEndsABlank) {
    // 1-31, then 127.
    const char32_t pictures[] = {0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8,
                                 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA,
                                 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191,
                                 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x2302};
    for (int code = 1; code < 32; ++code)
        EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(code)), pictures[code - 1])
            << "byte " << code;
    EXPECT_EQ(Cp437ToUnicode(127), pictures[31]);
    EXPECT_EQ(Cp437ToUnicode(0), U' ');
    EXPECT_EQ(Cp437ToUnicode(255), U' ');
}

TEST(Cp437, EveryByteButTheBlankEndsComesBackFromItsGlyph) {
    std::string bytes;
    for (int code = 1; code < 255; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(byte)), code) << "byte " << code;
        bytes += static_cast<char>(byte);
    }
    EXPECT_EQ(Cp437FromUtf8(Utf8FromCp437(bytes)), bytes);
    // A character code page 437 cannot show becomes '?'.
    EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);
    EXPECT_EQ(Cp437FromUtf8("a\u20ACb"), "a?b");
}

// Bytes stay bytes, even those whose glyph is a blank; UTF-8 is converted
// only when asked for by name.
TEST(Cp437, TextKeepsItsBytesAndConvertsOnlyByName) {
    const std::string bytes("\0\xDA\xFF&", 4);
    Cp437Text text(bytes);
    EXPECT_EQ(text.Bytes(), bytes);
    EXPECT_EQ(text.Utf8(), " \u250C &");
    EXPECT_NE(Cp437Text::FromUtf8(text.Utf8()), text);  // the blanks come back as 32
    EXPECT_EQ(Cp437Text::FromUtf8("\u250C\u00E9"), "\xDA\x82");
}

}  // namespace
}  // namespace tk

// The one UTF-8 decoder (the terminal's input and the code page 437
// conversion both read through it) and the encoder beside it.
#include "toolkit/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "toolkit/cp437.h"

namespace tk {
namespace {

TEST(Utf8, EveryCharacterReadsBackAsWritten) {
    for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
        if (ch == 0xD800) ch = 0xE000;  // surrogates are no characters
        std::string bytes;
        AppendUtf8(bytes, ch);
        Utf8Char read = DecodeUtf8(bytes);
        ASSERT_EQ(read.status, Utf8Char::kValid) << std::hex << static_cast<unsigned long>(ch);
        ASSERT_EQ(static_cast<unsigned long>(read.ch), static_cast<unsigned long>(ch));
        ASSERT_EQ(read.length, bytes.size());
    }
}

TEST(Utf8, OverlongFormsSurrogatesAndBrokenSequencesAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        Utf8Char::Status status;
        std::size_t length;
    };
    const Case cases[] = {
        {"overlong slash", "\xC0\xAF", Utf8Char::kInvalid, 2},
        {"overlong nul", "\xC0\x80", Utf8Char::kInvalid, 2},
        {"overlong three bytes", "\xE0\x80\xAF", Utf8Char::kInvalid, 3},
        {"overlong four bytes", "\xF0\x80\x80\xAF", Utf8Char::kInvalid, 4},
        {"first surrogate", "\xED\xA0\x80", Utf8Char::kInvalid, 3},
        {"last surrogate", "\xED\xBF\xBF", Utf8Char::kInvalid, 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", Utf8Char::kInvalid, 4},
        {"lead F5", "\xF5\x80\x80\x80", Utf8Char::kInvalid, 4},
        {"lone continuation", "\x80", Utf8Char::kInvalid, 1},
        {"no lead at all", "\xFF", Utf8Char::kInvalid, 1},
        {"cut by another character", "\xE2\x82(", Utf8Char::kInvalid, 2},
        {"cut at the end", "\xE2\x82", Utf8Char::kIncomplete, 2},
        {"just a lead", "\xF0", Utf8Char::kIncomplete, 1},
    };
    for (const Case& c : cases) {
        Utf8Char read = DecodeUtf8(c.bytes);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.length, c.length) << c.name;
    }
}

TEST(Utf8, CaptionsBecomeCodePage437WithAQuestionMarkForEachBadSequence) {
    struct Case {
        std::string utf8;
        std::string cp437;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9", "Caf\x82"},
        {"\xE2\x95\x94\xE2\x95\x90", "\xC9\xCD"},  // double-line frame pieces
        {"\xCE\xB2", "\xE1"},                      // beta for sharp s
        {"\xE2\x82\xAC", "?"},                     // the euro sign has no place in it
        {"a\xC0\xAF"
         "b",
         "a?b"},            // not a slash in disguise
        {"\xC0\x80", "?"},  // nor a NUL
        {"\xED\xA0\x80!", "?!"},
        {"\xE2\x82(", "?("},
        {"end\xE2\x82", "end?"},
        {"\x80\x80", "??"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
}  // namespace tk

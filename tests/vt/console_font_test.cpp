#include "toolkit/vt/console_font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "toolkit/cp437.h"

namespace tk::terminal {
namespace {

// A font of `glyphs` positions, each with a bitmap of its own, showing every
// code page 437 glyph at the position of its code, as the kernel's own font does.
ConsoleFont Cp437Font(int glyphs = 256) {
    ConsoleFont font;
    font.glyphCount = glyphs;
    for (int i = 0; i < glyphs; ++i) font.glyphs.emplace_back(16, static_cast<char>(i % 251 + 1));
    for (int code = 1; code < 256; ++code)
        font.positions[Cp437ToUnicode(static_cast<std::uint8_t>(code))] = code;
    font.positions[U' '] = ' ';
    return font;
}

// What Debian's Lat15 and Uni2 fonts do: the double lines and the triangles are
// mapped to the single lines' and the arrows' glyphs, the dark shade is missing.
ConsoleFont LikeLat15(int glyphs = 256) {
    ConsoleFont font = Cp437Font(glyphs);
    font.positions[U'═'] = font.positions[U'─'];
    font.positions[U'║'] = font.positions[U'│'];
    font.positions[U'╔'] = font.positions[U'┌'];
    font.positions[U'╒'] = font.positions[U'┌'];
    font.positions[U'▼'] = font.positions[U'↓'];
    font.positions.erase(U'▓');
    font.positions.erase(U'╬');
    return font;
}

std::string Shown(const ConsoleLook& look, char32_t ch) {
    return std::string((*look.Glyphs())[static_cast<std::uint8_t>(UnicodeToCp437(ch))]);
}

Cell At(char32_t ch, int fore, int back) {
    return Cell{static_cast<std::uint8_t>(UnicodeToCp437(ch)), MakeAttr(fore, back)};
}

TEST(ConsoleFont, AFontWithEveryGlyphChangesNothing) {
    ConsoleLook look(Cp437Font());
    EXPECT_FALSE(look.DoubleLinesByColour());
    EXPECT_FALSE(look.EightBackgrounds());
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ((*look.Glyphs())[static_cast<std::uint8_t>(code)],
                  GlyphTable::Utf8()[static_cast<std::uint8_t>(code)])
            << code;
    for (Cell cell : {At(U'╔', kBlack, kWhite), At(U'A', kBrightWhite, kGrey)})
        EXPECT_EQ(look.Adapt(cell), cell);
}

TEST(ConsoleFont, WhatTheFontCannotTellApartGetsAFallbackThatKeepsItsMeaning) {
    ConsoleLook look(LikeLat15());
    // The drop-down's triangle stays unlike the scroll bar's arrow.
    EXPECT_EQ(Shown(look, U'▼'), "v");
    EXPECT_EQ(Shown(look, U'↓'), "↓");
    EXPECT_EQ(Shown(look, U'▓'), "#");
    // A missing double piece is sent as the single one the kernel would not draw otherwise.
    EXPECT_EQ(Shown(look, U'╬'), "┼");
    EXPECT_EQ(Shown(look, U'═'), "═");

    // A look-alike the font shows unlike the arrow wins over the plain letter.
    ConsoleFont withSmallTriangle = LikeLat15();
    withSmallTriangle.positions[U'▾'] = 1;
    EXPECT_EQ(Shown(ConsoleLook(withSmallTriangle), U'▼'), "▾");
    withSmallTriangle.positions[U'▾'] = withSmallTriangle.positions[U'↓'];
    EXPECT_EQ(Shown(ConsoleLook(withSmallTriangle), U'▼'), "v");
}

TEST(ConsoleFont, DoubleFramesDrawnAsSingleOnesStandOutInABrighterColour) {
    ConsoleLook look(LikeLat15());
    ASSERT_TRUE(look.DoubleLinesByColour());
    EXPECT_FALSE(look.EightBackgrounds());
    struct Case {
        Cell cell;
        Cell shown;
    };
    const Case cases[] = {
        // The focused list's and the active window's frames: black lines turn bright white.
        {At(U'╔', kBlack, kWhite), At(U'╔', kBrightWhite, kWhite)},
        {At(U'═', kBlack, kWhite), At(U'═', kBrightWhite, kWhite)},
        {At(U'╒', kBlue, kBlack), At(U'╒', kLightBlue, kBlack)},
        // Already bright: an inactive window's grey frame stays unlike the active one.
        {At(U'═', kGrey, kWhite), At(U'═', kGrey, kWhite)},
        {At(U'║', kYellow, kBlue), At(U'║', kYellow, kBlue)},
        // Where the brighter colour is the background, what stands out from it.
        {At(U'═', kWhite, kBrightWhite), At(U'═', kBlack, kBrightWhite)},
        // Single lines and text keep their colours.
        {At(U'┌', kBlack, kWhite), At(U'┌', kBlack, kWhite)},
        {At(U'A', kBlack, kWhite), At(U'A', kBlack, kWhite)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(look.Adapt(c.cell), c.shown) << int(c.cell.ch) << " " << int(c.cell.attr);
}

TEST(ConsoleFont, EightBackgroundsOfA512GlyphFontKeepWhatBrightOnesTell) {
    ConsoleLook look(LikeLat15(512));
    ASSERT_TRUE(look.EightBackgrounds());
    struct Case {
        Cell cell;
        Cell shown;
    };
    const Case cases[] = {
        // A blank cell is a full block of the colour: exact, so the palette keeps 16 colours.
        {At(U' ', kBlack, kLightBlue), At(U'█', kLightBlue, kBlack)},
        {At(U' ', kBrightWhite, kGrey), At(U'█', kGrey, kBlack)},
        // Dark text on a bright background: the bright colour goes to the glyph.
        {At(U'S', kBlack, kLightCyan), At(U'S', kLightCyan, kBlack)},
        {At(U'┌', kBlue, kYellow), At(U'┌', kYellow, kBlue)},
        // A shade turns round with its colours where the font has the other one.
        {At(U'▓', kBlack, kLightRed), At(U'░', kLightRed, kBlack)},
        {At(U'▒', kBlue, kLightGreen), At(U'▒', kLightGreen, kBlue)},
        // ... and keeps its look on the dark twin where it has not.
        {At(U'░', kBlack, kLightRed), At(U'░', kBlack, kRed)},
        // Bright text on a bright background: the dark twin, but grey becomes light
        // grey, so an unfocused list's selection is not the focused one's white on black.
        {At(U'C', kBrightWhite, kGrey), At(U'C', kBrightWhite, kWhite)},
        {At(U'C', kYellow, kLightBlue), At(U'C', kYellow, kBlue)},
        {At(U'C', kLightBlue, kLightBlue), At(U'C', kLightBlue, kBlue)},
        {At(U'C', kBrightWhite, kBrightWhite), At(U'C', kBrightWhite, kWhite)},
        // Dark backgrounds stay.
        {At(U'C', kBrightWhite, kBlack), At(U'C', kBrightWhite, kBlack)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(look.Adapt(c.cell), c.shown) << int(c.cell.ch) << " " << int(c.cell.attr);

    // The sixteen palette cells, blank on their colour, stay sixteen colours.
    std::set<int> colours;
    for (int color = 0; color < 16; ++color) {
        Cell shown = look.Adapt(At(U' ', kBlack, color));
        ASSERT_LE(shown.Back(), kWhite) << color;
        colours.insert(shown.ch == UnicodeToCp437(U'█') ? shown.Fore() : shown.Back());
    }
    EXPECT_EQ(colours.size(), 16U);
}

}  // namespace
}  // namespace tk::terminal

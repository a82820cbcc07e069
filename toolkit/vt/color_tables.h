#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tk::terminal {

// What a terminal shows of colour. The PC's sixteen colours are sent as:
enum class ColorMode {
    kSixteen,     // SGR 30-37/90-97 and 40-47/100-107: the terminal's own palette
    kIndexed256,  // the nearest entries of the 256-colour cube and grey ramp
    kTrueColor,   // the PC's own RGB values
    kMonochrome,  // no colours: reverse video, bold and underline carry the distinctions
};

// Which of the sixteen colours a terminal shows as themselves where the
// sixteen are sent: one whose entry has eight shows the bright half as the dark.
struct Palette {
    bool brightFore = true;
    bool brightBack = true;
    friend bool operator==(const Palette&, const Palette&) = default;
};

// The colour an access key of colour `fore` on `back` is drawn in: its own,
// unless the palette shows it as the background; then the nearest one (by the
// PC's values) that the palette shows apart from the background.
int ReadableFore(int fore, int back, Palette palette);

// The 256-colour palette entry nearest to a PC colour, and its RGB value (0xRRGGBB).
int Nearest256(int pcColor);
std::uint32_t PcRgb(int pcColor);

// For each PC colour, the SGR parameters that make it the foreground and the background.
struct ColorTable {
    std::array<std::string_view, 16> fore;
    std::array<std::string_view, 16> back;
};

// The table of a colour mode that sends colours (every one but monochrome).
const ColorTable& ColorTableFor(ColorMode mode);

// What a monochrome terminal shows of a PC attribute: a combination of these.
constexpr int kLookReverse = 1;
constexpr int kLookBold = 2;
constexpr int kLookUnderline = 4;
// A relief edge (the three-dimensional look's light and dark lines) looks
// like what lies behind it, so the two edges of a box look alike.
int MonochromeLook(int attr, bool relief = false);

}  // namespace tk::terminal

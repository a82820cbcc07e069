#include <gtest/gtest.h>

#include <map>
#include <string>

#include "terminal/emulator.h"
#include "terminal/writer_checks.h"
#include "toolkit/vt/color_tables.h"
#include "toolkit/vt/frame_writer.h"
#include "toolkit/vt/traits.h"

namespace tk::terminal {
namespace {

using testing::AnsiIndex;
using testing::Emulator;

constexpr Palette kSixteenColors{true, true};
constexpr Palette kEightColors{false, false};
constexpr Palette kEightBackgrounds{true, false};

// An access key keeps its colour unless the palette shows it as its
// background; then it takes the nearest colour the palette shows apart.
TEST(AccessKeyColour, TheLetterTakesTheNearestColourThatDiffersFromItsBackground) {
    struct Case {
        int fore;
        int back;
        Palette palette;
        int drawn;
    };
    const Case cases[] = {
        // The default keys on the windows and menus: bright white on light grey.
        {kBrightWhite, kWhite, kSixteenColors, kBrightWhite},
        {kBrightWhite, kWhite, kEightColors, kCyan},
        {kBrightWhite, kWhite, kEightBackgrounds, kBrightWhite},
        // Yellow on brown: white is nearest; light grey text on bright white.
        {kYellow, kBrown, kEightColors, kWhite},
        {kWhite, kBrightWhite, kEightBackgrounds, kGrey},
        {kWhite, kBrightWhite, kEightColors, kCyan},
        // Apart already, though not the colour asked for: kept.
        {kGrey, kWhite, kEightColors, kGrey},
        {kBrightWhite, kBrightWhite, kEightBackgrounds, kBrightWhite},
        {kLightBlue, kBlack, kEightColors, kLightBlue},
        // A bright colour over its own dark one, black on grey.
        {kLightBlue, kBlue, kEightColors, kCyan},
        {kBlack, kGrey, kEightColors, kBlue},
        {kBlack, kBlack, kSixteenColors, kGrey},
    };
    for (const Case& c : cases) {
        int drawn = ReadableFore(c.fore, c.back, c.palette);
        EXPECT_EQ(drawn, c.drawn) << c.fore << " on " << c.back << " fore bright "
                                  << c.palette.brightFore << " back bright "
                                  << c.palette.brightBack;
    }
}

// Through the terminal's kind, the writer and a terminal emulator: the menu
// bar's "File" with its key in the default colours, as each terminal gets it.
TEST(AccessKeyColour, EveryColourModeShowsTheKeyApartFromItsBackground) {
    using Variables = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Variables env;
        int terminfoColors;
        bool virtualConsole;
        int keyIndex;  // the palette index the key's letter shows in
        bool bold;
    };
    const int cube = Nearest256(kBrightWhite);
    const Case cases[] = {
        {"GNU screen", {{"TERM", "screen"}, {"STY", "1.pts-0"}}, 8, false, AnsiIndex(kCyan), false},
        {"TERM=linux in tmux",
         {{"TERM", "linux"}, {"TMUX", "/tmp/x,1,0"}},
         8,
         false,
         AnsiIndex(kCyan),
         false},
        {"tmux in a terminal of eight",
         {{"TERM", "screen"}, {"TMUX", "/tmp/x,1,0"}},
         8,
         false,
         AnsiIndex(kCyan),
         false},
        // An emulator that calls itself xterm shows sixteen, whatever its entry says.
        {"TERM=xterm over ssh", {{"TERM", "xterm"}}, 8, false, AnsiIndex(kBrightWhite), false},
        {"eight asked for",
         {{"TERM", "xterm-256color"}, {"VEXLAN_COLORS", "8"}},
         256,
         false,
         AnsiIndex(kCyan),
         false},
        {"sixteen asked for",
         {{"TERM", "screen"}, {"STY", "1.pts-0"}, {"VEXLAN_COLORS", "16"}},
         8,
         false,
         AnsiIndex(kBrightWhite),
         false},
        {"xterm", {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}}, 8, false, cube, false},
        {"a sixteen-colour entry", {{"TERM", "rxvt"}}, 16, false, AnsiIndex(kBrightWhite), false},
        {"the console", {{"TERM", "linux"}}, 8, true, AnsiIndex(kWhite), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Environment env = [&c](const char* name) -> const char* {
            auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        };
        TerminalTraits traits =
            DetectTraits(env, nullptr, "VEXLAN_COLORS",
                         TerminfoEntry{c.terminfoColors, false, false}, c.virtualConsole);
        ScreenBuffer frame(25);
        frame.Fill(Cell{' ', MakeAttr(kBlack, kWhite)});
        const std::string caption = "File";
        for (std::size_t i = 0; i < caption.size(); ++i)
            frame.At(static_cast<int>(i), 0) =
                Cell{static_cast<std::uint8_t>(caption[i]),
                     MakeAttr(i == 0 ? kBrightWhite : kBlack, kWhite),
                     i == 0 ? CellRole::kAccessKey : CellRole::kPlain};
        FrameWriter writer(traits);
        Placement where = PlaceGrid(80, 25, 25);
        Emulator terminal(25, 80);
        terminal.Feed(writer.Render(frame, where));
        Emulator::Shown key = terminal.At(0, 0);
        EXPECT_EQ(key.glyph, U'F');
        EXPECT_EQ(key.fore, c.keyIndex);
        EXPECT_EQ(key.bold, c.bold);
        EXPECT_EQ(key.underline, traits.underlineAccessKeys);
        EXPECT_TRUE(key.underline || c.virtualConsole || c.keyIndex == cube)
            << "the key is told apart by its underline where its colour may not show";
        EXPECT_EQ(terminal.At(1, 0).back, key.back) << "the key stands on its caption's background";
    }
}

}  // namespace
}  // namespace tk::terminal

#include "toolkit/vt/frame_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "support/temp_dir.h"
#include "terminal/emulator.h"
#include "terminal/pty.h"
#include "terminal/writer_checks.h"
#include "toolkit/cp437.h"

namespace tk::terminal {
namespace {

using testing::AnsiIndex;
using testing::Emulator;
using testing::ExpectShows;
using testing::HasCsi;
using testing::Sampler;
using namespace std::chrono_literals;

// A space shows no foreground: the writer need not send one for it.
bool Blank(const Cell& cell) {
    return Cp437ToUnicode(cell.ch) == U' ';
}

// The SGR sequences among the bytes.
std::size_t SgrCount(const std::string& bytes) {
    std::size_t sgr = 0;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end != std::string::npos && bytes[end] == 'm') ++sgr;
    }
    return sgr;
}

Rect ShadowRect(const Rect& window) {
    return Rect{window.col, window.row, window.width + 2, window.height + 1};
}

TEST(FrameWriter, FullFrameShowsEveryGlyphAndColour) {
    for (int rows : {25, 43, 50}) {
        ScreenBuffer frame = Sampler(rows);
        Placement where = PlaceGrid(80, rows, rows);
        FrameWriter writer;
        Emulator terminal(rows, 80);
        terminal.Feed(writer.Render(frame, where));
        ExpectShows(terminal, frame, where, std::to_string(rows) + " rows");
    }
}

TEST(FrameWriter, GridIsCentredWithBlankMargins) {
    ScreenBuffer frame = Sampler(25);
    Placement where = PlaceGrid(101, 30, 25);
    ASSERT_EQ(where.originCol, 10);
    ASSERT_EQ(where.originRow, 2);
    Emulator terminal(30, 101);
    terminal.Feed("\x1b[44mgarbage everywhere\x1b[2J");
    FrameWriter writer;
    terminal.Feed(writer.Render(frame, where));
    ExpectShows(terminal, frame, where, "centred");
    for (auto [col, row] : {std::pair{0, 0}, {9, 10}, {90, 10}, {100, 29}, {50, 1}, {50, 27}}) {
        Emulator::Shown margin = terminal.At(col, row);
        EXPECT_EQ(margin.glyph, U' ') << col << "," << row;
        EXPECT_EQ(margin.back, -1) << col << "," << row;
    }
}

TEST(FrameWriter, SecondFrameSendsOnlyTheChangedCells) {
    ScreenBuffer first = Sampler(25);
    Placement where = PlaceGrid(80, 25, 25);
    FrameWriter writer;
    Emulator terminal(25, 80);
    std::string full = writer.Render(first, where);
    terminal.Feed(full);

    ScreenBuffer second = first;
    second.At(3, 2) = Cell{'X', MakeAttr(kYellow, kBlue)};
    second.At(40, 12) = Cell{0xB0, MakeAttr(kWhite, kRed)};
    second.At(79, 24) = Cell{'Z', MakeAttr(kBlack, kCyan)};
    std::string change = writer.Render(second, where);
    terminal.Feed(change);
    ExpectShows(terminal, second, where, "after the change");
    // A cursor move, an SGR and a glyph each: far below a redraw.
    EXPECT_LT(change.size(), 3u * 25u) << "sent " << change.size() << " bytes for 3 cells";
    EXPECT_GT(full.size(), 4000u);

    EXPECT_EQ(writer.Render(second, where), "") << "an unchanged frame sends nothing";
}

TEST(FrameWriter, WithSynchronizedOutputEachFrameStandsBetweenTheMarks) {
    ScreenBuffer first = Sampler(25);
    Placement where = PlaceGrid(80, 25, 25);
    FrameWriter plain;
    FrameWriter synchronized;
    synchronized.SetSynchronized(true);
    ScreenBuffer second = first;
    second.At(3, 2) = Cell{'X', MakeAttr(kYellow, kBlue)};
    for (const ScreenBuffer* frame : {&first, &second}) {
        std::string bytes = plain.Render(*frame, where);
        EXPECT_EQ(bytes.find("\x1b[?2026"), std::string::npos);
        EXPECT_EQ(synchronized.Render(*frame, where), "\x1b[?2026h" + bytes + "\x1b[?2026l");
    }
    EXPECT_EQ(synchronized.Render(second, where), "") << "nothing to show, no marks";
}

// A modal window opening changes what the active window needs, not what the
// terminal shows of the grid: only the changed cells go out. A view that
// really moves is sent whole.
TEST(FrameWriter, OnlyAMovedViewSendsTheWholeFrame) {
    const Rect mainWindow{8, 1, 63, 22};
    const Rect panel{2, 0, 76, 25};
    ScreenBuffer first = Sampler(25);
    ScreenBuffer second = first;
    second.Fill(Rect{30, 10, 20, 1}, Cell{'=', MakeAttr(kYellow, kBlue)});
    struct Case {
        int columns;
        int rows;
        bool whole;
    };
    for (auto [columns, rows, whole] : {Case{80, 25, false}, {100, 30, false}, {70, 25, true}}) {
        std::string context = std::to_string(columns) + " x " + std::to_string(rows);
        Placement before =
            PlaceView(columns, rows, 25, mainWindow, ShadowRect(mainWindow), Placement{});
        Placement after = PlaceView(columns, rows, 25, panel, panel, before);
        ASSERT_EQ(before.ShowsSameAs(after), !whole) << context;
        FrameWriter writer;
        Emulator terminal(rows, columns);
        terminal.Feed(writer.Render(first, before));
        std::string change = writer.Render(second, after);
        EXPECT_EQ(change.find("\x1b[2J") != std::string::npos, whole) << context;
        if (!whole) {
            EXPECT_LT(change.size(), 60u) << context;
        }
        terminal.Feed(change);
        ExpectShows(terminal, second, after, context);
    }
}

TEST(FrameWriter, AttributeIsSentOnlyWhereItChanges) {
    ScreenBuffer frame(25);
    frame.Fill(Cell{0xB1, MakeAttr(kLightCyan, kBlue)});
    frame.Fill(Rect{10, 5, 30, 10}, Cell{' ', MakeAttr(kBlack, kWhite)});
    FrameWriter writer;
    std::string bytes = writer.Render(frame, PlaceGrid(80, 25, 25));
    // The reset before clearing, the first colour, then into and out of the box on its ten rows.
    EXPECT_EQ(SgrCount(bytes), 2u + 2u * 10u);
}

// A blank shows its background only: no colour is switched for a foreground
// nobody sees, and a change of that foreground alone sends nothing.
TEST(FrameWriter, BlanksAreSentByWhatShowsOfThem) {
    struct Case {
        ColorMode mode;
        std::uint8_t text;    // the attribute of the text in the row
        std::uint8_t blanks;  // blanks after it, and what they become
        std::uint8_t changed;
        std::size_t sgr;  // in the whole frame, the reset before clearing included
    };
    const Case cases[] = {
        // The same background: the text's colours serve the blanks.
        {ColorMode::kSixteen, MakeAttr(kBlack, kWhite), MakeAttr(kYellow, kWhite),
         MakeAttr(kRed, kWhite), 2},
        {ColorMode::kIndexed256, MakeAttr(kBlack, kWhite), MakeAttr(kYellow, kWhite),
         MakeAttr(kRed, kWhite), 2},
        {ColorMode::kTrueColor, MakeAttr(kBlack, kWhite), MakeAttr(kYellow, kWhite),
         MakeAttr(kRed, kWhite), 2},
        // Bold cannot be seen on a blank either.
        {ColorMode::kMonochrome, MakeAttr(kBlack, kWhite), MakeAttr(kYellow, kBrightWhite),
         MakeAttr(kBlack, kBrightWhite), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ScreenBuffer frame(25);
        frame.Fill(Cell{' ', c.text});
        for (int row = 0; row < 25; ++row) {
            for (int col = 0; col < 80; col += 2) frame.At(col, row) = Cell{'x', c.text};
            for (int col = 1; col < 80; col += 2) frame.At(col, row) = Cell{' ', c.blanks};
        }
        Placement where = PlaceGrid(80, 25, 25);
        FrameWriter writer(TerminalTraits{.colors = c.mode});
        Emulator terminal(25, 80);
        std::string bytes = writer.Render(frame, where);
        terminal.Feed(bytes);
        EXPECT_EQ(SgrCount(bytes), c.sgr);
        ExpectShows(terminal, frame, where, "", TerminalTraits{.colors = c.mode});
        for (int row = 0; row < 25; ++row)
            for (int col = 1; col < 80; col += 2) frame.At(col, row).attr = c.changed;
        EXPECT_EQ(writer.Render(frame, where), "");
    }

    // A blank of a highlight's colours in a window: its background alone is
    // set, and the text after it adds its foreground.
    ScreenBuffer frame(25);
    frame.Fill(Cell{' ', MakeAttr(kBlack, kWhite)});
    FrameWriter writer;
    Placement where = PlaceGrid(80, 25, 25);
    (void)writer.Render(frame, where);
    frame.At(10, 5) = Cell{' ', MakeAttr(kWhite, kBlack)};
    frame.At(11, 5) = Cell{'A', MakeAttr(kYellow, kBlack)};
    std::string change = writer.Render(frame, where);
    EXPECT_NE(change.find("\x1b[40m \x1b[93mA"), std::string::npos) << change;
}

// Small random changes along rows: single cells, and runs of one glyph (a
// blank of one background and varying foregrounds among them) that REP and
// ECH may send short.
void ChangeAtRandom(ScreenBuffer& frame, std::mt19937& random) {
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int changes = 1 + below(40);
    for (int i = 0; i < changes; ++i) {
        int col = below(80);
        int row = below(25);
        if (below(3) == 0) {
            constexpr std::uint8_t kRunGlyphs[] = {' ', 0xB0, 'x', 0xC4, 0};
            std::uint8_t glyph = kRunGlyphs[below(5)];
            int back = below(16);
            for (int run = 0; run < 1 + below(30) && col + run < 80; ++run)
                frame.At(col + run, row) =
                    Cell{glyph, MakeAttr(glyph == 'x' ? 0 : below(16), back)};
            continue;
        }
        // Runs along a row, so gaps between changed cells occur; now and then
        // an access key or a relief edge among them.
        for (int run = 0; run < 1 + below(6) && col + run < 80; ++run) {
            int role = below(8);
            frame.At(col + run, row) =
                Cell{static_cast<std::uint8_t>(random() % 256),
                     static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 256 : 0x1F),
                     role == 0   ? CellRole::kAccessKey
                     : role == 1 ? CellRole::kRelief
                                 : CellRole::kPlain};
        }
    }
    frame.cursorVisible = random() % 2 == 0;
    frame.cursorCol = below(80);
    frame.cursorRow = below(25);
}

// Random small changes: the emulator must always show the latest frame, which
// proves the cursor moves, gap rewrites, runs and wrap handling.
TEST(FrameWriter, ManyIncrementalFramesStayExact) {
    std::mt19937 random(1234);
    struct Case {
        int columns;
        TerminalTraits options;
    };
    for (auto [columns, options] :
         {Case{80, {}},
          {83, {}},
          {80, {.colors = ColorMode::kIndexed256}},
          {81, {.colors = ColorMode::kTrueColor}},
          {80, {.colors = ColorMode::kMonochrome}},
          {80, {.utf8 = false, .boldForBright = true, .blinkForBrightBackground = true}},
          {80, {.eraseChars = true, .repeat = RepeatGlyphs::kAll}},
          {80,
           {.colors = ColorMode::kIndexed256,
           .eraseChars = true,
           .repeat = RepeatGlyphs::kSingleByte}},
          {81, {.colors = ColorMode::kTrueColor, .repeat = RepeatGlyphs::kAll}},
          {80,
           {.colors = ColorMode::kMonochrome, .eraseChars = true, .repeat = RepeatGlyphs::kAll}},
          {80,
           {.utf8 = false,
           .boldForBright = true,
           .blinkForBrightBackground = true,
           .eraseChars = true}},
          {80, {.eraseChars = true, .repeat = RepeatGlyphs::kAll, .underlineAccessKeys = true}},
          {80, {.colors = ColorMode::kIndexed256, .underlineAccessKeys = true}}}) {
        SCOPED_TRACE(std::to_string(columns) + " columns, mode " +
                     std::to_string(static_cast<int>(options.colors)) +
                     (options.boldForBright ? " with the quirks" : "") +
                     (options.eraseChars ? ", ECH" : "") + ", REP " +
                     std::to_string(static_cast<int>(options.repeat)) +
                     (options.underlineAccessKeys ? ", keys underlined" : ""));
        Placement where = PlaceGrid(columns, 26, 25);
        ScreenBuffer frame = Sampler(25);
        FrameWriter writer(options);
        Emulator terminal(26, columns);
        terminal.Feed(writer.Render(frame, where));
        for (int step = 0; step < 300; ++step) {
            ChangeAtRandom(frame, random);
            terminal.Feed(writer.Render(frame, where));
            ExpectShows(terminal, frame, where, "step " + std::to_string(step), options);
            EXPECT_EQ(terminal.CursorVisible(), frame.cursorVisible) << step;
            // Shown or hidden, the cursor stands where the frame puts it.
            EXPECT_EQ(terminal.CursorCol(), where.originCol + frame.cursorCol) << step;
            EXPECT_EQ(terminal.CursorRow(), where.originRow + frame.cursorRow) << step;
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// A run of one glyph goes as the glyph and REP where the terminal repeats that
// glyph, and a run of blanks as ECH where it erases in the background colour.
TEST(FrameWriter, RunsOfOneGlyphAreSentShort) {
    struct Case {
        const char* what;
        std::uint8_t glyph;
        bool eraseChars;
        RepeatGlyphs repeat;
        bool repeated;
        bool erased;
        std::size_t atMost;  // bytes of the whole frame
    };
    const Case cases[] = {
        {"shades, REP for all", 0xB0, false, RepeatGlyphs::kAll, true, false, 400},
        {"shades, REP for one-byte glyphs", 0xB0, true, RepeatGlyphs::kSingleByte, false, false,
         6100},
        // A row's blanks up to its end: ECH is one byte shorter than a blank and REP.
        {"blanks, ECH and REP", ' ', true, RepeatGlyphs::kSingleByte, true, true, 400},
        {"blanks, REP only", ' ', false, RepeatGlyphs::kAll, true, false, 400},
        {"blanks, ECH only", ' ', true, RepeatGlyphs::kNone, false, true, 400},
        {"blanks, neither", ' ', false, RepeatGlyphs::kNone, false, false, 2100},
    };
    for (const Case& c : cases) {
        ScreenBuffer frame(25);
        frame.Fill(Cell{c.glyph, MakeAttr(kLightCyan, kBlue)});
        // A different glyph on the last column, after a run that ends just before it.
        frame.At(79, 3) = Cell{'|', MakeAttr(kLightCyan, kBlue)};
        TerminalTraits options{.eraseChars = c.eraseChars, .repeat = c.repeat};
        FrameWriter writer(options);
        Placement where = PlaceGrid(80, 25, 25);
        Emulator terminal(25, 80);
        // Changed rows, so ECH has something to erase.
        ScreenBuffer before = frame;
        before.Fill(Cell{'-', MakeAttr(kBlack, kWhite)});
        terminal.Feed(writer.Render(before, where));
        std::string bytes = writer.Render(frame, where);
        terminal.Feed(bytes);
        ExpectShows(terminal, frame, where, c.what, options);
        EXPECT_EQ(HasCsi(bytes, 'b'), c.repeated) << c.what;
        EXPECT_EQ(HasCsi(bytes, 'X'), c.erased) << c.what;
        EXPECT_LE(bytes.size(), c.atMost) << c.what;
    }
}

// tmux reads what the writer sends as the program inside it; its own screen,
// drawn again on the emulator, must show the last frame: runs sent with REP
// (tmux repeats one-byte glyphs only) and ECH, and rows shifted with ICH and
// DCH, come out as meant.
TEST(FrameWriter, TmuxShowsWhatTheRunsAndShiftsMean) {
    if (system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    vexlan::support::TempDir scratch;
    TerminalTraits options{.eraseChars = true, .repeat = RepeatGlyphs::kSingleByte};
    options.shiftRows = true;
    FrameWriter writer(options);
    Placement where = PlaceGrid(80, 25, 25);
    ScreenBuffer frame = Sampler(25);
    std::string bytes = writer.Render(frame, where);
    std::mt19937 random(99);
    for (int step = 0; step < 60; ++step) {
        if (step % 2 == 0)
            ChangeAtRandom(frame, random);
        else
            testing::ShiftAtRandom(frame, random);
        bytes += writer.Render(frame, where);
    }
    ASSERT_TRUE(HasCsi(bytes, 'b') && HasCsi(bytes, 'X') && HasCsi(bytes, '@') &&
                HasCsi(bytes, 'P'));
    std::filesystem::path sent = scratch.Path() / "sent";
    std::ofstream(sent, std::ios::binary) << bytes;

    testing::PtyProcess::Options terminal;
    terminal.rows = 26;  // and tmux's status line
    terminal.env["TERM"] = "xterm-256color";
    std::string socket = (scratch.Path() / "tmux.sock").string();
    // Output raw, as the program's own session sets the terminal: a line feed stays one.
    testing::PtyProcess tmux(
        terminal, std::vector<std::string>{
                      "/usr/bin/env", "tmux", "-u", "-S", socket, "-f", "/dev/null", "new-session",
                      "sh", "-c", "stty -opost; cat '" + sent.string() + "'; exec sleep 60"});
    ASSERT_TRUE(tmux.WaitUntil([&] {
        return tmux.Screen().At(0, 0).glyph == Cp437ToUnicode(frame.At(0, 0).ch);
    })) << tmux.Screen().Text();
    ASSERT_TRUE(tmux.WaitForQuiet(300ms));
    ExpectShows(tmux.Screen(), frame, where, "through tmux", options);
    std::string kill = "tmux -S " + socket + " kill-server >/dev/null 2>&1";
    EXPECT_EQ(system(kill.c_str()), 0);
}

TEST(FrameWriter, CaretShowsTheTerminalCursorThere) {
    ScreenBuffer frame(25);
    Placement where = PlaceGrid(90, 27, 25);
    FrameWriter writer;
    Emulator terminal(27, 90);
    frame.cursorVisible = true;
    frame.cursorCol = 12;
    frame.cursorRow = 7;
    terminal.Feed(writer.Render(frame, where));
    EXPECT_TRUE(terminal.CursorVisible());
    EXPECT_EQ(terminal.CursorCol(), 5 + 12);
    EXPECT_EQ(terminal.CursorRow(), 1 + 7);
    frame.cursorVisible = false;
    terminal.Feed(writer.Render(frame, where));
    EXPECT_FALSE(terminal.CursorVisible());
}

// Each quirk takes the bright half of its own side only; the other side keeps
// its sixteen colours. Random frames after the first prove the changes between
// pens too.
TEST(FrameWriter, QuirksShowBrightColoursByBoldAndBlink) {
    for (const TerminalTraits& quirks :
         {TerminalTraits{.boldForBright = true, .blinkForBrightBackground = true},
          TerminalTraits{.boldForBright = true},
          TerminalTraits{.blinkForBrightBackground = true}}) {
        SCOPED_TRACE(std::string("bold ") + (quirks.boldForBright ? "on" : "off") + ", blink " +
                     (quirks.blinkForBrightBackground ? "on" : "off"));
        ScreenBuffer frame(25);
        for (int fore = 0; fore < 16; ++fore)
            for (int back = 0; back < 16; ++back)
                frame.At(fore * 5 + back % 5, back) = Cell{'#', MakeAttr(fore, back)};
        FrameWriter writer(quirks);
        Emulator terminal(25, 80);
        std::mt19937 random(7);
        for (int step = 0; step < 20; ++step) {
            terminal.Feed(writer.Render(frame, PlaceGrid(80, 25, 25)));
            for (int row = 0; row < 25; ++row)
                for (int col = 0; col < 80; ++col) {
                    const Cell& cell = frame.At(col, row);
                    Emulator::Shown shown = terminal.At(col, row);
                    int fore = quirks.boldForBright ? cell.Fore() & 7 : cell.Fore();
                    int back = quirks.blinkForBrightBackground ? cell.Back() & 7 : cell.Back();
                    // A blank's foreground, bold or not, cannot be seen.
                    if (!Blank(cell)) {
                        ASSERT_EQ(shown.fore, AnsiIndex(fore)) << col << "," << row;
                        ASSERT_EQ(shown.bold, quirks.boldForBright && (cell.Fore() & 8) != 0)
                            << col << "," << row;
                    }
                    ASSERT_EQ(shown.back, AnsiIndex(back)) << col << "," << row;
                    ASSERT_EQ(shown.blink, quirks.blinkForBrightBackground && (cell.Back() & 8))
                        << col << "," << row;
                    ASSERT_FALSE(shown.reverse) << col << "," << row;
                }
            for (int i = 0; i < 60; ++i)
                frame.At(static_cast<int>(random() % 80), static_cast<int>(random() % 25)) =
                    Cell{'*', static_cast<std::uint8_t>(random() % 256)};
        }
    }
}

TEST(FrameWriter, AsciiTableKeepsTheScreenReadable) {
    const GlyphTable& ascii = GlyphTable::Ascii();
    for (int code = 0; code < 256; ++code) {
        std::string_view glyph = ascii[static_cast<std::uint8_t>(code)];
        ASSERT_EQ(glyph.size(), 1u) << code;
        EXPECT_TRUE(glyph[0] >= 0x20 && glyph[0] < 0x7F) << code;
    }
    struct Expected {
        int code;
        char glyph;
    };
    for (auto [code, glyph] : {Expected{0xC4, '-'},
                               {0xCD, '='},  // double lines mark a focused frame
                               {0xFE, '*'},  // the scroll thumb differs from the track
                               {0xB3, '|'},
                               {0xBA, '|'},
                               {0xDA, '+'},
                               {0xBB, '+'},
                               {0xC5, '+'},
                               {0xB0, '.'},  // the three shades tell apart
                               {0xB1, ':'},
                               {0xB2, '#'},
                               {0xDB, '#'},
                               {'A', 'A'},
                               {0x82, 'e'},
                               {0, ' '},
                               {0xFF, ' '}})
        EXPECT_EQ(ascii[static_cast<std::uint8_t>(code)], std::string(1, glyph)) << code;

    ScreenBuffer frame(25);
    frame.Fill(Cell{0xCD, 0x1F});
    FrameWriter writer(TerminalTraits{.utf8 = false});
    std::string bytes = writer.Render(frame, PlaceGrid(80, 25, 25));
    for (char byte : bytes) ASSERT_LT(static_cast<unsigned char>(byte), 0x80);
}

TEST(FrameWriter, NoCellCanSendAControlByte) {
    const GlyphTable& utf8 = GlyphTable::Utf8();
    for (int code = 0; code < 256; ++code) {
        std::string_view glyph = utf8[static_cast<std::uint8_t>(code)];
        ASSERT_FALSE(glyph.empty()) << code;
        for (char byte : glyph) {
            auto b = static_cast<unsigned char>(byte);
            EXPECT_FALSE(b < 0x20 || b == 0x7F) << "code " << code;
        }
    }
    EXPECT_EQ(utf8[1], "\u263A");
    EXPECT_EQ(utf8[127], "\u2302");
    EXPECT_EQ(utf8[0], " ");
    EXPECT_EQ(utf8[255], " ");
}

TEST(FrameWriter, NoticeThenFrameRedrawsEverything) {
    ScreenBuffer frame = Sampler(25);
    Placement where = PlaceGrid(80, 25, 25);
    FrameWriter writer;
    Emulator terminal(25, 80);
    terminal.Feed(writer.Render(frame, where));
    Placement small = PlaceGrid(60, 20, 25);
    ASSERT_TRUE(writer.ShowNotice(TooSmallNotice(small), [&](std::string_view bytes) {
        terminal.Feed(bytes);
        return true;
    }));
    EXPECT_EQ(terminal.Row(0).substr(0, 31), "Please enlarge the terminal to ");
    EXPECT_EQ(terminal.At(0, 5).glyph, U' ') << "the old frame is gone";
    terminal.Feed(writer.Render(frame, where));
    ExpectShows(terminal, frame, where, "after the notice");
}

TEST(FrameWriter, ANoticeOfSeveralLinesStandsOnTheRowsFromTheTop) {
    FrameWriter writer;
    Emulator terminal(5, 20);
    ASSERT_TRUE(writer.ShowNotice({"Please enlarge the", "terminal to 63 x 22", "(it is 20 x 5)"},
                                  [&](std::string_view bytes) {
                                      terminal.Feed(bytes);
                                      return true;
                                  }));
    EXPECT_EQ(terminal.Row(0), "Please enlarge the  ");
    EXPECT_EQ(terminal.Row(1), "terminal to 63 x 22 ");
    EXPECT_EQ(terminal.Row(2), "(it is 20 x 5)      ");
    EXPECT_EQ(terminal.Row(3), std::string(20, ' '));
}

TEST(FrameWriter, InvalidateSendsTheWholeFrameAgain) {
    ScreenBuffer frame = Sampler(25);
    Placement where = PlaceGrid(80, 25, 25);
    FrameWriter writer;
    ASSERT_FALSE(writer.Render(frame, where).empty());
    writer.Invalidate();
    Emulator terminal(25, 80);
    terminal.Feed("\x1b[31mdisturbed");
    terminal.Feed(writer.Render(frame, where));
    ExpectShows(terminal, frame, where, "after invalidate");
}

TEST(FrameWriter, VgaColoursWhereTheTerminalShowsThem) {
    // The nearest 256-colour entries: the grey ramp for the greys, the cube otherwise.
    EXPECT_EQ(Nearest256(kWhite), 248);
    EXPECT_EQ(Nearest256(kGrey), 240);
    EXPECT_EQ(Nearest256(kBrightWhite), 231);
    EXPECT_EQ(Nearest256(kBlack), 16);
    EXPECT_EQ(Nearest256(kBrown), 130);
    EXPECT_EQ(PcRgb(kBrown), 0xAA5500u);

    ScreenBuffer frame = Sampler(25);
    Placement where = PlaceGrid(80, 25, 25);
    for (ColorMode mode : {ColorMode::kIndexed256, ColorMode::kTrueColor}) {
        FrameWriter writer(TerminalTraits{.colors = mode});
        Emulator terminal(25, 80);
        std::string bytes = writer.Render(frame, where);
        terminal.Feed(bytes);
        ExpectShows(terminal, frame, where, "mode " + std::to_string(static_cast<int>(mode)),
                    TerminalTraits{.colors = mode});
        // None of the terminal's own sixteen colours: their values differ from terminal to
        // terminal.
        for (int code : {30, 37, 40, 47, 90, 97, 100, 107}) {
            std::string own = "[" + std::to_string(code) + "m";
            EXPECT_EQ(bytes.find(own), std::string::npos) << own;
        }
    }
}

TEST(FrameWriter, MonochromeShowsTheDistinctionsByReverseBoldAndUnderline) {
    struct Case {
        const char* what;
        int fore;
        int back;
        bool reverse;
        bool bold;
        bool underline;
        CellRole role = CellRole::kPlain;
    };
    const Case cases[] = {
        {"desktop", kWhite, kBlack, false, false, false},
        {"menu or window", kBlack, kWhite, true, false, false},
        {"highlighted item", kWhite, kBlack, false, false, false},
        {"title bar", kBrightWhite, kBlack, false, true, false},
        {"access key on a menu", kBrightWhite, kWhite, false, true, false},
        {"disabled item on a menu", kGrey, kWhite, true, false, true},
        {"shadow", kGrey, kBlack, false, false, true},
        {"dark text on cyan", kBlack, kCyan, true, false, false},
        {"white on blue", kBrightWhite, kBlue, false, true, false},
        {"blank on a window", kWhite, kWhite, true, false, false},
        {"bright background", kBlack, kLightCyan, true, false, false},
        // A text box's sunken edges look like the window around them, alike.
        {"box's dark bracket", kGrey, kWhite, true, false, false, CellRole::kRelief},
        {"box's light bracket", kBrightWhite, kWhite, true, false, false, CellRole::kRelief},
        {"relief on a dark window", kBrightWhite, kBlue, false, false, false, CellRole::kRelief},
        // Access keys keep their rule: they are bold, never underlined here.
        {"access key marked", kBrightWhite, kWhite, false, true, false, CellRole::kAccessKey},
    };
    ScreenBuffer frame(25);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        frame.Fill(Rect{0, i, 10, 1},
                   Cell{'x', MakeAttr(cases[i].fore, cases[i].back), cases[i].role});
    TerminalTraits mono{.colors = ColorMode::kMonochrome};
    mono.underlineAccessKeys = true;  // asked for, and still not done in monochrome
    FrameWriter writer(mono);
    Emulator terminal(25, 80);
    std::string bytes = writer.Render(frame, PlaceGrid(80, 25, 25));
    terminal.Feed(bytes);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        for (int col : {0, 9}) {
            Emulator::Shown shown = terminal.At(col, i);
            EXPECT_EQ(shown.reverse, c.reverse) << c.what;
            EXPECT_EQ(shown.bold, c.bold) << c.what;
            EXPECT_EQ(shown.underline, c.underline) << c.what;
            EXPECT_EQ(shown.fore, -1) << c.what << ": no colour is sent";
            EXPECT_EQ(shown.back, -1) << c.what;
        }
    }
    // The same look is not sent again for another attribute.
    ScreenBuffer next = frame;
    next.At(20, 0) = Cell{'y', MakeAttr(kYellow, kLightGreen)};  // bold, as the last cell sent
    EXPECT_EQ(writer.Render(next, PlaceGrid(80, 25, 25)).find('m'), std::string::npos);
}

// Where the colours sent are the terminal's own, an access key is underlined
// as well as coloured, so it shows even where its colour and its caption's
// look alike; elsewhere it is coloured only. A key that becomes a plain
// letter (its control disabled) loses the underline.
TEST(FrameWriter, AccessKeysAreUnderlinedWhereTheirColourMayNotShow) {
    for (ColorMode mode : {ColorMode::kSixteen, ColorMode::kIndexed256, ColorMode::kTrueColor}) {
        for (bool underline : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + (underline ? " underlined" : ""));
            ScreenBuffer frame(25);
            frame.Fill(Cell{' ', MakeAttr(kBlack, kWhite)});
            // A plain cell in the key's colours first: the key still gets its underline.
            frame.At(1, 1) = Cell{'|', MakeAttr(kBrightWhite, kWhite)};
            const char* caption = "File About";
            for (int i = 0; caption[i] != '\0'; ++i)
                frame.At(2 + i, 1) =
                    Cell{static_cast<std::uint8_t>(caption[i]),
                         MakeAttr(i == 0 || i == 5 ? kBrightWhite : kBlack, kWhite),
                         i == 0 || i == 5 ? CellRole::kAccessKey : CellRole::kPlain};
            TerminalTraits options{.colors = mode};
            options.underlineAccessKeys = underline;
            FrameWriter writer(options);
            Placement where = PlaceGrid(80, 25, 25);
            Emulator terminal(25, 80);
            terminal.Feed(writer.Render(frame, where));
            ExpectShows(terminal, frame, where, "frame", options);
            for (int col = 2; col < 12; ++col)
                EXPECT_EQ(terminal.At(col, 1).underline, underline && (col == 2 || col == 7))
                    << col;
            frame.At(2, 1) = Cell{'F', MakeAttr(kGrey, kWhite)};
            terminal.Feed(writer.Render(frame, where));
            EXPECT_FALSE(terminal.At(2, 1).underline);
            EXPECT_EQ(terminal.At(7, 1).underline, underline);
        }
    }
}

TEST(FrameWriter, ASmallerTerminalShowsTheViewOfTheGrid) {
    ScreenBuffer frame = Sampler(25);
    struct Case {
        int columns;
        int rows;
        Rect active;
    };
    for (auto [columns, rows, active] : {Case{80, 24, Rect{8, 1, 63, 22}},
                                         {80, 23, Rect{8, 1, 63, 22}},
                                         {70, 25, Rect{8, 1, 63, 22}},
                                         {66, 30, Rect{14, 3, 63, 20}}}) {
        std::string context = std::to_string(columns) + " x " + std::to_string(rows);
        Placement where = PlaceView(columns, rows, 25, active, ShadowRect(active), Placement{});
        ASSERT_TRUE(where.fits) << context;
        FrameWriter writer;
        Emulator terminal(rows, columns);
        terminal.Feed(writer.Render(frame, where));
        int mismatches = 0;
        for (int row = 0; row < where.viewRows; ++row)
            for (int col = 0; col < where.viewColumns; ++col) {
                const Cell& cell = frame.At(where.viewCol + col, where.viewRow + row);
                Emulator::Shown shown = terminal.At(where.originCol + col, where.originRow + row);
                mismatches += shown.glyph != Cp437ToUnicode(cell.ch) ||
                              (!Blank(cell) && shown.fore != AnsiIndex(cell.Fore())) ||
                              shown.back != AnsiIndex(cell.Back());
            }
        EXPECT_EQ(mismatches, 0) << context;
        // Moved by one row: the terminal then shows the new view in full.
        Placement moved = where;
        moved.viewRow = where.viewRow == 0 ? 1 : 0;
        if (moved.viewRow + moved.viewRows > 25) continue;
        terminal.Feed(writer.Render(frame, moved));
        const Cell& corner = frame.At(moved.viewCol, moved.viewRow);
        EXPECT_EQ(terminal.At(moved.originCol, moved.originRow).glyph, Cp437ToUnicode(corner.ch))
            << context;
    }
}

TEST(FrameWriter, AWriteThatFailsLeavesTheNextFrameWhole) {
    ScreenBuffer first = Sampler(25);
    ScreenBuffer second = first;
    second.Fill(Cell{'-', MakeAttr(kYellow, kBlue)});
    ScreenBuffer third = second;
    third.At(5, 5) = Cell{'+', MakeAttr(kYellow, kBlue)};
    Placement where = PlaceGrid(80, 25, 25);
    FrameWriter writer;
    Emulator terminal(25, 80);
    terminal.Feed(writer.Render(first, where));
    // Half of the second frame reaches the terminal, then the write fails.
    bool sent = writer.Show(second, where, [&](std::string_view bytes) {
        terminal.Feed(bytes.substr(0, bytes.size() / 2));
        return false;
    });
    EXPECT_FALSE(sent);
    std::string next = writer.Render(third, where);
    EXPECT_GT(next.size(), 2000u) << "the whole frame, not the one changed cell";
    terminal.Feed(next);
    ExpectShows(terminal, third, where, "after the failed write");

    FrameWriter notice;
    EXPECT_FALSE(notice.ShowNotice({"Please"}, [](std::string_view) { return false; }));
    EXPECT_GT(notice.Render(third, where).size(), 2000u);
}

}  // namespace
}  // namespace tk::terminal

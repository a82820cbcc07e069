// Rows whose cells moved sideways (a dragged window) go as ICH or DCH and the
// cells that still differ, where the terminal has them and that is shorter.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "terminal/emulator.h"
#include "terminal/writer_checks.h"
#include "toolkit/vt/frame_writer.h"

namespace tk::terminal {
namespace {

using testing::Emulator;
using testing::ExpectShows;
using testing::HasCsi;

constexpr Cell kDesktop{0xB0, MakeAttr(kWhite, kBlack)};

// The desktop with a window of 40 x 12 at `col` on row 2 and its shadow: a
// frame, a title, lines of text in two colours and a highlighted item, all
// moving with the window.
ScreenBuffer WindowAt(int col) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 12;
    constexpr int kTop = 2;
    ScreenBuffer frame(25);
    frame.Fill(kDesktop);
    auto put = [&](int x, int y, Cell cell) {
        if (col + x >= 0 && col + x < frame.Columns()) frame.At(col + x, kTop + y) = cell;
    };
    const std::uint8_t window = MakeAttr(kBlack, kWhite);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool edge = x == 0 || x == kWidth - 1 || y == 0 || y == kHeight - 1;
            std::uint8_t glyph = edge ? (y == 0 || y == kHeight - 1 ? 0xCD : 0xBA)
                                 : (x + y) % 5 == 0
                                     ? ' '
                                     : static_cast<std::uint8_t>('a' + (x * 7 + y) % 26);
            std::uint8_t attr = y == 4 && x > 2 && x < 20 ? MakeAttr(kYellow, kBlue) : window;
            put(x, y, Cell{glyph, attr});
        }
    for (int i = 0; i < 6; ++i)
        put(15 + i, 0, Cell{static_cast<std::uint8_t>("Editor"[i]), window});
    const std::uint8_t shadow = MakeAttr(kGrey, kBlack);
    for (int y = 1; y <= kHeight; ++y)
        for (int x = kWidth; x < kWidth + 2; ++x) put(x, y, Cell{kDesktop.ch, shadow});
    for (int x = 2; x < kWidth + 2; ++x) put(x, kHeight, Cell{kDesktop.ch, shadow});
    return frame;
}

TEST(FrameWriterShift, ADraggedWindowShiftsTheRowsWhereTheTerminalCan) {
    struct Case {
        const char* what;
        int from;
        int to;
        int columns;  // the terminal's
        bool shiftRows;
        bool inserts;
        bool deletes;
    };
    const Case cases[] = {
        {"one column right", 20, 21, 80, true, true, false},
        {"three columns left", 20, 17, 80, true, false, true},
        // The shadow ends on the last column: pushed out past it, and pulled
        // back in with the last column to send after the DCH.
        {"right, off the last column", 38, 39, 80, true, true, false},
        {"left, from the last column", 38, 37, 80, true, false, true},
        {"the window ending past the edge", 44, 42, 80, true, false, true},
        // A view of the grid from a column past its first, up to the terminal's edge.
        {"a terminal narrower than the grid", 35, 36, 70, true, true, false},
        // The margin right of a centred grid would take what ICH pushes out.
        {"a grid narrower than the terminal", 20, 21, 100, true, false, false},
        {"a terminal without ich and dch", 20, 21, 80, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalTraits options;
        options.eraseChars = true;
        options.shiftRows = c.shiftRows;
        TerminalTraits plainOptions = options;
        plainOptions.shiftRows = false;
        // Where the terminal is narrower, the view holds the window where it ends up.
        const Rect window{c.to, 2, 42, 13};
        Placement where = c.columns >= 80
                              ? PlaceGrid(c.columns, 25, 25)
                              : PlaceView(c.columns, 25, 25, window, window, Placement{});
        ASSERT_TRUE(where.fits);
        ASSERT_EQ(where.viewCol > 0, c.columns < 80) << where.viewCol;
        ScreenBuffer before = WindowAt(c.from);
        ScreenBuffer after = WindowAt(c.to);
        FrameWriter writer(options);
        FrameWriter plainWriter(plainOptions);
        Emulator terminal(25, c.columns);
        terminal.Feed(writer.Render(before, where));
        (void)plainWriter.Render(before, where);

        std::string moved = writer.Render(after, where);
        std::string plain = plainWriter.Render(after, where);
        terminal.Feed(moved);
        ExpectShows(terminal, after, where, "moved", options);
        EXPECT_EQ(HasCsi(moved, '@'), c.inserts);
        EXPECT_EQ(HasCsi(moved, 'P'), c.deletes);
        if (c.inserts || c.deletes) {
            EXPECT_LT(moved.size() * 2, plain.size())
                << "shifted " << moved.size() << " bytes, plain " << plain.size();
        } else {
            EXPECT_EQ(moved, plain);
        }
        // And back: the writer's record of the terminal followed the shift.
        terminal.Feed(writer.Render(before, where));
        ExpectShows(terminal, before, where, "moved back", options);
    }
}

// A shift that sends fewer cells still has to send fewer bytes: a row of
// "a" then "q"s up to the edge, with a "Z" in front of it. Shifted, that is
// CSI @ and the Z; sent as it is, the Z, the first "q" turned "a", and the
// "a"s in between rewritten or skipped.
TEST(FrameWriterShift, AShiftIsSentOnlyWhereItIsShorter) {
    struct Case {
        int as;  // how many "a" before the "q"s
        bool shifted;
    };
    for (auto [as, shifted] : {Case{1, false}, {2, false}, {3, false}, {4, true}, {6, true}}) {
        SCOPED_TRACE(std::to_string(as) + " a");
        const std::uint8_t attr = MakeAttr(kBlack, kWhite);
        ScreenBuffer before(25);
        for (int col = 10; col < 80; ++col)
            before.At(col, 5) = Cell{static_cast<std::uint8_t>(col < 10 + as ? 'a' : 'q'), attr};
        ScreenBuffer after = before;
        after.At(10, 5) = Cell{'Z', attr};
        for (int col = 11; col < 80; ++col) after.At(col, 5) = before.At(col - 1, 5);
        // The cursor goes on along the row from where the kept way left it.
        after.cursorCol = 30;
        after.cursorRow = 5;
        TerminalTraits options;
        options.shiftRows = true;
        FrameWriter writer(options);
        FrameWriter plainWriter;
        Placement where = PlaceGrid(80, 25, 25);
        Emulator terminal(25, 80);
        terminal.Feed(writer.Render(before, where));
        (void)plainWriter.Render(before, where);
        std::string bytes = writer.Render(after, where);
        std::string plain = plainWriter.Render(after, where);
        terminal.Feed(bytes);
        ExpectShows(terminal, after, where, "after", options);
        EXPECT_EQ(terminal.CursorCol(), 30);
        EXPECT_EQ(HasCsi(bytes, '@'), shifted) << bytes;
        if (shifted) {
            EXPECT_LT(bytes.size(), plain.size());
        } else {
            EXPECT_EQ(bytes, plain);
        }
    }
}

// Rows shifted at random, a few cells changed among them, in every colour
// mode and way of sending runs: the emulator always shows the latest frame
// and the cursor stands where the frame puts it.
TEST(FrameWriterShift, RowsShiftedAtRandomStayExact) {
    const TerminalTraits cases[] = {
        {.eraseChars = true,
         .repeat = RepeatGlyphs::kAll,
         .underlineAccessKeys = true,
         .shiftRows = true},
        {.colors = ColorMode::kIndexed256, .shiftRows = true},
        {.colors = ColorMode::kTrueColor,
         .eraseChars = true,
         .repeat = RepeatGlyphs::kSingleByte,
         .shiftRows = true},
        {.colors = ColorMode::kMonochrome, .eraseChars = true, .shiftRows = true},
        {.utf8 = false,
         .boldForBright = true,
         .blinkForBrightBackground = true,
         .eraseChars = true,
         .shiftRows = true},
    };
    std::mt19937 random(2024);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (const TerminalTraits& options : cases) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(options.colors)) +
                     (options.boldForBright ? " with the quirks" : ""));
        Placement where = PlaceGrid(80, 25, 25);
        ScreenBuffer frame = testing::Sampler(25);
        FrameWriter writer(options);
        Emulator terminal(25, 80);
        terminal.Feed(writer.Render(frame, where));
        int shifts = 0;
        for (int step = 0; step < 200; ++step) {
            testing::ShiftAtRandom(frame, random);
            for (int i = below(4); i > 0; --i)
                frame.At(below(80), below(25)) = Cell{static_cast<std::uint8_t>(random() % 256),
                                                      static_cast<std::uint8_t>(random() % 256)};
            frame.cursorVisible = below(2) == 0;
            frame.cursorCol = below(80);
            frame.cursorRow = below(25);
            std::string bytes = writer.Render(frame, where);
            shifts += HasCsi(bytes, '@') || HasCsi(bytes, 'P') ? 1 : 0;
            terminal.Feed(bytes);
            ExpectShows(terminal, frame, where, "step " + std::to_string(step), options);
            EXPECT_EQ(terminal.CursorCol(), frame.cursorCol) << step;
            EXPECT_EQ(terminal.CursorRow(), frame.cursorRow) << step;
            EXPECT_EQ(terminal.CursorVisible(), frame.cursorVisible) << step;
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_GT(shifts, 50) << "the frames were meant to be sent shifted";
    }
}

}  // namespace
}  // namespace tk::terminal

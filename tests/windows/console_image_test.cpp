/*
 * Checks, with no console opened, how a toolkit frame becomes what a console window shows. A frame
 * and a Placement, from PlaceGrid or PlaceView, go through FrameImage into a ConsoleImage of the
 * window's size, and CursorOf maps the frame's cursor through the same kind of Placement.
 * ChangedAreas then compares the image on show with the next one and gives the rectangles to
 * write. Each test starts from the frame Sample builds, so changing its marked cells changes
 * expectations further down.
 */
#include "toolkit/windows/console_image.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "toolkit/placement.h"

namespace tk::windows {
namespace {

// The marks sit in opposite corners of the grid, (0, 0) and (79, rows - 1), so a shifted or cut
// grid shows at once.
ScreenBuffer Sample(int rows = 25) {
    ScreenBuffer frame(rows);
    frame.Fill(Cell{' ', MakeAttr(kYellow, kBlue)});
    frame.At(0, 0) = Cell{201, MakeAttr(kBrightWhite, kCyan)};  // a double corner
    frame.At(1, 0) = Cell{0, MakeAttr(kBlack, kWhite)};
    frame.At(2, 0) = Cell{1, MakeAttr(kRed, kBlack)};             // the smiling face
    frame.At(79, rows - 1) = Cell{176, MakeAttr(kGrey, kBlack)};  // the light shade
    return frame;
}

TEST(ConsoleImage, AFrameThatFitsIsItsGlyphsWithThePcAttributes) {
    ConsoleImage image = FrameImage(Sample(), PlaceGrid(80, 25, 25));
    ASSERT_EQ(image.Columns(), 80);
    ASSERT_EQ(image.Rows(), 25);
    // The background is the high half of the attribute and the foreground the low half: bright
    // white (15) on cyan (3) is 0x3F.
    EXPECT_EQ(image.At(0, 0), (ConsoleCell{u'\u2554', 0x3F}));
    EXPECT_EQ(image.At(1, 0), (ConsoleCell{u' ', 0x70})) << "0 shows as a blank";
    EXPECT_EQ(image.At(2, 0), (ConsoleCell{u'\u263A', 0x04}));
    EXPECT_EQ(image.At(5, 5), (ConsoleCell{u' ', 0x1E}));
    EXPECT_EQ(image.At(79, 24), (ConsoleCell{u'\u2591', 0x08}));
}

TEST(ConsoleImage, ALargerWindowShowsTheGridCentredOnBlank) {
    ConsoleImage image = FrameImage(Sample(), PlaceGrid(100, 31, 25));  // origin 10, 3
    ASSERT_EQ(image.Columns(), 100);
    ASSERT_EQ(image.Rows(), 31);
    EXPECT_EQ(image.At(10, 3), (ConsoleCell{u'\u2554', 0x3F}));
    // The last grid cell lands at 10 + 79 = 89 and 3 + 24 = 27. The blanks checked next touch the
    // grid's edges, to catch a grid that is off by one.
    EXPECT_EQ(image.At(89, 27), (ConsoleCell{u'\u2591', 0x08}));
    EXPECT_EQ(image.At(9, 3), ConsoleCell{});
    EXPECT_EQ(image.At(90, 27), ConsoleCell{});
    EXPECT_EQ(image.At(10, 2), ConsoleCell{});
    EXPECT_EQ(image.At(0, 30), ConsoleCell{});
}

TEST(ConsoleImage, ASmallerWindowShowsItsView) {
    ScreenBuffer frame = Sample();
    frame.At(40, 20) = Cell{'X', MakeAttr(kWhite, kRed)};
    Rect active{30, 12, 30, 10};
    // The active area covers columns 30 to 59 and rows 12 to 21, which a 60 x 15 window can hold
    // whole. The X at (40, 20) lies inside it, so the test needs no fixed scroll position.
    Placement where = PlaceView(60, 15, 25, active, active, Placement{});
    ASSERT_TRUE(where.fits);
    ConsoleImage image = FrameImage(frame, where);
    ASSERT_EQ(image.Columns(), 60);
    ASSERT_EQ(image.Rows(), 15);
    EXPECT_EQ(image.At(40 - where.viewCol, 20 - where.viewRow), (ConsoleCell{u'X', 0x47}));
}

TEST(ConsoleImage, TheNoticeStandsAloneOnTheRowsFromTheTop) {
    Placement small = PlaceGrid(30, 10, 25);
    ASSERT_FALSE(small.fits);
    EXPECT_EQ(FrameImage(Sample(), small), ConsoleImage(30, 10)) << "no cell of the grid";
    ConsoleImage notice = NoticeImage(30, 10, TooSmallNotice(small));
    auto row = [&notice](int r) {
        std::u16string text;
        for (int col = 0; col < notice.Columns(); ++col) text += notice.At(col, r).ch;
        return text;
    };
    // These words are exactly 30 characters, so they fill the row and the space after them is
    // dropped at the wrap.
    EXPECT_EQ(row(0), u"Please enlarge the terminal to");
    EXPECT_EQ(row(1).substr(0, 24), u"80 x 25 (it is 30 x 10) ") << "wrapped, not cut";
    EXPECT_EQ(notice.At(0, 2), ConsoleCell{});
}

// `next` as the areas of it written over `shown` leave the window.
ConsoleImage Written(ConsoleImage shown, const ConsoleImage& next,
                     const std::vector<ConsoleArea>& areas) {
    for (const ConsoleArea& area : areas)
        for (int row = area.row; row < area.row + area.rows; ++row)
            for (int col = area.col; col < area.col + area.columns; ++col)
                shown.At(col, row) = next.At(col, row);
    return shown;
}

TEST(ConsoleImage, OnlyTheCellsThatChangedAreWrittenWithShortGapsBridged) {
    const ConsoleImage shown = FrameImage(Sample(), PlaceGrid(80, 25, 25));
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changed;  // col, row
        std::vector<ConsoleArea> areas;
    };
    // Areas read column, row, columns, rows. Changes at columns 10 and 15 leave four unchanged
    // cells between them and become one area of six; 10 and 16 leave five and stay apart. Equal
    // spans on adjacent rows merge downwards, and the list is ordered by top row, then column.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one cell", {{3, 2}}, {{3, 2, 1, 1}}},
        {"the last cell of a row", {{79, 3}}, {{79, 3, 1, 1}}},
        {"a gap as long as the most bridged", {{10, 5}, {15, 5}}, {{10, 5, 6, 1}}},
        {"a longer gap", {{10, 5}, {16, 5}}, {{10, 5, 1, 1}, {16, 5, 1, 1}}},
        {"the same span on adjacent rows",
         {{4, 7}, {6, 7}, {4, 8}, {6, 8}, {4, 9}, {6, 9}},
         {{4, 7, 3, 3}}},
        {"spans of adjacent rows that differ",
         {{4, 7}, {5, 8}, {30, 7}, {30, 8}},
         {{4, 7, 1, 1}, {30, 7, 1, 2}, {5, 8, 1, 1}}},
    };
    for (const Case& c : cases) {
        ConsoleImage next = shown;
        for (auto [col, row] : c.changed) next.At(col, row).ch = u'x';
        std::vector<ConsoleArea> areas = ChangedAreas(shown, next);
        EXPECT_EQ(areas, c.areas) << c.what;
        // Writing the areas must give the next image exactly, so a changed cell left out fails
        // here too.
        EXPECT_EQ(Written(shown, next, areas), next) << c.what;
    }
    ConsoleImage changedAttr = shown;
    changedAttr.At(0, 24).attr = 0x4F;
    EXPECT_EQ(ChangedAreas(shown, changedAttr), (std::vector<ConsoleArea>{{0, 24, 1, 1}}))
        << "a colour alone is a change";
    EXPECT_EQ(ChangedAreas(ConsoleImage(80, 24), shown), (std::vector<ConsoleArea>{{0, 0, 80, 25}}))
        << "a window of another size is written whole";
    // Sizes differ here as well, but an image without cells has nothing to write.
    EXPECT_TRUE(ChangedAreas(shown, ConsoleImage(0, 0)).empty());
}

TEST(ConsoleImage, TheCursorStandsOnTheFocusInViewShownAsTheFrameSays) {
    ScreenBuffer frame = Sample();
    frame.cursorCol = 12;
    frame.cursorRow = 6;
    frame.cursorVisible = true;
    EXPECT_EQ(CursorOf(frame, PlaceGrid(100, 31, 25)), (ConsoleCursor{22, 9, true, true}));
    frame.cursorVisible = false;
    EXPECT_EQ(CursorOf(frame, PlaceGrid(80, 25, 25)), (ConsoleCursor{12, 6, true, false}))
        << "placed on the focus though hidden";
    Rect active{30, 12, 30, 10};
    // A view of 15 rows that holds rows 12 to 21 starts at row 7 or below, so a focus on row 6
    // falls outside it.
    Placement view = PlaceView(60, 15, 25, active, active, Placement{});
    frame.cursorVisible = true;
    EXPECT_FALSE(CursorOf(frame, view).placed) << "outside the view";
    EXPECT_FALSE(CursorOf(frame, PlaceGrid(30, 10, 25)).placed) << "behind the notice";
}

}  // namespace
}  // namespace tk::windows

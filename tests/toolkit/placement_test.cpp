/*
 * Checks the arithmetic that fits an 80-column grid of 25, 43 or 50 rows onto a terminal of
 * another size. PlaceGrid wants room for the whole grid, while PlaceView settles for a part of it
 * that holds the active window. Both return a Placement, which TooSmallNotice turns into wrapped
 * lines when it does not fit and MouseOnGrid uses to turn terminal cells into grid cells.
 * PlaceView also takes the previous Placement, so its result depends on the order in which views
 * are computed.
 */
#include "toolkit/placement.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// The grid gets the largest of the three heights that the terminal can hold: 49 rows still give
// 43. Below 25 rows the answer stays 25, so the result can be taller than the terminal.
TEST(Layout, GridRowsFollowTheTerminalAtStart) {
    struct Case {
        int terminalRows;
        int gridRows;
    };
    // Only the first element names Case; the list's element type is deduced from it, and the bare
    // braces after it rely on that.
    for (auto [terminalRows, gridRows] :
         {Case{10, 25}, {25, 25}, {42, 25}, {43, 43}, {49, 43}, {50, 50}, {120, 50}})
        EXPECT_EQ(ChooseGridRows(terminalRows), gridRows) << terminalRows;
}

TEST(Layout, GridIsCentredOrReplacedByTheNotice) {
    Placement exact = PlaceGrid(80, 25, 25);
    EXPECT_TRUE(exact.fits);
    EXPECT_EQ(exact.originCol, 0);
    EXPECT_EQ(exact.originRow, 0);

    // The spare cells are halved, rounding down: (133 - 80) / 2 = 26 columns and (60 - 50) / 2 = 5
    // rows.
    Placement larger = PlaceGrid(133, 60, 50);
    EXPECT_TRUE(larger.fits);
    EXPECT_EQ(larger.originCol, 26);
    EXPECT_EQ(larger.originRow, 5);

    // One column short, one row short, too low for a 50-row grid, and so tiny that the notice
    // itself has to be held to 3 lines of 10 characters.
    for (auto [columns, rows, gridRows] :
         {std::tuple{79, 25, 25}, {80, 24, 25}, {100, 45, 50}, {10, 3, 25}}) {
        Placement small = PlaceGrid(columns, rows, gridRows);
        EXPECT_FALSE(small.fits) << columns << "x" << rows;
        std::vector<std::string> notice = TooSmallNotice(small);
        EXPECT_LE(notice.size(), static_cast<std::size_t>(rows)) << columns << "x" << rows;
        for (const std::string& line : notice)
            EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << columns << "x" << rows;
    }
    EXPECT_EQ(TooSmallNotice(PlaceGrid(79, 30, 25)),
              std::vector<std::string>{"Please enlarge the terminal to 80 x 25 (it is 79 x 30)"});
    // A page names what its player enlarges, and breaks between its words too.
    EXPECT_EQ(
        TooSmallNotice(PlaceGrid(79, 30, 25), "browser window"),
        std::vector<std::string>{"Please enlarge the browser window to 80 x 25 (it is 79 x 30)"});
    // The size moves to a line of its own because "browser window to 80 x 25" would take 25
    // characters of the 20.
    EXPECT_EQ(TooSmallNotice(PlaceGrid(20, 5, 25), "browser window"),
              (std::vector<std::string>{"Please enlarge the", "browser window to", "80 x 25",
                                        "(it is 20 x 5)"}));
}

TEST(Layout, MouseCellsAreTakenToTheGrid) {
    Placement where = PlaceGrid(100, 31, 25);  // origin 10, 3
    MouseEvent press{MouseEvent::kPress, 0, 15, 8, kShiftNone};
    auto inside = MouseOnGrid(press, where);
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->col, 5);
    EXPECT_EQ(inside->row, 5);

    // Presses and wheel turns off the grid are dropped: it covers terminal columns 10-89, and
    // these fall at 5 and 95.
    EXPECT_FALSE(MouseOnGrid(MouseEvent{MouseEvent::kPress, 0, 5, 8, 0}, where));
    EXPECT_FALSE(MouseOnGrid(MouseEvent{MouseEvent::kWheelUp, 0, 95, 8, 0}, where));
    auto release = MouseOnGrid(MouseEvent{MouseEvent::kRelease, 0, 99, 30, 0}, where);
    ASSERT_TRUE(release.has_value()) << "a press inside still ends";
    EXPECT_EQ(release->col, 79);
    EXPECT_EQ(release->row, 24);
    // Drags and releases are clamped to the nearest edge cell instead, so column 2, row 1, left of
    // and above the origin, becomes 0, 0.
    auto drag = MouseOnGrid(MouseEvent{MouseEvent::kDrag, 0, 2, 1, 0}, where);
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->col, 0);
    EXPECT_EQ(drag->row, 0);

    EXPECT_FALSE(MouseOnGrid(press, PlaceGrid(70, 20, 25))) << "nothing while the notice shows";
}

// The main window of the 25-row screen (63 x 22 at column 8, row 1) and its shadow.
constexpr Rect kMain{8, 1, 63, 22};
// Two columns wider and one row taller than the window, so it ends at column 72, row 23.
constexpr Rect kMainShadowed{8, 1, 65, 23};

TEST(Layout, ASmallerTerminalShowsAViewThatHoldsTheActiveWindow) {
    struct Case {
        const char* name;
        int columns;
        int rows;
        int gridRows;
        // Has to fit whole, or there is no view at all.
        Rect active;
        // The active rectangle with its shadow or open list; shown as far as the room left allows.
        Rect wanted;
        Rect view;  // the grid cells shown
    };
    const Case cases[] = {
        // Nothing below row 23 but desktop: rows 0-23 show.
        {"80 x 24", 80, 24, 25, kMain, kMainShadowed, {0, 0, 80, 24}},
        {"80 x 23: the window whole", 80, 23, 25, kMain, kMainShadowed, {0, 1, 80, 23}},
        {"80 x 22: the window, not its shadow", 80, 22, 25, kMain, kMainShadowed, {0, 1, 80, 22}},
        {"70 columns", 70, 25, 25, kMain, kMainShadowed, {3, 0, 70, 25}},
        {"43-row screen on 25 rows", 80, 25, 43, {8, 10, 63, 22}, {8, 10, 65, 23}, {0, 8, 80, 25}},
        // A list dropped below the window is shown before what lies above.
        {"open list below", 80, 23, 25, {8, 1, 63, 20}, {8, 1, 63, 24}, {0, 1, 80, 23}},
        {"a message box", 80, 12, 25, {20, 9, 40, 7}, {20, 9, 42, 8}, {0, 5, 80, 12}},
        {"wider: centred across", 100, 24, 25, kMain, kMainShadowed, {0, 0, 80, 24}},
    };
    for (const Case& c : cases) {
        // An empty Placement as the previous one starts each case from the grid's top left, so the
        // view shifts only by what overhangs. At 70 columns the shadow ends at column 72, hence
        // the view starts at 73 - 70 = 3.
        Placement where = PlaceView(c.columns, c.rows, c.gridRows, c.active, c.wanted, Placement{});
        ASSERT_TRUE(where.fits) << c.name;
        EXPECT_EQ(where.View(), c.view) << c.name << ": " << where.viewCol << "," << where.viewRow
                                        << " " << where.viewColumns << "x" << where.viewRows;
        // A terminal wider than the grid is centred by the origin while the view stays 80 wide:
        // 100 columns give an origin of 10.
        EXPECT_EQ(where.originCol, c.columns > 80 ? (c.columns - 80) / 2 : 0) << c.name;
        EXPECT_EQ(where.originRow, 0) << c.name;
    }
}

TEST(Layout, TheViewMovesOnlyAsFarAsTheActiveWindowNeeds) {
    Placement first = PlaceView(80, 12, 25, Rect{10, 2, 30, 8}, Rect{10, 2, 32, 9}, Placement{});
    EXPECT_EQ(first.viewRow, 0);
    // Another window lower down becomes active: the view follows it.
    Placement second = PlaceView(80, 12, 25, Rect{30, 12, 30, 8}, Rect{30, 12, 32, 9}, first);
    // The shadow's last row is 20, and a 12-row view that ends there starts at 21 - 12 = 9.
    EXPECT_EQ(second.viewRow, 9);
    // A window inside the view keeps it where it is.
    Placement third = PlaceView(80, 12, 25, Rect{30, 11, 30, 5}, Rect{30, 11, 32, 6}, second);
    // Rows 11-16 already lie within 9-20. Starting from an empty Placement the view would begin at
    // row 5, so this shows that the previous one counts.
    EXPECT_EQ(third.viewRow, 9);
}

// The size asked for is the active window's own, 63 x 22, without the shadow and not the full
// grid.
TEST(Layout, TheNoticeOnlyWhenTheActiveWindowCannotFit) {
    Placement narrow = PlaceView(60, 24, 25, kMain, kMainShadowed, Placement{});
    EXPECT_FALSE(narrow.fits);
    EXPECT_EQ(TooSmallNotice(narrow),
              std::vector<std::string>{"Please enlarge the terminal to 63 x 22 (it is 60 x 24)"});
    Placement low = PlaceView(80, 21, 25, kMain, kMainShadowed, Placement{});
    EXPECT_FALSE(low.fits);
    EXPECT_EQ(TooSmallNotice(low),
              std::vector<std::string>{"Please enlarge the terminal to 63 x 22 (it is 80 x 21)"});
    // A small message box on top fits where the main window does not.
    EXPECT_TRUE(PlaceView(60, 21, 25, Rect{20, 9, 40, 7}, Rect{20, 9, 42, 8}, Placement{}).fits);
    // No window shown: the grid's top left, no notice.
    EXPECT_TRUE(PlaceView(40, 10, 25, Rect{}, Rect{}, Placement{}).fits);
    // A terminal without cells fits nothing, even with no window to show.
    EXPECT_FALSE(PlaceView(0, 0, 25, Rect{}, Rect{}, Placement{}).fits);
}

// Broken between words, a size never split, the notice is whole on every
// terminal from 20 x 5 up; only a smaller one cuts it.
TEST(Layout, TheNoticeWrapsSoItIsWholeDownToTwentyByFive) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(TooSmallNotice(PlaceView(40, 12, 25, kMain, kMainShadowed, Placement{})),
              (Lines{"Please enlarge the terminal to 63 x 22", "(it is 40 x 12)"}));
    EXPECT_EQ(TooSmallNotice(PlaceView(20, 5, 25, kMain, kMainShadowed, Placement{})),
              (Lines{"Please enlarge the", "terminal to 63 x 22", "(it is 20 x 5)"}));
    for (int columns = 20; columns < 80; ++columns) {
        for (int rows = 5; rows < 25; ++rows) {
            Placement small = PlaceView(columns, rows, 25, kMain, kMainShadowed, Placement{});
            // From 63 x 22 up the window fits and there is no notice to check.
            if (small.fits) continue;
            std::string joined;
            const Lines notice = TooSmallNotice(small);
            EXPECT_LE(notice.size(), static_cast<std::size_t>(rows));
            for (const std::string& line : notice) {
                EXPECT_LE(line.size(), static_cast<std::size_t>(columns));
                joined += (joined.empty() ? "" : " ") + line;
            }
            // Joining the lines with single spaces must give back the full sentence, which proves
            // that no word was cut or lost at a break.
            EXPECT_EQ(joined, "Please enlarge the terminal to 63 x 22 (it is " +
                                  std::to_string(columns) + " x " + std::to_string(rows) + ")");
        }
    }
    EXPECT_EQ(TooSmallNotice(PlaceView(10, 2, 25, kMain, kMainShadowed, Placement{})),
              (Lines{"Please", "enlarge"}));
}

TEST(Layout, MouseCellsAreTakenThroughTheView) {
    Placement where = PlaceView(80, 23, 25, kMain, kMainShadowed, Placement{});  // rows 1-23
    ASSERT_EQ(where.viewRow, 1);
    auto press = MouseOnGrid(MouseEvent{MouseEvent::kPress, 0, 10, 0, 0}, where);
    ASSERT_TRUE(press.has_value());
    EXPECT_EQ(press->col, 10);
    EXPECT_EQ(press->row, 1) << "the terminal's top row is the grid's row 1";
    // Row 30 lies beyond the terminal's 23 rows, so the release is clamped to the view's last row,
    // 1 + 23 - 1 = 23, not to the grid's last row, 24.
    auto release = MouseOnGrid(MouseEvent{MouseEvent::kRelease, 0, 10, 30, 0}, where);
    ASSERT_TRUE(release.has_value());
    EXPECT_EQ(release->row, 23) << "held to the last row shown";
}

}  // namespace
}  // namespace tk

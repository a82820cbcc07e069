/*
 * Checks the arithmetic that fits an 80-column grid to a terminal. A row count is chosen first,
 * then PlaceGrid turns terminal and grid sizes into a Placement. Both the notice and the mouse
 * translation work from that Placement, so its origin and fits flag decide their results.
 */
#include "toolkit/terminal/layout.h"

#include <gtest/gtest.h>

namespace tk::terminal {
namespace {

TEST(Layout, GridRowsFollowTheTerminalAtStart) {
    struct Case {
        int terminalRows;
        int gridRows;
    };
    // Values straddle each threshold: 42 rows still give 25, 43 give 43. Ten rows also give 25,
    // although that grid cannot fit.
    for (auto [terminalRows, gridRows] :
         {Case{10, 25}, {25, 25}, {42, 25}, {43, 43}, {49, 43}, {50, 50}, {120, 50}})
        EXPECT_EQ(ChooseGridRows(terminalRows), gridRows) << terminalRows;
}

TEST(Layout, GridIsCentredOrReplacedByTheNotice) {
    Placement exact = PlaceGrid(80, 25, 25);
    EXPECT_TRUE(exact.fits);
    EXPECT_EQ(exact.originCol, 0);
    EXPECT_EQ(exact.originRow, 0);

    // Spare cells are halved, rounding down: (133 - 80) / 2 = 26 and (60 - 50) / 2 = 5.
    Placement larger = PlaceGrid(133, 60, 50);
    EXPECT_TRUE(larger.fits);
    EXPECT_EQ(larger.originCol, 26);
    EXPECT_EQ(larger.originRow, 5);

    // One short dimension is enough to fail; at 10 columns the notice must still fit the width.
    for (auto [columns, rows, gridRows] :
         {std::tuple{79, 25, 25}, {80, 24, 25}, {100, 45, 50}, {10, 3, 25}}) {
        Placement small = PlaceGrid(columns, rows, gridRows);
        EXPECT_FALSE(small.fits) << columns << "x" << rows;
        std::string notice = TooSmallNotice(small);
        EXPECT_LE(notice.size(), static_cast<std::size_t>(columns)) << "one line";
    }
    EXPECT_EQ(TooSmallNotice(PlaceGrid(79, 30, 25)),
              "Please enlarge the terminal to 80 x 25 (it is 79 x 30)");
}

TEST(Layout, MouseCellsAreTakenToTheGrid) {
    Placement where = PlaceGrid(100, 31, 25);  // origin 10, 3
    MouseEvent press{MouseEvent::kPress, 0, 15, 8, kShiftNone};
    auto inside = MouseOnGrid(press, where);
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->col, 5);
    EXPECT_EQ(inside->row, 5);

    // The grid covers columns 10 to 89, so 5 and 95 miss it.
    EXPECT_FALSE(MouseOnGrid(MouseEvent{MouseEvent::kPress, 0, 5, 8, 0}, where));
    EXPECT_FALSE(MouseOnGrid(MouseEvent{MouseEvent::kWheelUp, 0, 95, 8, 0}, where));
    // Releases and drags outside are clamped to the nearest edge: 99 - 10 = 89 becomes 79, and 2 -
    // 10 = -8 becomes 0.
    auto release = MouseOnGrid(MouseEvent{MouseEvent::kRelease, 0, 99, 30, 0}, where);
    ASSERT_TRUE(release.has_value()) << "a press inside still ends";
    EXPECT_EQ(release->col, 79);
    EXPECT_EQ(release->row, 24);
    auto drag = MouseOnGrid(MouseEvent{MouseEvent::kDrag, 0, 2, 1, 0}, where);
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->col, 0);
    EXPECT_EQ(drag->row, 0);

    EXPECT_FALSE(MouseOnGrid(press, PlaceGrid(70, 20, 25))) << "nothing while the notice shows";
}

}  // namespace
}  // namespace tk::terminal

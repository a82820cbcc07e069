/*
 * Applies desktop wallpapers to an app on a headless screen and checks the composed cells: glyphs,
 * colours and the desktop character attribute. Wallpapers 0 to 4 are one repeated character, while
 * 5 to 7 are pictures, which leave that attribute at 0. Tables of expected rows give the place of
 * each part at 25, 43 and 50 screen rows, and the picture tests walk those tables. Each test calls
 * Start first, then draws, then reads the screen through the fixture's helpers. Rows and columns
 * count from 1.
 */
#include "appearance/wallpaper.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "screen_text.h"
#include "toolkit/headless/headless.h"

namespace vexlan {
namespace {

using testing::CellAt;
using testing::Glyphs;
using testing::Repeat;

// The character code in a cell, which Glyphs returns as "█": the Logo's bars are checked in both
// forms.
constexpr std::uint8_t kBlockChar = 219;

class WallpaperTest : public ::testing::Test {
  protected:
    // Must run before App() or Screen(), since both dereference app_. Tests that loop over heights
    // call it again for each one.
    void Start(int rows) {
        backend_ = std::make_unique<tk::HeadlessBackend>(rows);
        app_ = std::make_unique<tk::App>(*backend_);
    }
    tk::App& App() { return *app_; }
    // Calls Compose() on every use, so a check made after ApplyWallpaper reads the screen as that
    // call left it.
    const tk::ScreenBuffer& Screen() { return app_->Compose(); }

    // Every cell of the screen outside `inside` is a blank on black.
    void ExpectBlankOutside(const std::function<bool(int row, int col)>& inside) {
        const tk::ScreenBuffer& screen = Screen();
        for (int row = 1; row <= screen.Rows(); ++row)
            for (int col = 1; col <= tk::kScreenColumns; ++col) {
                if (inside(row, col)) continue;
                const tk::Cell& cell = CellAt(screen, row, col);
                // A failed ASSERT returns from this helper only, so the first bad cell ends the
                // scan but the calling test goes on.
                ASSERT_TRUE(cell.ch == ' ' && cell.Back() == tk::kBlack)
                    << "row " << row << " col " << col;
            }
    }
    // Both end columns are included. The background is checked too, although a full block hides it
    // from view.
    void ExpectBlocks(int row, int firstCol, int lastCol, int fore, int back) {
        const tk::ScreenBuffer& screen = Screen();
        for (int col = firstCol; col <= lastCol; ++col) {
            const tk::Cell& cell = CellAt(screen, row, col);
            ASSERT_EQ(cell.ch, kBlockChar) << "row " << row << " col " << col;
            ASSERT_EQ(cell.Fore(), fore) << "row " << row << " col " << col;
            ASSERT_EQ(cell.Back(), back) << "row " << row << " col " << col;
        }
    }

  private:
    // Declared before app_ because members are destroyed in reverse order: the app, built on
    // *backend_, goes first.
    std::unique_ptr<tk::HeadlessBackend> backend_;
    std::unique_ptr<tk::App> app_;
};

TEST_F(WallpaperTest, FillWallpapersSetTheDesktopCharacter) {
    Start(25);
    struct Case {
        int wallpaper;
        int fill;
        const char* glyph;
    };
    for (const Case& c : {Case{0, 176, "░"}, Case{1, 177, "▒"}, Case{2, 178, "▓"}, Case{3, 2, "☻"},
                          Case{4, 254, "■"}}) {
        ApplyWallpaper(App(), c.wallpaper);
        EXPECT_EQ(App().GetAttr(tk::kAttrDesktopChar), c.fill);
        EXPECT_EQ(Glyphs(Screen(), 13, 1, 3), Repeat(c.glyph, 3)) << c.wallpaper;
        // The bottom right cell shows that the fill's colours reach the far corner, not just the
        // cells sampled in row 13.
        EXPECT_EQ(CellAt(Screen(), 25, 80).attr, tk::MakeAttr(7, 0));
    }
    // Nothing selected: no wallpaper action.
    for (int w : {-1, 8}) {
        // The loop above ends on wallpaper 4, so 254 is still set and any change by -1 or 8 would
        // show.
        ApplyWallpaper(App(), w);
        EXPECT_EQ(App().GetAttr(tk::kAttrDesktopChar), 254);
    }
}

// Where the Logo's parts stand at each screen height.
struct LogoLayout {
    int rows;
    int first, last;  // rows of the banner, margins included
    // Equal to first and last when there is no margin, as at 25 rows. At 43 rows the banner starts
    // at row 2 and its border at row 3, leaving one blank row.
    int topBorder, bottomBorder;
    std::set<int> bars;
    // First rows of the two pane bands, and the height they share. At 25 rows the bands are 5 to 9
    // and 11 to 15, filling the gaps between bars 4, 10 and 16.
    int topPanes, bottomPanes, paneHeight;
    std::vector<int> textRows;
};

const LogoLayout kLogoLayouts[] = {
    {25, 2, 22, 2, 22, {4, 10, 16}, 5, 11, 5, {18, 19, 20}},
    {43, 2, 42, 3, 41, {7, 8, 17, 18, 27, 28}, 9, 19, 8, {31, 33, 35}},
    {50, 4, 44, 5, 43, {9, 10, 19, 20, 29, 30}, 11, 21, 8, {33, 35, 37}},
};

TEST_F(WallpaperTest, LogoStandsWhereTheScreenHeightPutsIt) {
    for (const LogoLayout& layout : kLogoLayouts) {
        SCOPED_TRACE(layout.rows);
        Start(layout.rows);
        DrawWallpaper(App(), kPictureLogo);
        EXPECT_EQ(App().GetAttr(tk::kAttrDesktopChar), 0);
        EXPECT_FALSE(App().AllHidden());
        // The banner is 38 columns wide, 20 to 57, at every height; only its rows differ.
        ExpectBlankOutside([&](int row, int col) {
            return row >= layout.first && row <= layout.last && col >= 20 && col <= 57;
        });
        const tk::ScreenBuffer& screen = Screen();
        for (int row = layout.first; row <= layout.last; ++row)
            for (int col = 20; col <= 57; ++col) ASSERT_EQ(CellAt(screen, row, col).Back(), 7);

        std::string blanks = Repeat(" ", 38);
        if (layout.first != layout.topBorder) {
            EXPECT_EQ(Glyphs(screen, layout.first, 20, 38), blanks);
            EXPECT_EQ(Glyphs(screen, layout.last, 20, 38), blanks);
        }
        // A blank column stands on each side of the frame, so the corners fall in columns 21 and
        // 56 and 34 columns remain inside, 22 to 55.
        EXPECT_EQ(Glyphs(screen, layout.topBorder, 20, 38), " ┌" + Repeat("─", 34) + "┐ ");
        EXPECT_EQ(Glyphs(screen, layout.bottomBorder, 20, 38), " └" + Repeat("─", 34) + "┘ ");

        // The end of each band is exclusive: a top band from 5 with height 5 takes rows 5 to 9,
        // and row 10 is a bar.
        auto inPanes = [&](int row) {
            return (row >= layout.topPanes && row < layout.topPanes + layout.paneHeight) ||
                   (row >= layout.bottomPanes && row < layout.bottomPanes + layout.paneHeight);
        };
        for (int row = layout.topBorder + 1; row < layout.bottomBorder; ++row) {
            EXPECT_EQ(Glyphs(screen, row, 20, 2), " │") << row;
            EXPECT_EQ(Glyphs(screen, row, 56, 2), "│ ") << row;
            // Bars are 20 blocks centred in the 34 inner columns: 7 blanks, columns 29 to 48, then
            // 7 blanks.
            if (layout.bars.count(row)) {
                EXPECT_EQ(Glyphs(screen, row, 22, 34),
                          Repeat(" ", 7) + Repeat("█", 20) + Repeat(" ", 7))
                    << row;
                ExpectBlocks(row, 29, 48, tk::kBlack, tk::kWhite);
            } else if (inPanes(row)) {
                bool top = row < layout.bottomPanes;
                EXPECT_EQ(Glyphs(screen, row, 22, 7), Repeat(" ", 7));
                EXPECT_EQ(Glyphs(screen, row, 49, 7), Repeat(" ", 7));
                // Three posts, each two columns wide, start at 29, 38 and 47. They leave two panes
                // of seven columns, 31 to 37 and 40 to 46.
                for (int post : {29, 38, 47}) ExpectBlocks(row, post, post + 1, tk::kBlack, 7);
                ExpectBlocks(row, 31, 37, top ? tk::kRed : tk::kBlue, tk::kWhite);
                ExpectBlocks(row, 40, 46, top ? tk::kGreen : tk::kYellow, tk::kWhite);
            } else if (std::find(layout.textRows.begin(), layout.textRows.end(), row) ==
                       layout.textRows.end()) {
                // Rows that are neither bar, pane nor text must be empty. Text rows are passed
                // over here and read after the loop.
                EXPECT_EQ(Glyphs(screen, row, 22, 34), Repeat(" ", 34)) << row;
            }
        }
        std::string text;
        for (int row : layout.textRows) {
            // The "|" between rows keeps a phrase from matching across two of them, so each must
            // stand whole in one row.
            text += Glyphs(screen, row, 22, 34) + "|";
            for (int col = 22; col <= 55; ++col) ASSERT_EQ(CellAt(screen, row, col).Fore(), 0);
        }
        EXPECT_NE(text.find("VEXLAN EDITOR"), std::string::npos) << text;
        EXPECT_NE(text.find("Version"), std::string::npos) << text;
    }
}

TEST_F(WallpaperTest, BricksCoverEveryRowWithJointsShiftingByFour) {
    // Eight glyphs repeated ten times fill 80 columns. Here "┴" is in column 3 and "┬" in column
    // 7, and rowB swaps them, so a joint going down from one row meets one going up from the next.
    const std::string rowA = Repeat("──┴───┬─", 10);
    const std::string rowB = Repeat("──┬───┴─", 10);
    for (int rows : {25, 43, 50}) {
        SCOPED_TRACE(rows);
        Start(rows);
        DrawWallpaper(App(), kPictureBricks);
        EXPECT_EQ(App().GetAttr(tk::kAttrDesktopChar), 0);
        const tk::ScreenBuffer& screen = Screen();
        for (int row = 1; row <= rows; ++row) {
            ASSERT_EQ(Glyphs(screen, row, 1, 80), row % 2 == 1 ? rowA : rowB) << row;
            for (int col = 1; col <= 80; ++col)
                ASSERT_EQ(CellAt(screen, row, col).attr, tk::MakeAttr(tk::kBlack, tk::kRed));
        }
    }
}

// The Window picture: rows of the two frame lines, and how far each row reaches.
struct WindowLayout {
    int rows;
    int top;
    // The window is two frames side by side, stacked twice: at 25 rows the upper pair spans rows 4
    // to 10 and the lower pair 11 to 17.
    std::set<int> frameTops, frameBottoms;
    std::vector<int> windowLengths;  // rows of the window and its trail, from column 20
    std::vector<int> trailBlanks;    // the trail's rows below it: blanks, then blocks to column 80
};

const WindowLayout kWindowLayouts[] = {
    {25,
     4,
     {4, 11},
     {10, 17},
     {18, 20, 23, 29, 32, 36, 39, 42, 45, 48, 53, 55, 58, 60},
     {1, 3, 5, 6, 8, 10}},
    {43,
     10,
     {10, 18},
     {17, 25},
     {18, 20, 23, 25, 29, 32, 36, 39, 42, 45, 48, 50, 53, 55, 58, 60},
     {1, 3, 5, 6, 8, 10, 11, 14, 16, 19}},
    {50,
     12,
     {12, 20},
     {19, 27},
     {18, 20, 23, 25, 29, 32, 36, 39, 42, 45, 48, 50, 53, 55, 58, 60},
     {1, 3, 5, 6, 8, 10, 11, 14, 16, 19}},
};

TEST_F(WallpaperTest, WindowAndItsTrailStandWhereTheScreenHeightPutsThem) {
    for (const WindowLayout& layout : kWindowLayouts) {
        SCOPED_TRACE(layout.rows);
        Start(layout.rows);
        DrawWallpaper(App(), kPictureWindow);
        EXPECT_EQ(App().GetAttr(tk::kAttrDesktopChar), 0);
        int windowRows = static_cast<int>(layout.windowLengths.size());
        // For 25 rows: 4 + 14 + 6 - 1 = 23, the last row of the trail.
        int last = layout.top + windowRows + static_cast<int>(layout.trailBlanks.size()) - 1;
        // Last column the picture may use in a row. A length of 18 gives 19 + 18 = 37, the window
        // alone; rows below the window reach 80. Outside the picture 0 makes the column test
        // false, so the whole row must be blank.
        auto reach = [&](int row) {
            if (row < layout.top || row > last) return 0;
            return row < layout.top + windowRows ? 19 + layout.windowLengths[row - layout.top] : 80;
        };
        ExpectBlankOutside([&](int row, int col) { return col >= 20 && col <= reach(row); });
        const tk::ScreenBuffer& screen = Screen();
        for (int row = layout.top; row < layout.top + windowRows; ++row) {
            if (layout.frameTops.count(row)) {
                EXPECT_EQ(Glyphs(screen, row, 20, 18),
                          "┌" + Repeat("─", 7) + "┐┌" + Repeat("─", 7) + "┐");
            } else if (layout.frameBottoms.count(row)) {
                EXPECT_EQ(Glyphs(screen, row, 20, 18),
                          "└" + Repeat("─", 7) + "┘└" + Repeat("─", 7) + "┘");
            } else {
                EXPECT_EQ(Glyphs(screen, row, 20, 18),
                          "│" + Repeat("█", 7) + "││" + Repeat("█", 7) + "│");
            }
            // Columns 20 to 37 hold the window and the trail starts at 38. The top row reaches
            // only 37 and has no trail; at 25 rows the next one, with length 20, has blocks in 38
            // and 39.
            if (reach(row) >= 38) ExpectBlocks(row, 38, reach(row), tk::kYellow, tk::kBlack);
            for (int col = 20; col < 38; ++col) ASSERT_EQ(CellAt(screen, row, col).Fore(), 14);
        }
        for (std::size_t i = 0; i < layout.trailBlanks.size(); ++i) {
            int row = layout.top + windowRows + static_cast<int>(i);
            // One blank puts the first block in column 21, three put it in column 23, so the left
            // edge steps right on the way down.
            int blocksFrom = 20 + layout.trailBlanks[i];
            EXPECT_EQ(Glyphs(screen, row, 20, layout.trailBlanks[i]),
                      Repeat(" ", layout.trailBlanks[i]));
            ExpectBlocks(row, blocksFrom, 80, tk::kYellow, tk::kBlack);
        }
    }
}

TEST_F(WallpaperTest, AFillCharacterAfterAPictureReplacesIt) {
    Start(25);
    ApplyWallpaper(App(), 6);  // Bricks
    EXPECT_EQ(App().GetAttr(tk::kAttrDesktopChar), 0);
    ApplyWallpaper(App(), 1);  // Shading 1
    EXPECT_EQ(App().GetAttr(tk::kAttrDesktopChar), 177);
    // Reads every column of every row, as a piece of the bricks left anywhere would break the run
    // of "▒".
    for (int row = 1; row <= 25; ++row)
        ASSERT_EQ(Glyphs(Screen(), row, 1, 80), Repeat("▒", 80)) << row;
    EXPECT_EQ(CellAt(Screen(), 1, 1).attr, tk::MakeAttr(App().GetAttr(tk::kAttrDesktopFore),
                                                        App().GetAttr(tk::kAttrDesktopBack)));
}

TEST_F(WallpaperTest, ASecondPictureReplacesTheFirst) {
    Start(25);
    ApplyWallpaper(App(), 5);  // Logo
    ApplyWallpaper(App(), 7);  // Window
    // The Logo has its top border here at 25 rows, while the Window starts at row 4, so these
    // cells must be blank again.
    EXPECT_EQ(Glyphs(Screen(), 2, 20, 3), "   ");
    EXPECT_EQ(Glyphs(Screen(), 4, 20, 1), "┌");
    // The Logo gave this cell background 7, so black shows that its colours went along with its
    // glyphs.
    EXPECT_EQ(CellAt(Screen(), 2, 21).Back(), tk::kBlack);
}

}  // namespace
}  // namespace vexlan

// The "&" markers of a caption, read alike for what is shown, the access key
// and the colour of each painted cell.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/paint.h"

namespace tk {
namespace {

struct MarkerCase {
    const char* caption;
    const char* shown;
    char key;
    int keyCell;  // the painted cell in the access-key colour, -1 for none
};

class CaptionMarkers : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(CaptionMarkers, ShownTextKeyAndPaintedCellsAgree) {
    const MarkerCase& c = GetParam();
    EXPECT_EQ(ShownCaption(c.caption), c.shown);
    EXPECT_EQ(AccessKey(c.caption), c.key);

    ScreenBuffer screen(25);
    ScreenAttributes attrs;
    Painter painter{screen, attrs, Rect{0, 0, screen.Columns(), screen.Rows()}};
    constexpr int kFore = 1, kBack = 7;
    int used = painter.Caption(0, 0, c.caption, kFore, kBack, true);
    std::string painted;
    int keyCell = -1;
    for (int col = 0; col < used; ++col) {
        painted.push_back(static_cast<char>(screen.At(col, 0).ch));
        if (screen.At(col, 0).attr == MakeAttr(attrs.Get(kAttrAccessKeyFore), kBack)) {
            EXPECT_EQ(keyCell, -1) << "a second cell in the access-key colour";
            keyCell = col;
        }
    }
    EXPECT_EQ(painted, c.shown);
    EXPECT_EQ(keyCell, c.keyCell);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionMarkers,
    ::testing::Values(MarkerCase{"&Leader", "Leader", 'L', 0},
                      MarkerCase{"C&olonists", "Colonists", 'O', 1},
                      MarkerCase{"Plain", "Plain", 0, -1},
                      MarkerCase{"&&Both", "&Both", 0, -1},        // "&&" is one "&", no key
                      MarkerCase{"a&&&b", "a&b", 'B', 2},          // the key after a shown "&"
                      MarkerCase{"&One &Two", "One Two", 'O', 0},  // only the first key counts
                      MarkerCase{"End&", "End", 0, -1},            // a lone marker at the end
                      MarkerCase{"&1 Save", "1 Save", '1', 0}));   // digits stay as they are

TEST(CaptionMarkers, ACaptionCutAtItsWidthPaintsNoMore) {
    ScreenBuffer screen(25);
    screen.Fill(Cell{'.', MakeAttr(7, 0)});
    ScreenAttributes attrs;
    Painter painter{screen, attrs, Rect{0, 0, screen.Columns(), screen.Rows()}};
    EXPECT_EQ(painter.Caption(0, 0, "Fa&ctories", 0, 7, true, 3), 3);
    EXPECT_EQ(screen.At(2, 0).ch, 'c');
    EXPECT_EQ(screen.At(2, 0).attr, MakeAttr(attrs.Get(kAttrAccessKeyFore), 7));
    EXPECT_EQ(screen.At(3, 0).ch, '.');
}

}  // namespace
}  // namespace tk

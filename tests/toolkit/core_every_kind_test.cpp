#include <gtest/gtest.h>

#include "tests/toolkit/core_fixture.h"

namespace tk::testing {
namespace {

// The test window with a drop-down list and a menu bar added: every kind at once.
WindowDescription EveryKind() {
    WindowDescription description = TestWindow();
    description.controls.push_back(ControlRow(K::kComboBox, "cboPick", kNoIndex, "", 9, 20, 14));
    description.menus = {
        {"mnuFile", "&File", {{"mnuFileItem", 1, "&Open"}, {"mnuFileItem", 2, "-"}}}};
    return description;
}

class CoreEveryKind : public CoreTest {};

TEST_F(CoreEveryKind, AWindowOfEveryKindIsDrivenByKeysAndMouseAndReadBack) {
    WindowDescription description = EveryKind();
    RecordAll(description, Event::kClick);
    Record(description, "mnuFileItem", Event::kClick);
    Form& form = ShowDescribed(description);
    form("lstItems").AddItem(tk::Cp437Text("alpha"));
    form("cboPick").AddItem(tk::Cp437Text("first"));
    form("cboPick").AddItem(tk::Cp437Text("second"));
    EXPECT_EQ(form.ClientRow(), form.Top() + 2);  // below the frame line and the menu bar
    EXPECT_NE(Text(form.ClientCol(), form.Top() + 1, 8).find("File"), std::string::npos);

    std::vector<std::string> visited;
    for (int i = 0; i < 7; ++i) {
        Key(kKeyTab);
        visited.push_back(form.ActiveControl()->Name());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"lstItems", "chkFlag", "picCell", "cmdOK",
                                                 "cmdCancel", "cboPick", "txtName"}));

    form("cboPick").SetFocus();
    Key(kKeyDown);  // the closed drop-down list changes its selection
    EXPECT_EQ(form("cboPick").Text(), "first");
    Type("xy");  // the text box is not focused: nothing is typed anywhere
    EXPECT_EQ(form("txtName").Text(), "abc");

    Key('F', kAlt);  // the menu opens over everything and takes the keys
    EXPECT_TRUE(app.HasOverlay());
    Key(kKeyEnter);
    EXPECT_FALSE(app.HasOverlay());
    ClickOn(form("lstItems"), 2, 1);
    ClickOn(form("chkFlag"));
    EXPECT_EQ(events, (std::vector<std::string>{"cboPick click", "mnuFileItem(1) click",
                                                "lstItems click", "chkFlag click"}));
    EXPECT_EQ(Text(form("chkFlag").ScreenCol(), form("chkFlag").ScreenRow(), 3), "[X]");
}

// Every kind draws inside its own rectangle, border included, and nowhere
// else: painted alone on a screen of marks, focused or not, enabled or not,
// flat or three-dimensional, it leaves every mark outside its cells.
TEST_F(CoreEveryKind, EveryKindDrawsInsideItsRectangleOnly) {
    Form& form = ShowDescribed(EveryKind());
    form("lstItems").AddItem(tk::Cp437Text("a long item that is cut at the edge"));
    form("cboPick").AddItem(tk::Cp437Text("a long item that is cut at the edge"));
    form("cboPick").SetListIndex(0);
    form("txtName").SetText(tk::Cp437Text("a long text that scrolls"));
    constexpr Cell kMark{'*', MakeAttr(kYellow, kMagenta)};
    for (int threeD : {-1, 0}) {
        app.SetAttr(kAttrThreeD, threeD);
        for (const auto& owned : form.Controls()) {
            Control& control = *owned;
            if (control.IsMenu()) continue;
            Rect own{control.ScreenCol(), control.ScreenRow(), control.Width(), control.Height()};
            for (bool enabled : {true, false}) {
                control.SetEnabled(enabled);
                for (bool focused : {false, true}) {
                    ScreenBuffer screen(25);
                    screen.Fill(kMark);
                    Painter painter{screen, app.Attributes(), Rect{0, 0, screen.Columns(), 25},
                                    own.col, own.row};
                    control.Paint(painter, focused);
                    for (int row = 0; row < screen.Rows(); ++row) {
                        for (int col = 0; col < screen.Columns(); ++col) {
                            if (own.Contains(col, row)) continue;
                            EXPECT_EQ(screen.At(col, row), kMark)
                                << control.FullName() << " at " << col << ", " << row
                                << (focused ? ", focused" : "") << (enabled ? "" : ", disabled")
                                << (threeD != 0 ? ", 3D" : "");
                        }
                    }
                }
                control.SetEnabled(true);
            }
        }
    }
}

}  // namespace
}  // namespace tk::testing

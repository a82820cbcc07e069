// Menus on the headless backend: keyboard and mouse paths, what can never be
// chosen, and how a dropped menu looks.
#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/cp437.h"
#include "toolkit/error.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace tk {
namespace {

// frmMenus at (0, 0), 40 x 12, frame kind 5: the bar is screen row 1 and its
// titles " File " and " Edit " stand at screen columns 2-7 and 8-13. Each menu
// drops with its item captions under its title's text: File's frame on row 2,
// its items on rows 3-7 from column 3, a check mark column before them.
constexpr int kBarRow = 1;
constexpr int kFileCol = 3;  // the F of " File "
constexpr int kEditCol = 9;
constexpr int kItemCol = kFileCol;
int ItemRow(int shownPosition) {
    return 3 + shownPosition;
}

class MenuTest : public ::testing::Test {
  protected:
    MenuTest() : app(backend) {
        WindowDescription description;
        description.name = "frmMenus";
        description.caption = "Menus";
        description.width = 40;
        description.height = 12;
        description.controls.push_back(
            ControlRow(ControlKind::kTextBox, "txtName", kNoIndex, "", 1, 1, 10));
        description.menus = {
            {"mnuFile",
             "&File",
             {{"mnuFileSub", 1, "&Open"},
              {"mnuFileSub", 2, "-"},
              {"mnuFileSub", 3, "&Disabled"},
              {"mnuFileSub", 4, "&Hidden"},
              {"mnuFileSub", 5, "&Check"},
              {"mnuFileSub", 6, "E&xit"}}},
            {"mnuEdit", "&Edit", {{"mnuEditSub", 0, "&Copy"}, {"mnuEditSub", 1, "&Paste"}}},
        };
        auto record = [this](Form& form, EventArgs& args) {
            chosen.push_back(args.index);
            menuOpenInHandler = form.Application().HasOverlay() || form.Menus()->IsOpen();
        };
        description.bindings = {{"mnuFileSub", Event::kClick, record},
                                {"mnuEditSub", Event::kClick, record}};
        form = &app.LoadDescribed(description);
        (*form)("mnuFileSub", 3).SetEnabled(false);
        (*form)("mnuFileSub", 4).SetVisible(false);
        (*form)("mnuFileSub", 5).SetChecked(true);
        form->Show();
    }

    void Key(int keyCode, int ch = 0, int shift = kShiftNone) {
        app.Dispatch(InputEvent::Key(keyCode, ch, shift));
    }
    void Click(int col, int row) {
        app.Dispatch(InputEvent::Mouse(MouseEvent::kPress, col, row));
        app.Dispatch(InputEvent::Mouse(MouseEvent::kRelease, col, row));
    }
    const Cell& At(int col, int row) { return app.Compose().At(col, row); }
    std::string Text(int col, int row, int length) {
        std::string text;
        for (int i = 0; i < length; ++i) AppendUtf8(text, Cp437ToUnicode(At(col + i, row).ch));
        return text;
    }
    bool MenuShown() { return Text(kItemCol, ItemRow(0), 4) == "Open"; }

    HeadlessBackend backend;
    App app;
    Form* form = nullptr;
    std::vector<int> chosen;
    bool menuOpenInHandler = true;
};

TEST_F(MenuTest, KeyboardPathsChooseOnlySelectableItems) {
    struct Case {
        const char* name;
        std::vector<InputEvent> keys;
        std::vector<int> chosen;
    };
    const std::vector<Case> cases = {
        {"F10 Enter Enter chooses the first item",
         {InputEvent::Key(kKeyF10), InputEvent::Key(kKeyEnter), InputEvent::Key(kKeyEnter)},
         {1}},
        {"F10 Right Down opens Edit",
         {InputEvent::Key(kKeyF10), InputEvent::Key(kKeyRight), InputEvent::Key(kKeyDown),
          InputEvent::Key(kKeyDown), InputEvent::Key(kKeyEnter)},
         {1}},
        {"Down skips the separator, the disabled and the hidden item",
         {InputEvent::Key('F', 0, kAlt), InputEvent::Key(kKeyDown), InputEvent::Key(kKeyEnter)},
         {5}},
        {"Up wraps from the first item to the last",
         {InputEvent::Key('F', 0, kAlt), InputEvent::Key(kKeyUp), InputEvent::Key(kKeyEnter)},
         {6}},
        {"End goes to the last item and Home back to the first",
         {InputEvent::Key('F', 0, kAlt), InputEvent::Key(kKeyEnd), InputEvent::Key(kKeyEnter),
          InputEvent::Key('F', 0, kAlt), InputEvent::Key(kKeyDown), InputEvent::Key(kKeyHome),
          InputEvent::Key(kKeyEnter)},
         {6, 1}},
        {"Left wraps from the first menu to the last",
         {InputEvent::Key('F', 0, kAlt), InputEvent::Key(kKeyLeft), InputEvent::Key(kKeyEnter)},
         {0}},
        {"a plain access letter chooses",
         {InputEvent::Key('F', 0, kAlt), InputEvent::Key('X', 'x')},
         {6}},
        {"a disabled item's letter chooses nothing",
         {InputEvent::Key('F', 0, kAlt), InputEvent::Key('D', 'd'), InputEvent::Key(kKeyEscape)},
         {}},
        {"a hidden item's letter chooses nothing",
         {InputEvent::Key('F', 0, kAlt), InputEvent::Key('H', 'h'), InputEvent::Key(kKeyEscape)},
         {}},
        {"Alt+letter in an open menu switches menus",
         {InputEvent::Key('F', 0, kAlt), InputEvent::Key('E', 0, kAlt), InputEvent::Key('P', 'p')},
         {1}},
        {"Esc closes without choosing",
         {InputEvent::Key('E', 0, kAlt), InputEvent::Key(kKeyEscape), InputEvent::Key(kKeyEnter)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        for (const InputEvent& key : c.keys) app.Dispatch(key);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_FALSE(app.HasOverlay());
        EXPECT_FALSE(form->Menus()->IsOpen());
    }
}

TEST_F(MenuTest, ChoosingClosesTheMenuBeforeTheHandlerRuns) {
    Key('E', 0, kAlt);
    ASSERT_TRUE(app.HasOverlay());
    Key(kKeyEnter);
    EXPECT_EQ(chosen, std::vector<int>{0});
    EXPECT_FALSE(menuOpenInHandler);
}

TEST_F(MenuTest, F10HighlightsTheFirstTitleWithoutDroppingIt) {
    Key(kKeyF10);
    EXPECT_TRUE(form->Menus()->IsOpen());
    EXPECT_EQ(At(kFileCol, kBarRow).Back(), app.GetAttr(kAttrMenuSelectedBack));
    EXPECT_EQ(At(kEditCol, kBarRow).Back(), app.GetAttr(kAttrMenuBack));
    EXPECT_FALSE(MenuShown());
    Key(kKeyF10);
    EXPECT_FALSE(form->Menus()->IsOpen());
}

TEST_F(MenuTest, MousePathsChooseOnlySelectableItems) {
    Click(kFileCol, kBarRow);
    ASSERT_TRUE(MenuShown());
    // Shown items: Open, separator, Disabled, Check, Exit (Hidden is left out).
    Click(kItemCol, ItemRow(1));
    Click(kItemCol, ItemRow(2));
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(MenuShown());
    Click(kItemCol, ItemRow(4));
    EXPECT_EQ(chosen, std::vector<int>{6});
    EXPECT_FALSE(app.HasOverlay());

    // A press on the other title moves there; a click elsewhere closes.
    Click(kFileCol, kBarRow);
    Click(kEditCol, kBarRow);
    EXPECT_EQ(Text(kEditCol, ItemRow(0), 4), "Copy");
    Click(30, 9);
    EXPECT_FALSE(app.HasOverlay());
    EXPECT_EQ(chosen, std::vector<int>{6});
}

TEST_F(MenuTest, ADisabledMenuDoesNotDrop) {
    (*form)("mnuEdit").SetEnabled(false);
    Click(kEditCol, kBarRow);
    Key('E', 0, kAlt);
    EXPECT_FALSE(app.HasOverlay());
    EXPECT_EQ(At(kEditCol, kBarRow).Fore(), app.GetAttr(kAttrDisabledFore));
}

TEST_F(MenuTest, DroppedMenuLook) {
    app.SetAttr(kAttrMenuBack, kCyan);
    app.SetAttr(kAttrMenuFore, kBlue);
    app.SetAttr(kAttrMenuSelectedBack, kRed);
    app.SetAttr(kAttrMenuSelectedFore, kYellow);
    app.SetAttr(kAttrAccessKeyFore, kBrightWhite);
    app.SetAttr(kAttrDisabledFore, kGrey);
    app.SetAttr(kAttrShadow, -1);
    Key('F', 0, kAlt);

    EXPECT_EQ(Text(1, 2, 1), "┌");
    EXPECT_EQ(Text(1, ItemRow(1), 2), "├─");
    // Open is highlighted, its access letter in attribute 0's foreground.
    EXPECT_EQ(At(kItemCol, ItemRow(0)).attr, MakeAttr(kBrightWhite, kRed));
    EXPECT_EQ(At(kItemCol + 1, ItemRow(0)).attr, MakeAttr(kYellow, kRed));
    EXPECT_EQ(At(kItemCol, ItemRow(2)).attr, MakeAttr(kGrey, kCyan));
    EXPECT_EQ(Text(kItemCol - 1, ItemRow(3), 6), "√Check");
    EXPECT_EQ(At(kItemCol + 1, ItemRow(4)).attr, MakeAttr(kBrightWhite, kCyan));

    // The box is 4 + the widest caption wide: columns 1-12; the shadow follows.
    int boxBottom = ItemRow(5);
    EXPECT_EQ(Text(12, boxBottom, 1), "┘");
    EXPECT_EQ(At(13, ItemRow(0)).attr, MakeAttr(kGrey, kBlack));
    EXPECT_EQ(At(5, boxBottom + 1).attr, MakeAttr(kGrey, kBlack));
    app.SetAttr(kAttrShadow, 0);
    EXPECT_NE(At(13, ItemRow(0)).attr, MakeAttr(kGrey, kBlack));
}

TEST_F(MenuTest, MenusAndItemsFollowTheirControls) {
    (*form)("mnuFile").SetVisible(false);
    (*form)("mnuEditSub", 1).SetCaption(tk::Cp437Text("&Replace"));
    EXPECT_EQ(Text(3, kBarRow, 4), "Edit");
    Key('E', 0, kAlt);
    Key('R', 'r');
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_THROW((*form)("mnuFileSub", 0), RuntimeError);
}

// A menu is always whole on the screen: with its window low it opens upwards
// above the bar, with its window past the right edge it moves left.
TEST_F(MenuTest, AMenuOpensWholeWhereverItsWindowStands) {
    struct Case {
        const char* where;
        int left, top;
        int menuKey;
        int boxCol, boxRow, boxWidth, boxHeight;
    };
    // File: 5 items shown, 12 x 7; Edit: 2 items, 9 x 4.
    const Case cases[] = {
        {"top left", 0, 0, 'F', 1, 2, 12, 7},
        {"bar row 21", 0, 20, 'F', 1, 14, 12, 7},
        {"bar row below the screen", 0, 24, 'F', 1, 18, 12, 7},
        {"just fitting below", 0, 16, 'F', 1, 18, 12, 7},
        {"past the right edge", 70, 3, 'E', 71, 5, 9, 4},
        {"low and right", 70, 23, 'E', 71, 20, 9, 4},
        {"moved below the screen", 0, 40, 'F', 1, 18, 12, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        form->Move(c.left, c.top);
        Key(c.menuKey, 0, kAlt);
        ASSERT_TRUE(app.HasOverlay());
        int right = c.boxCol + c.boxWidth - 1, bottom = c.boxRow + c.boxHeight - 1;
        EXPECT_EQ(Text(c.boxCol, c.boxRow, 1), "┌");
        EXPECT_EQ(Text(right, c.boxRow, 1), "┐");
        EXPECT_EQ(Text(c.boxCol, bottom, 1), "└");
        EXPECT_EQ(Text(right, bottom, 1), "┘");
        // End highlights the last item, where it can be seen.
        Key(kKeyEnd);
        EXPECT_EQ(At(right - 1, bottom - 1).attr,
                  MakeAttr(app.GetAttr(kAttrMenuSelectedFore), app.GetAttr(kAttrMenuSelectedBack)));
        Key(kKeyEscape);
        EXPECT_FALSE(app.HasOverlay());
    }
    // The mouse chooses in a menu opened upwards as anywhere.
    form->Move(0, 24);
    Key('F', 0, kAlt);
    Click(kItemCol + 1, 18 + 1);  // Open, the first row inside the box
    EXPECT_EQ(chosen, std::vector<int>{1});
}

// A press outside an open menu closes it and acts on what lies under the
// pointer in the same click; Esc closes the whole menu, the bar too.
TEST_F(MenuTest, AClickOutsideAnOpenMenuClosesItAndActsThere) {
    Control& name = (*form)("txtName");  // screen row 3, columns 2-11
    name.SetText(tk::Cp437Text("abcdefgh"));
    Key('E', 0, kAlt);  // Edit's box covers columns 7-15
    ASSERT_TRUE(app.HasOverlay());
    Click(name.ScreenCol() + 3, name.ScreenRow());
    EXPECT_FALSE(app.HasOverlay());
    EXPECT_EQ(name.SelStart(), 3);
    EXPECT_EQ(name.SelLength(), 0);

    // Pressed on the title line, the same press drags the window.
    Key('F', 0, kAlt);
    app.Dispatch(InputEvent::Mouse(MouseEvent::kPress, 20, 0));
    app.Dispatch(InputEvent::Mouse(MouseEvent::kRelease, 25, 2));
    EXPECT_FALSE(app.HasOverlay());
    EXPECT_EQ(form->Left(), 5);
    EXPECT_EQ(form->Top(), 2);

    Key('F', 0, kAlt);
    Key(kKeyEscape);
    EXPECT_FALSE(app.HasOverlay());
    EXPECT_FALSE(form->Menus()->IsOpen());
    EXPECT_TRUE(chosen.empty());
}

// The hidden terminal cursor follows the highlight: the title while only the
// bar is highlighted, then the highlighted item.
TEST_F(MenuTest, TheCursorStandsOnTheHighlightedTitleOrItem) {
    auto cursor = [&] {
        const ScreenBuffer& screen = app.Compose();
        EXPECT_FALSE(screen.cursorVisible);
        return std::pair{screen.cursorCol, screen.cursorRow};
    };
    Key(kKeyF10);
    EXPECT_EQ(cursor(), (std::pair{kFileCol, kBarRow}));
    Key(kKeyRight);
    EXPECT_EQ(cursor(), (std::pair{kEditCol, kBarRow}));
    Key(kKeyLeft);
    Key(kKeyDown);
    EXPECT_EQ(cursor(), (std::pair{kItemCol, ItemRow(0)}));  // Open
    Key(kKeyDown);                                           // past the separator and the grey item
    EXPECT_EQ(cursor(), (std::pair{kItemCol, ItemRow(3)}));  // Check
    Key(kKeyEscape);
    EXPECT_TRUE(app.Compose().cursorVisible);  // back on the text box, as its caret
}

}  // namespace
}  // namespace tk

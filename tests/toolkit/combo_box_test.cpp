// The drop-down list on the headless backend: the closed box, arrow changes,
// opening, choosing and cancelling by keyboard and mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/cp437.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace tk {
namespace {

// frmCombo at (0, 0) with a frame: the closed box is screen row 2, columns
// 3-14 (its brackets in 3 and 14, the arrow in 13); the opened list, as wide
// as the box, has its frame from row 3, its items on rows 4 onwards from column 4.
constexpr int kBoxRow = 2, kBoxCol = 3, kArrowCol = 13, kBoxEnd = 14;
constexpr int kItemCol = 4;
int ItemRow(int position) {
    return 4 + position;
}

class ComboBoxTest : public ::testing::Test {
  protected:
    ComboBoxTest() : app(backend) {
        WindowDescription description;
        description.name = "frmCombo";
        description.caption = "Combo";
        description.width = 40;
        description.height = 16;
        description.controls = {
            ControlRow(ControlKind::kComboBox, "cboPick", kNoIndex, "", 1, 2, 12),
            ControlRow(ControlKind::kTextBox, "txtOther", kNoIndex, "", 12, 2, 10)};
        description.bindings = {{"cboPick", Event::kClick, [this](Form& f, EventArgs&) {
                                     clicks.push_back(f("cboPick").ListIndex());
                                     openInHandler = f.Application().HasOverlay();
                                 }}};
        form = &app.LoadDescribed(description);
        for (const char* item : {"Alpha", "Beta", "Gamma"}) Combo().AddItem(tk::Cp437Text(item));
        form->Show();
        Combo().SetFocus();
    }

    Control& Combo() { return (*form)("cboPick"); }
    void Key(int keyCode, int ch = 0, int shift = kShiftNone) {
        app.Dispatch(InputEvent::Key(keyCode, ch, shift));
    }
    void Click(int col, int row) {
        app.Dispatch(InputEvent::Mouse(MouseEvent::kPress, col, row));
        app.Dispatch(InputEvent::Mouse(MouseEvent::kRelease, col, row));
    }
    std::string Text(int col, int row, int length) {
        const ScreenBuffer& screen = app.Compose();
        std::string text;
        for (int i = 0; i < length; ++i)
            AppendUtf8(text, Cp437ToUnicode(screen.At(col + i, row).ch));
        return text;
    }

    HeadlessBackend backend;
    App app;
    Form* form = nullptr;
    std::vector<int> clicks;
    bool openInHandler = true;
};

TEST_F(ComboBoxTest, ClosedBoxShowsTheSelectionAndAnArrow) {
    // Brackets in its first and last cells mark it as a field, as a one-row
    // text box is marked; nothing is drawn beside it.
    EXPECT_EQ(Text(kBoxCol - 1, kBoxRow, 14), " [         ▼] ");
    Combo().SetListIndex(2);
    EXPECT_EQ(Text(kBoxCol, kBoxRow, 12), "[Gamma    ▼]");
    EXPECT_EQ(app.Compose().At(kArrowCol, kBoxRow).attr,
              MakeAttr(app.GetAttr(kAttrScrollFore), app.GetAttr(kAttrScrollBack)));
}

TEST_F(ComboBoxTest, ArrowsOnTheClosedBoxChangeTheSelectionOneClickEach) {
    struct Case {
        const char* name;
        int start;
        std::vector<int> keys;
        std::vector<int> clicks;
    };
    const std::vector<Case> cases = {
        {"Down from no selection", -1, {kKeyDown}, {0}},
        {"Down twice", 0, {kKeyDown, kKeyDown}, {1, 2}},
        {"Down at the last item", 2, {kKeyDown}, {}},
        {"Up at the first item", 0, {kKeyUp}, {}},
        {"Up", 2, {kKeyUp}, {1}},
        {"End then Home", 1, {kKeyEnd, kKeyHome}, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Combo().SetListIndex(c.start);
        clicks.clear();
        for (int key : c.keys) Key(key);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(app.HasOverlay());
    }
}

TEST_F(ComboBoxTest, KeyboardOpensChoosesAndCancels) {
    struct Case {
        const char* name;
        std::vector<InputEvent> keys;
        int listIndex;
        std::vector<int> clicks;
    };
    const std::vector<Case> cases = {
        {"F4, Down, Enter chooses",
         {InputEvent::Key(kKeyF4), InputEvent::Key(kKeyDown), InputEvent::Key(kKeyEnter)},
         1,
         {1}},
        {"Alt+Down opens, End, Enter",
         {InputEvent::Key(kKeyDown, 0, kAlt), InputEvent::Key(kKeyEnd), InputEvent::Key(kKeyEnter)},
         2,
         {2}},
        {"Esc keeps the selection",
         {InputEvent::Key(kKeyF4), InputEvent::Key(kKeyDown), InputEvent::Key(kKeyEscape)},
         0,
         {}},
        {"Enter on the selected item runs nothing",
         {InputEvent::Key(kKeyF4), InputEvent::Key(kKeyEnter)},
         0,
         {}},
        {"a letter moves to the item it starts",
         {InputEvent::Key(kKeyF4), InputEvent::Key('G', 'g'), InputEvent::Key(kKeyEnter)},
         2,
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Combo().SetListIndex(0);
        clicks.clear();
        openInHandler = false;
        for (const InputEvent& key : c.keys) app.Dispatch(key);
        EXPECT_EQ(Combo().ListIndex(), c.listIndex);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(openInHandler);
        EXPECT_FALSE(app.HasOverlay());
        EXPECT_NE(Text(kItemCol, ItemRow(0), 5), "Alpha");  // the closed list left nothing
    }
}

TEST_F(ComboBoxTest, OpenListShowsItemsOverTheWindowWithTheHighlight) {
    Combo().SetListIndex(1);
    Key(kKeyF4);
    ASSERT_TRUE(app.HasOverlay());
    EXPECT_EQ(Text(kBoxCol, ItemRow(-1), 12), "┌──────────┐");
    EXPECT_EQ(Text(kItemCol, ItemRow(0), 5), "Alpha");
    EXPECT_EQ(Text(kItemCol, ItemRow(2), 5), "Gamma");
    EXPECT_EQ(Text(kBoxCol, ItemRow(3), 12), "└──────────┘");
    const ScreenBuffer& screen = app.Compose();
    EXPECT_EQ(screen.At(kItemCol, ItemRow(1)).attr,
              MakeAttr(Combo().BackColor(), Combo().ForeColor()));
    EXPECT_EQ(screen.At(kItemCol, ItemRow(0)).attr,
              MakeAttr(Combo().ForeColor(), Combo().BackColor()));
}

TEST_F(ComboBoxTest, MouseOpensChoosesAndCancels) {
    Click(kArrowCol, kBoxRow);
    ASSERT_TRUE(app.HasOverlay());
    Click(kItemCol + 1, ItemRow(2));
    EXPECT_FALSE(app.HasOverlay());
    EXPECT_EQ(Combo().ListIndex(), 2);
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_FALSE(openInHandler);

    // A click elsewhere closes without a change; a click on the box closes too.
    Click(kBoxCol, kBoxRow);
    Click(30, 12);
    EXPECT_FALSE(app.HasOverlay());
    Click(kBoxCol, kBoxRow);
    Click(kBoxCol, kBoxRow);
    EXPECT_FALSE(app.HasOverlay());
    // Every cell of the box opens it, its brackets too.
    for (int col = kBoxCol; col <= kBoxEnd; ++col) {
        Click(col, kBoxRow);
        EXPECT_TRUE(app.HasOverlay()) << "column " << col;
        Key(kKeyEscape);
    }
    EXPECT_EQ(Combo().ListIndex(), 2);
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(ComboBoxTest, TabClosesTheListAndMovesOn) {
    Key(kKeyF4);
    Key(kKeyDown);
    Key(kKeyTab);
    EXPECT_FALSE(app.HasOverlay());
    EXPECT_EQ(Combo().ListIndex(), -1);
    EXPECT_EQ(form->ActiveControl(), &(*form)("txtOther"));
}

TEST_F(ComboBoxTest, ALongListScrollsToKeepTheHighlightShown) {
    Combo().Clear();
    for (int i = 0; i < 12; ++i) Combo().AddItem(tk::Cp437Text("Item " + std::to_string(i)));
    Key(kKeyF4);
    EXPECT_EQ(Text(kItemCol, ItemRow(7), 6), "Item 7");
    Key(kKeyEnd);
    EXPECT_EQ(Text(kItemCol, ItemRow(7), 7), "Item 11");
    EXPECT_EQ(Text(kItemCol, ItemRow(0), 6), "Item 4");
    Key(kKeyEnter);
    EXPECT_EQ(Combo().ListIndex(), 11);
}

TEST_F(ComboBoxTest, AnEmptyListOpensAndClosesWithoutASelection) {
    Combo().Clear();
    Key(kKeyF4);
    EXPECT_TRUE(app.HasOverlay());
    Key(kKeyDown);
    Key(kKeyEnter);
    EXPECT_FALSE(app.HasOverlay());
    EXPECT_EQ(Combo().ListIndex(), -1);
    EXPECT_TRUE(clicks.empty());
}

// A letter on the closed box selects the next item starting with it at once,
// as Up/Down do: each change runs the click handler once.
TEST_F(ComboBoxTest, ALetterOnTheClosedBoxSelectsTheNextItemStartingWithIt) {
    Combo().AddItem(tk::Cp437Text("avocado"));  // Alpha, Beta, Gamma, avocado
    struct Step {
        int keyCode, ch, shift;
        int index;
    };
    const Step steps[] = {
        {'B', 'b', kShiftNone, 1}, {'A', 'a', kShiftNone, 3}, {'A', 'A', kShift, 0},
        {'A', 'a', kShiftNone, 3}, {'X', 'x', kShiftNone, 3}, {'G', 'g', kShiftNone, 2},
        {'G', 'g', kShiftNone, 2}, {'7', '7', kShiftNone, 2},
    };
    for (const Step& s : steps) {
        Key(s.keyCode, s.ch, s.shift);
        EXPECT_EQ(Combo().ListIndex(), s.index) << static_cast<char>(s.ch);
        EXPECT_FALSE(app.HasOverlay());
    }
    EXPECT_EQ(clicks, (std::vector<int>{1, 3, 0, 3, 2}));
}

// Opened upwards (no room below), the list's shadow falls beside the box, not on it.
TEST_F(ComboBoxTest, TheShadowOfTheListNeverCoversItsOwnBox) {
    app.SetAttr(kAttrShadow, -1);
    constexpr std::uint8_t kShadow = MakeAttr(kGrey, kBlack);
    for (int top : {0, 20}) {
        form->Move(0, top);
        int boxRow = kBoxRow + top;
        const ScreenBuffer& closed = app.Compose();
        std::vector<Cell> box;
        for (int col = kBoxCol; col <= kBoxEnd; ++col) box.push_back(closed.At(col, boxRow));
        Key(kKeyF4);
        const ScreenBuffer& open = app.Compose();
        bool upwards = top != 0;
        EXPECT_EQ(open.At(kBoxCol, upwards ? boxRow - 5 : boxRow + 1).ch, 218) << top;  // ┌
        for (int col = kBoxCol; col <= kBoxEnd; ++col)
            EXPECT_EQ(open.At(col, boxRow), box[static_cast<std::size_t>(col - kBoxCol)])
                << "column " << col << ", window at " << top;
        // The shadow is there all the same, right of the list.
        EXPECT_EQ(open.At(kBoxEnd + 1, upwards ? boxRow - 2 : boxRow + 3).attr, kShadow) << top;
        Key(kKeyEscape);
    }
}

// The open list scrolls as every list does: the wheel three rows, the track
// a page of the rows shown, a held arrow repeats; none of it moves the highlight.
TEST_F(ComboBoxTest, TheOpenListScrollsAsEveryListDoes) {
    using std::chrono::milliseconds;
    Combo().Clear();
    for (int i = 0; i < 20; ++i) Combo().AddItem(tk::Cp437Text("Item " + std::to_string(i)));
    Key(kKeyF4);  // 8 rows shown: the first in view goes from 0 to 12
    auto first = [&] { return Text(kItemCol, ItemRow(0), 7); };
    app.Dispatch(InputEvent::Mouse(MouseEvent::kWheelDown, kItemCol, ItemRow(2)));
    EXPECT_EQ(first(), "Item 3 ");
    app.Dispatch(InputEvent::Mouse(MouseEvent::kWheelUp, kItemCol, ItemRow(2)));
    EXPECT_EQ(first(), "Item 0 ");
    int barCol = kBoxEnd;       // the list is as wide as the box
    Click(barCol, ItemRow(6));  // the track below the thumb
    EXPECT_EQ(first(), "Item 8 ");
    Click(barCol, ItemRow(6));
    EXPECT_EQ(first(), "Item 12");  // no further than the last page
    app.Dispatch(InputEvent::Mouse(MouseEvent::kWheelUp, kItemCol, ItemRow(2)));
    EXPECT_EQ(first(), "Item 9 ");
    backend.Send(InputEvent::Mouse(MouseEvent::kPress, barCol, ItemRow(0)));  // the up arrow
    backend.Wait(milliseconds(499));  // 400 ms, then one step of 50
    backend.Send(InputEvent::Mouse(MouseEvent::kRelease, barCol, ItemRow(0)));
    backend.Wait(milliseconds(500));
    while (!backend.ScriptDone()) app.Dispatch(backend.WaitEvent(app.Deadline()));
    EXPECT_EQ(first(), "Item 6 ");
    ASSERT_TRUE(app.HasOverlay());
    Key(kKeyEnter);
    EXPECT_EQ(Combo().ListIndex(), 0);  // the highlight stayed where it was
}

// A press outside the open list closes it and acts on what lies under the
// pointer, in the same click.
TEST_F(ComboBoxTest, AClickOutsideTheOpenListClosesItAndActsThere) {
    Key(kKeyF4);
    Control const& other = (*form)("txtOther");
    Click(other.ScreenCol() + 1, other.ScreenRow());
    EXPECT_FALSE(app.HasOverlay());
    EXPECT_EQ(form->ActiveControl(), &other);
    EXPECT_TRUE(clicks.empty());
}

// The hidden terminal cursor stands on the closed box's text, and on the
// highlighted item of the open list.
TEST_F(ComboBoxTest, TheCursorStandsOnTheBoxOrTheHighlightedItem) {
    auto cursor = [&] {
        const ScreenBuffer& screen = app.Compose();
        EXPECT_FALSE(screen.cursorVisible);
        return std::pair{screen.cursorCol, screen.cursorRow};
    };
    EXPECT_EQ(cursor(), (std::pair{kBoxCol + 1, kBoxRow}));  // after the bracket
    Key(kKeyF4);
    EXPECT_EQ(cursor(), (std::pair{kItemCol, ItemRow(0)}));
    Key(kKeyDown);
    Key(kKeyDown);
    EXPECT_EQ(cursor(), (std::pair{kItemCol, ItemRow(2)}));
}

// A box below the screen (its window moved there) still opens its list whole on it.
TEST_F(ComboBoxTest, TheListOfABoxBelowTheScreenOpensOnTheScreen) {
    form->Move(0, 40);
    Combo().SetFocus();
    Key(kKeyF4);
    ASSERT_TRUE(app.HasOverlay());
    EXPECT_EQ(Text(kBoxCol, 20, 12), "┌──────────┐");  // 3 items: rows 20-24
    EXPECT_EQ(Text(kItemCol, 21, 5), "Alpha");
    EXPECT_EQ(Text(kBoxCol, 24, 12), "└──────────┘");
    Click(kItemCol, 22);
    EXPECT_EQ(Combo().ListIndex(), 1);
}

}  // namespace
}  // namespace tk

/*
 * Checks what windows and controls leave on the screen: characters, colours, cell roles and the
 * cursor. A test shows a described window with ShowDescribed(), then reads rows of text through
 * Text() or whole cells through Screen(). Colours and looks are attributes of the application, so
 * tests change them with SetAttr() while a window is up and expect the next read to show the
 * change, with no redraw call between. Many expected positions follow from the layout in Tiny(),
 * so moving a control there means reworking the drawn rows and the column numbers.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/core_fixture.h"

namespace tk::testing {
namespace {

// A 22 x 7 window at (1, 1): a label, a text box and a button.
WindowDescription Tiny(int frameKind = 5) {
    WindowDescription description;
    description.name = "frmTiny";
    description.caption = "Tiny";
    description.left = 1;
    description.top = 1;
    description.width = 22;
    description.height = 7;
    description.frameKind = frameKind;
    // The numbers of a ControlRow are top, left, width and, where given, height, counted from
    // inside the frame. The text box at left 7 therefore starts at screen column 1 + 1 + 7 = 9:
    // window, frame, offset.
    description.controls = {
        ControlRow(K::kLabel, "lblName", kNoIndex, "&Name", 0, 0, 5),
        ControlRow(K::kTextBox, "txtName", kNoIndex, "", 0, 7, 6),
        ControlRow(K::kCommandButton, "cmdGo", kNoIndex, "&Go", 2, 1, 8, 3),
    };
    // Index 1 is the text box, so the order of the rows above matters here. Its border is a pair
    // of brackets taken out of its own width: 6 cells leave 4 for text, which shows as "[hi  ]".
    description.controls[1].border = true;
    description.controls[1].text = "hi";
    return description;
}

class CoreLook : public CoreTest {
  public:
    // Reads the same column range from several rows. The default of 26 columns from column 0 takes
    // in the window of Tiny(), one column of desktop on its left and three on its right.
    std::vector<std::string> Rows(int from, int count, int col = 0, int width = 26) {
        std::vector<std::string> rows;
        for (int r = from; r < from + count; ++r) rows.push_back(Text(col, r, width));
        return rows;
    }
    // Tests call this again after each change instead of keeping a cell, because the going through
    // Screen() is what brings the new state into view.
    const Cell& At(int col, int row) { return Screen().At(col, row); }
};

// The shadow falls on the dots to the right and below but keeps them as dots, so these rows look
// the same with or without it. Its colours are checked in the shadow test.
TEST_F(CoreLook, TheWindowWithItsFrameCaptionControlsAndShadow) {
    app.SetAttr(kAttrDesktopChar, '.');
    ShowDescribed(Tiny());
    EXPECT_EQ(Rows(0, 9), (std::vector<std::string>{
                              "..........................",
                              ".╒═══════ Tiny ═══════╕...",
                              ".│Name   [hi  ]       │...",
                              ".│                    │...",
                              ".│ ┌──────┐           │...",
                              ".│ │  Go  │           │...",
                              ".│ └──────┘           │...",
                              ".╘════════════════════╛...",
                              "..........................",
                          }));
}

// Kind 0 has no frame, so the controls start in the window's corner at (1, 1) and the label is
// looked for on row 1. The other kinds push them in by one cell, which puts the label on row 2
// behind the side line.
TEST_F(CoreLook, FrameKinds) {
    struct Case {
        int kind;
        std::string top;
        std::string side;
    };
    const Case cases[] = {
        {0, "Name   [hi", "Name"}, {1, "┌───────", "│Name"}, {2, "┌───────", "│Name"},
        {3, "╔═══════", "║Name"},  {4, "╔═══════", "║Name"}, {5, "╒═══════", "│Name"},
        {6, "╒═══════", "│Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Form& form = ShowDescribed(Tiny(c.kind));
        // Text() takes a width in cells, while the expected strings are UTF-8, where a line
        // character takes three bytes. "│Name" is 7 bytes but 5 cells, so the length is taken
        // after conversion to code page 437.
        std::size_t topCells = Cp437FromUtf8(c.top).size();
        std::size_t sideCells = Cp437FromUtf8(c.side).size();
        EXPECT_EQ(Text(1, 1, static_cast<int>(topCells)), c.top);
        EXPECT_EQ(Text(1, c.kind == 0 ? 1 : 2, static_cast<int>(sideCells)), c.side);
        // Each round shows a window under the same name, frmTiny, so this one goes before the next
        // is shown.
        form.Unload();
    }
}

// The window shown last is the active one, here frmOther. The title and border attributes colour
// the active window alone; the other shows grey on white whatever they are set to, so all four are
// given colours that differ from that.
TEST_F(CoreLook, TheActiveWindowShowsTitleAndBorderColoursTheOthersStepBack) {
    Form& first = ShowDescribed(Tiny());
    WindowDescription otherDescription = Tiny();
    otherDescription.name = "frmOther";
    otherDescription.left = 40;
    Form const& other = ShowDescribed(otherDescription);
    app.SetAttr(kAttrTitleBack, kBlue);
    app.SetAttr(kAttrTitleFore, kYellow);
    app.SetAttr(kAttrBorderBack, kCyan);
    app.SetAttr(kAttrBorderFore, kRed);
    // " Tiny " is centred in the top line: columns 8-13 of the window.
    EXPECT_EQ(At(other.Left() + 9, 1), (Cell{'T', MakeAttr(kYellow, kBlue)}));
    // Cells hold code page 437 characters, and 213 is ╒, the corner that frame kind 5 draws.
    EXPECT_EQ(At(other.Left(), 1), (Cell{213, MakeAttr(kRed, kCyan)}));
    EXPECT_EQ(At(first.Left() + 9, 1), (Cell{'T', MakeAttr(kGrey, kWhite)}));
    EXPECT_EQ(At(first.Left(), 1), (Cell{213, MakeAttr(kGrey, kWhite)}));
    first.Show();  // comes forward and takes over the colours
    EXPECT_EQ(At(first.Left() + 9, 1).attr, MakeAttr(kYellow, kBlue));
    EXPECT_EQ(At(other.Left() + 9, 1).attr, MakeAttr(kGrey, kWhite));
}

// The shadow is two columns wide and one row deep, shifted by two columns and one row. For this
// window it covers columns 23-24 on rows 2-8 and columns 3-24 on row 8, so the checks sit on both
// sides of each of those limits.
TEST_F(CoreLook, TheShadowDarkensTheCellsRightAndBelowAndKeepsTheirCharacters) {
    app.SetAttr(kAttrDesktopChar, 'x');
    app.SetAttr(kAttrDesktopFore, kLightGreen);
    app.SetAttr(kAttrDesktopBack, kBlue);
    ShowDescribed(Tiny());
    const Cell shadow{'x', MakeAttr(kGrey, kBlack)};
    const Cell desktop{'x', MakeAttr(kLightGreen, kBlue)};
    // The window spans columns 1-22 and rows 1-7.
    EXPECT_EQ(At(23, 1), desktop);  // the top row casts none
    EXPECT_EQ(At(23, 2), shadow);
    EXPECT_EQ(At(24, 7), shadow);
    EXPECT_EQ(At(25, 2), desktop);
    EXPECT_EQ(At(2, 8), desktop);
    EXPECT_EQ(At(3, 8), shadow);
    EXPECT_EQ(At(24, 8), shadow);
    // The shadow goes while the window stays up, and the cells take back the desktop's own
    // colours.
    app.SetAttr(kAttrShadow, 0);
    EXPECT_EQ(At(23, 2), desktop);
    EXPECT_EQ(At(3, 8), desktop);
}

// The button is 8 x 3, so column + 7 is its right edge and row + 2 its bottom edge. The same
// corner and edge are read raised, flat and pressed, and pressing swaps the light and dark sides.
TEST_F(CoreLook, ThreeDimensionalLookOnAndOff) {
    Form& form = ShowDescribed(Tiny());
    Control const& go = form("cmdGo");
    int col = go.ScreenCol();
    int row = go.ScreenRow();
    // Raised: light top and left edges, dark bottom and right edges.
    EXPECT_EQ(At(col, row).Fore(), kBrightWhite);
    EXPECT_EQ(At(col, row + 1).Fore(), kBrightWhite);
    EXPECT_EQ(At(col + 7, row + 1).Fore(), kBlack);
    EXPECT_EQ(At(col + 3, row + 2).Fore(), kBlack);
    Control const& box = form("txtName");
    // The box's brackets, in its first and last cells, sink it into the window;
    // they are marked as the relief, which a terminal without colour draws flat.
    EXPECT_EQ(At(box.ScreenCol(), box.ScreenRow()),
              (Cell{'[', MakeAttr(kGrey, kWhite), CellRole::kRelief}));
    EXPECT_EQ(At(box.ScreenCol() + 5, box.ScreenRow()),
              (Cell{']', MakeAttr(kBrightWhite, kWhite), CellRole::kRelief}));

    app.SetAttr(kAttrThreeD, 0);  // flat: every edge in the button's colour
    EXPECT_EQ(At(col, row).Fore(), kBlack);
    EXPECT_EQ(At(col + 7, row + 1).Fore(), kBlack);
    EXPECT_EQ(At(box.ScreenCol(), box.ScreenRow()),
              (Cell{'[', MakeAttr(kBlack, kWhite), CellRole::kPlain}));

    app.SetAttr(kAttrThreeD, -1);  // held down with the mouse it looks pushed in
    // No release follows, so the button is still held when the cells are read.
    backend.Send(InputEvent::Mouse(MouseEvent::kPress, col + 3, row + 1));
    Pump();
    EXPECT_EQ(At(col, row).Fore(), kBlack);
    EXPECT_EQ(At(col + 7, row + 1).Fore(), kBrightWhite);
    EXPECT_EQ(Text(col, row, 8), "╔══════╗");  // and has the focus
}

// Colours are chosen by state first: a disabled control takes the disabled colour for its whole
// caption, ahead of the access key colour and the button colour. The button's own attribute is
// untouched by this and applies again once the button is enabled.
TEST_F(CoreLook, DisabledControlsAndAccessKeysFollowTheirAttributes) {
    Form& form = ShowDescribed(Tiny());
    Control& label = form("lblName");
    int col = label.ScreenCol();
    int row = label.ScreenRow();
    EXPECT_EQ(At(col, row), (Cell{'N', MakeAttr(kBrightWhite, kWhite), CellRole::kAccessKey}));
    EXPECT_EQ(At(col + 1, row), (Cell{'a', MakeAttr(kBlack, kWhite)}));
    app.SetAttr(kAttrAccessKeyFore, kRed);
    EXPECT_EQ(At(col, row).Fore(), kRed);
    label.SetEnabled(false);
    form("cmdGo").SetEnabled(false);
    app.SetAttr(kAttrDisabledFore, kMagenta);
    EXPECT_EQ(At(col, row).Fore(), kMagenta);
    EXPECT_EQ(At(col + 1, row).Fore(), kMagenta);
    Control const& go = form("cmdGo");
    // Disabled, the access key is a letter like the others.
    EXPECT_EQ(At(go.ScreenCol() + 3, go.ScreenRow() + 1), (Cell{'G', MakeAttr(kMagenta, kWhite)}));
    EXPECT_EQ(app.GetAttr(kAttrButtonFore), kBlack);
    form("cmdGo").SetEnabled(true);
    app.SetAttr(kAttrButtonFore, kBlue);
    EXPECT_EQ(At(go.ScreenCol() + 4, go.ScreenRow() + 1), (Cell{'o', MakeAttr(kBlue, kWhite)}));
}

// The item is selected before the list is disabled, so a selection bar would show if disabling did
// not suppress it. The white background is the proof that there is none, and the frame turns grey
// with the items.
TEST_F(CoreLook, ADisabledListShowsItsItemsGreyedWithoutABar) {
    Form& form = ShowDescribed(TestWindow());
    Control& list = form("lstItems");
    list.AddItem(tk::Cp437Text("one"));
    list.SetListIndex(0);
    list.SetEnabled(false);
    EXPECT_EQ(At(list.ScreenCol() + 1, list.ScreenRow() + 1), (Cell{'o', MakeAttr(kGrey, kWhite)}));
    EXPECT_EQ(At(list.ScreenCol(), list.ScreenRow()).Fore(), kGrey);
}

// The text box has the focus first, then the list, then the check box, and each shows it in its
// own way: a caret, a black bar with a double frame, an inverted caption. The selected item has
// index 1, so it stands on row 2, below the frame and the first item.
TEST_F(CoreLook, TheFocusIsAlwaysVisible) {
    WindowDescription description = TestWindow();
    Form& form = ShowDescribed(description);
    Control& list = form("lstItems");
    list.AddItem(tk::Cp437Text("one"));
    list.AddItem(tk::Cp437Text("two"));
    list.SetListIndex(1);
    int col = list.ScreenCol();
    int row = list.ScreenRow();
    // Unfocused: a grey bar on the selection; focused: a black one and a double frame.
    EXPECT_EQ(At(col + 1, row + 2), (Cell{'t', MakeAttr(kBrightWhite, kGrey)}));
    EXPECT_EQ(Text(col, row, 2), "┌─");
    Control const& box = form("txtName");
    EXPECT_TRUE(Screen().cursorVisible);  // the caret of the text box, after its bracket
    EXPECT_EQ(Screen().cursorCol, box.ScreenCol() + 1);
    list.SetFocus();
    EXPECT_EQ(At(col + 1, row + 2), (Cell{'t', MakeAttr(kBrightWhite, kBlack)}));
    EXPECT_EQ(Text(col, row, 2), "╔═");
    EXPECT_FALSE(Screen().cursorVisible);
    Control& check = form("chkFlag");
    check.SetFocus();
    // The caption starts at column 4 of the check box, so this is its second letter.
    EXPECT_EQ(At(check.ScreenCol() + 5, check.ScreenRow()), (Cell{'l', MakeAttr(kWhite, kBlack)}));
}

// With no frame and the window at (0, 0), control positions are screen positions. Lines break
// between words: in 9 cells "one two" fits but "one two three" needs 13, and "three four" needs
// 10. In the bordered label 21 cells remain inside the frame, and "Sample" leaves 15 spare, 7 on
// the left and the odd one on the right.
TEST_F(CoreLook, LabelsWrapTheirCaptionAndABorderedOneCentresItInAFrame) {
    WindowDescription description;
    description.name = "frmLabels";
    description.left = 0;
    description.top = 0;
    description.width = 40;
    description.height = 10;
    description.frameKind = 0;
    description.controls = {
        ControlRow(K::kLabel, "lblWrap", kNoIndex, "one two three four", 0, 0, 9, 3),
        ControlRow(K::kLabel, "lblSample", kNoIndex, "Sample", 4, 0, 23, 3),
        ControlRow(K::kLabel, "lblRight", kNoIndex, "end", 8, 0, 9),
    };
    description.controls[1].border = true;
    description.controls[1].alignment = Align::kCenter;
    description.controls[2].alignment = Align::kRight;
    ShowDescribed(description);
    EXPECT_EQ(Rows(0, 3, 0, 9), (std::vector<std::string>{"one two  ", "three    ", "four     "}));
    EXPECT_EQ(Rows(4, 3, 0, 23), (std::vector<std::string>{
                                     "┌─────────────────────┐",
                                     "│       Sample        │",
                                     "└─────────────────────┘",
                                 }));
    EXPECT_EQ(Text(0, 8, 9), "      end");
}

// The terminal cursor stands on the focused control, where a screen reader or
// braille display should look, and shows only as a text box's caret: other
// controls show their focus by their own look.
TEST_F(CoreTest, TheCursorStandsOnTheFocusedControlAndShowsOnlyAsATextBoxCaret) {
    Form& form = ShowDescribed(TestWindow());
    Control& list = form("lstItems");
    for (const char* item : {"one", "two", "three", "four", "five", "six"})
        list.AddItem(tk::Cp437Text(item));
    // The last case focuses a picture box, which is made a tab stop beforehand.
    form("picCell", 0).SetTabStop(true);
    struct Case {
        const char* what;
        const char* name;
        int index;
        int listIndex;  // of lstItems
        int col, row;   // from the control's top-left cell
    };
    const Case cases[] = {
        {"check box: its caption", "chkFlag", kNoIndex, -1, 4, 0},
        {"list without a selection: its first row", "lstItems", kNoIndex, -1, 1, 1},
        {"list: the selected item", "lstItems", kNoIndex, 2, 1, 3},
        {"list: the selected item scrolled into view", "lstItems", kNoIndex, 5, 1, 4},
        {"button: its caption", "cmdOK", kNoIndex, -1, 4, 1},
        {"button: its caption", "cmdCancel", kNoIndex, -1, 2, 1},
        {"picture box: its first cell", "picCell", 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // The cases share one list and its scroll position. Index 2 stands on row 1 + 2 = 3 while
        // the first item is at the top; index 5 then scrolls the four visible rows to start at
        // item 2, which puts it on row 1 + 5 - 2 = 4.
        list.SetListIndex(c.listIndex);
        Control& control = form(c.name, c.index);
        control.SetFocus();
        EXPECT_FALSE(Screen().cursorVisible) << c.what;
        EXPECT_EQ(Screen().cursorCol, control.ScreenCol() + c.col) << c.what;
        EXPECT_EQ(Screen().cursorRow, control.ScreenRow() + c.row) << c.what;
    }
    Control& text = form("txtName");
    text.SetFocus();
    text.SetSelStart(2);
    text.SetSelLength(0);
    EXPECT_TRUE(Screen().cursorVisible);
    EXPECT_EQ(Screen().cursorCol, text.ScreenCol() + 3);  // after the bracket and two characters
    EXPECT_EQ(Screen().cursorRow, text.ScreenRow());
}

}  // namespace
}  // namespace tk::testing

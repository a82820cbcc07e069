/*
 * Shows a test window on a headless backend, feeds it keys, typed text and mouse events, and
 * checks what text boxes, check boxes, buttons, frames and picture boxes then hold, draw and
 * report. Results are read back in three ways: from the control's properties, from the handlers'
 * record in `events`, and from the characters and colours on the composed screen. The fixture
 * keeps a pointer to the window shown last, so a test has to show one before it looks up any
 * control. Handlers and changed sizes go into the description first, because the window is built
 * from it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/toolkit/core_fixture.h"

namespace tk::testing {
namespace {

class CoreControls : public CoreTest {
  public:
    // Takes the description by value, so a test that passes a named one keeps its own copy and
    // only a temporary is moved through.
    Form& Show(WindowDescription description = TestWindow()) {
        form = &ShowDescribed(std::move(description));
        return *form;
    }
    // Looks the text box up anew at each call, so it follows `form` to the window shown last;
    // calling it before Show would dereference null.
    Control& Box() { return (*form)("txtName"); }
    // Null until the first Show, which TextBoxEditing uses to tell whether an earlier case left a
    // window to unload. The fixture does not own the form.
    Form* form = nullptr;
};

TEST_F(CoreControls, TextBoxEditing) {
    struct Case {
        const char* what;
        int selStart;
        int selLength;
        // Sent before `typed`, so one row can select with keys and then type over the selection.
        std::vector<std::pair<int, int>> keys;  // key code, shift
        std::string typed;
        std::string text;
        // The left end of the selection, whichever way it was made: two Shift+Left from 3 give
        // start 1 and length 2.
        int caretStart;
        int caretLength;
    };
    // Every row starts from the text "abc". In the last one two Shift+Right select "ab", then "Q"
    // replaces both, which leaves "Qc" with the caret at 1.
    const Case cases[] = {
        {"types at the caret", 1, 0, {}, "XY", "aXYbc", 3, 0},
        {"typing replaces the selection", 0, 3, {}, "z", "z", 1, 0},
        {"backspace", 2, 0, {}, "\b", "ac", 1, 0},
        {"backspace at the start", 0, 0, {}, "\b", "abc", 0, 0},
        {"backspace takes the selection", 1, 2, {}, "\b", "a", 1, 0},
        {"delete", 0, 0, {{kKeyDelete, 0}}, "", "bc", 0, 0},
        {"delete at the end", 3, 0, {{kKeyDelete, 0}}, "", "abc", 3, 0},
        {"left and right", 1, 0, {{kKeyRight, 0}, {kKeyRight, 0}, {kKeyLeft, 0}}, "", "abc", 2, 0},
        {"home and end", 1, 0, {{kKeyEnd, 0}, {kKeyHome, 0}}, "", "abc", 0, 0},
        {"shift selects leftwards",
         3,
         0,
         {{kKeyLeft, kShift}, {kKeyLeft, kShift}},
         "",
         "abc",
         1,
         2},
        {"shift+home", 2, 0, {{kKeyHome, kShift}}, "", "abc", 0, 2},
        {"left ends a selection at its start", 1, 2, {{kKeyLeft, 0}}, "", "abc", 1, 0},
        {"shift selection then typing",
         0,
         0,
         {{kKeyRight, kShift}, {kKeyRight, kShift}},
         "Q",
         "Qc",
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each row brings back the text "abc" and leaves no selection from the
        // row before.
        if (form != nullptr) form->Unload();
        Show();
        Box().SetSelStart(c.selStart);
        Box().SetSelLength(c.selLength);
        // No Pump follows these keys, so the checks below count on Type to get them handled, even
        // in rows where `typed` is empty.
        for (auto [key, shift] : c.keys) backend.Key(key, shift);
        Type(c.typed);
        EXPECT_EQ(Box().Text(), c.text);
        EXPECT_EQ(Box().SelStart(), c.caretStart);
        EXPECT_EQ(Box().SelLength(), c.caretLength);
    }
}

// Traced from "abc" with the caret at 3: "1" goes in, "-" is dropped, "x" goes in as "Y", and the
// backspace is cancelled, so the "Y" stays. The Left key then moves the caret from 5 to 4.
TEST_F(CoreControls, AKeyPressHandlerFiltersOrChangesCharacters) {
    WindowDescription description = TestWindow();
    std::vector<int> seen;
    description.bindings.push_back({"txtName", Event::kKeyPress, [&](Form& f, EventArgs& args) {
                                        // Recorded before the handler changes it, so `seen` holds
                                        // the "x" that was typed and not the "Y" that was
                                        // inserted.
                                        seen.push_back(args.keyAscii);
                                        // A code set to 0 swallows the key; 8 is backspace, which
                                        // passes through this event like a character.
                                        if (args.keyAscii == '-' || args.keyAscii == 8)
                                            args.keyAscii = 0;
                                        if (args.keyAscii == 'x') args.keyAscii = 'Y';
                                        f.Application().Beep();
                                    }});
    Show(description);
    Box().SetSelStart(3);
    Type("1-x\b");
    backend.Key(kKeyLeft);  // cursor keys pass unfiltered
    Pump();
    EXPECT_EQ(Box().Text(), "abc1Y");
    EXPECT_EQ(Box().SelStart(), 4);
    EXPECT_EQ(seen, (std::vector<int>{'1', '-', 'x', 8}));
    // One beep for each run of the handler: four characters typed, and none for the Left key.
    EXPECT_EQ(backend.Beeps(), 4);
}

TEST_F(CoreControls, ALongTextScrollsSidewaysWithTheCaret) {
    Show();
    Box().SetText(tk::Cp437Text("0123456789ABCDEF"));  // 10 cells: 8 between the brackets
    int col = Box().ScreenCol();
    int row = Box().ScreenRow();
    EXPECT_EQ(Text(col, row, 10), "[01234567]");
    Key(kKeyEnd);
    // After the last character the caret may stand on the closing bracket.
    EXPECT_EQ(Text(col, row, 10), "[89ABCDEF]");
    EXPECT_TRUE(Screen().cursorVisible);
    // With 16 characters and 8 cells the view starts at character 8, so caret 16 falls at 1 + 16 -
    // 8 = 9, the closing bracket.
    EXPECT_EQ(Screen().cursorCol, col + 9);
    EXPECT_EQ(Screen().cursorRow, row);
    Key(kKeyLeft);
    EXPECT_EQ(Text(col, row, 10), "[89ABCDEF]");
    // The caret moves to 15, which is still in view, so the text stays put and only the cursor
    // steps back.
    EXPECT_EQ(Screen().cursorCol, col + 8);
    Key(kKeyHome);
    EXPECT_EQ(Text(col, row, 10), "[01234567]");
    EXPECT_EQ(Screen().cursorCol, col + 1);
}

// A seven-cell box shows five characters between its brackets: a value of
// five digits shows whole with the caret after it, a longer text scrolls.
TEST_F(CoreControls, ASevenCellBoxShowsFiveCharactersBetweenItsBrackets) {
    WindowDescription description = TestWindow();
    description.controls[1].width = 7;
    Show(description);
    int col = Box().ScreenCol();
    int row = Box().ScreenRow();
    // Reads one cell more on either side of the seven, to catch drawing outside the box.
    EXPECT_EQ(Text(col - 1, row, 9), " [abc  ] ") << "nothing drawn beside it";
    Box().SetText(tk::Cp437Text("32767"));
    Box().SetFocus();
    Key(kKeyEnd);
    EXPECT_EQ(Text(col, row, 7), "[32767]");
    EXPECT_EQ(Screen().cursorCol, col + 6);
    Type("1");
    // Six characters in five cells: the view moves by one and the leading "3" goes out of sight.
    EXPECT_EQ(Text(col, row, 7), "[27671]");
    Key(kKeyHome);
    EXPECT_EQ(Text(col, row, 7), "[32767]");
    (*form)("lstItems").SetFocus();
    // Losing the focus shows the text from its start again, and the mark takes the last of the
    // five cells, which leaves room for four digits.
    EXPECT_EQ(Text(col, row, 7), "[3276\u00bb]") << "327671 is no 32767";
}

// Unfocused, a box shows its text from the start, and a text wider than the
// box ends in the cut mark, so no value reads as another; focused, it scrolls.
TEST_F(CoreControls, AnUnfocusedBoxMarksATextWiderThanItself) {
    struct Case {
        int width;
        int height;
        bool border;
        const char* text;
        const char* unfocused;  // the box's row holding the text
        // With brackets the caret after the text stands on the closing one and costs no cell.
        // Without them, or in a framed box of three rows, it needs a cell of its own: "1234" in
        // four cells scrolls to "234 ".
        const char* focusedAtEnd;
    };
    const Case cases[] = {
        {7, 1, true, "-32768", "[-327\u00bb]", "[32768]"},
        {7, 1, true, "32767", "[32767]", "[32767]"},
        {7, 1, true, "123", "[123  ]", "[123  ]"},
        {7, 1, true, "", "[     ]", "[     ]"},
        {3, 1, true, "12", "[\u00bb]", "[2]"},
        {10, 1, true, "0123456789ABCDEF", "[0123456\u00bb]", "[89ABCDEF]"},
        {4, 1, false, "12345", "123\u00bb", "345 "},
        {4, 1, false, "1234", "1234", "234 "},
        {6, 3, true, "1234567", "\u2502123\u00bb\u2502", "\u2502567 \u2502"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" in ") + std::to_string(c.width));
        WindowDescription description = TestWindow();
        description.controls[1].left = 35;  // clear of the labels below it
        description.controls[1].width = c.width;
        description.controls[1].height = c.height;
        description.controls[1].border = c.border;
        Show(description);
        Control& box = Box();
        int col = box.ScreenCol();
        // In a box three rows high the frame line takes the first row, so the text is on the
        // second.
        int row = box.ScreenRow() + (c.height >= 3 ? 1 : 0);
        box.SetText(tk::Cp437Text(c.text));
        (*form)("lstItems").SetFocus();
        EXPECT_EQ(Text(col, row, c.width), c.unfocused);
        box.SetFocus();
        Key(kKeyEnd);
        EXPECT_EQ(Text(col, row, c.width), c.focusedAtEnd);
        (*form)("lstItems").SetFocus();
        EXPECT_EQ(Text(col, row, c.width), c.unfocused) << "from the start again";
        // The next round builds its window under the same name with another width, height and
        // border, so this one has to go first.
        app.Unload("frmTest");
    }
}

// The box scrolls where its caret moves; painting only shows it.
TEST_F(CoreControls, ATextBoxScrollsWhenItsCaretMovesNotWhenItIsPainted) {
    Show();
    Control& box = Box();
    const int width = box.Width() - 2;  // one line: between its brackets
    box.SetText(tk::Cp437Text(std::string(30, 'x')));
    box.SetSelStart(30);  // the caret after the text stands on the closing bracket
    // The caret can stand on the closing bracket, so the offset is the 30 characters less the
    // cells between the brackets, with no extra cell for the caret.
    EXPECT_EQ(box.ScrollOffset(), 30 - width) << "before any paint";
    const std::string shown = Dump();
    EXPECT_EQ(Dump(), shown) << "painting again shows the same";
    EXPECT_EQ(box.ScrollOffset(), 30 - width);
    box.SetSelStart(0);
    EXPECT_EQ(box.ScrollOffset(), 0);
}

// Each kind has only its own properties; another kind's is an error and changes nothing.
TEST_F(CoreControls, APropertyOfAnotherKindIsARunTimeError) {
    WindowDescription description = TestWindow();
    description.menus = {{"mnuFile", "&File", {{"mnuFileItem", 1, "&Open"}}}};
    RecordAll(description, Event::kClick);
    Show(description);
    struct Case {
        const char* control;
        int index;
        // Makes the one call that does not belong to the control's kind; the casts to void only
        // discard the results of the getters.
        std::function<void(Control&)> use;
    };
    const Case cases[] = {
        {"lblName", kNoIndex, [](Control& c) { (void)c.Text(); }},
        {"txtName", kNoIndex, [](Control& c) { c.SetListIndex(0); }},
        {"txtName", kNoIndex, [](Control& c) { c.SetValue(1); }},
        {"lstItems", kNoIndex, [](Control& c) { c.SetSelStart(1); }},
        {"lstItems", kNoIndex, [](Control& c) { (void)c.ScrollOffset(); }},
        {"chkFlag", kNoIndex, [](Control& c) { c.AddItem(tk::Cp437Text("x")); }},
        {"chkFlag", kNoIndex, [](Control& c) { c.SetText(tk::Cp437Text("x")); }},
        {"fraColors", kNoIndex, [](Control& c) { c.Print(tk::Cp437Text("x")); }},
        {"picCell", 0, [](Control& c) { c.SetChecked(true); }},
        {"cmdOK", kNoIndex, [](Control& c) { c.SetValue(1); }},
        {"cmdOK", kNoIndex, [](Control& c) { (void)c.ListCount(); }},
        {"mnuFileItem", 1, [](Control& c) { c.Cls(); }},
    };
    for (const Case& c : cases) {
        Control& control = (*form)(c.control, c.index);
        SCOPED_TRACE(control.FullName());
        EXPECT_THROW(c.use(control), RuntimeError);
    }
    // A setter that did part of its work before throwing could have run a click handler, which
    // would show up here.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Box().Text(), "abc");
    // Their own still work.
    (*form)("mnuFileItem", 1).SetChecked(true);
    EXPECT_TRUE((*form)("mnuFileItem", 1).Checked());
    (*form)("chkFlag").SetValue(1);
    // Setting the value from code runs the click handler just as a user's click does.
    EXPECT_EQ(events, (std::vector<std::string>{"chkFlag click"}));
}

// The press first gives the box the focus, which runs the handler; placing the caret after that
// would wipe out the selection just made. Only a click on a box that already has the focus moves
// the caret.
TEST_F(CoreControls, AClickThatFocusesATextBoxKeepsWhatItsGotFocusHandlerSelected) {
    WindowDescription description = TestWindow();
    description.bindings.push_back({"txtName", Event::kGotFocus, [](Form& f, EventArgs&) {
                                        f("txtName").SetSelStart(0);
                                        f("txtName").SetSelLength(
                                            static_cast<int>(f("txtName").Text().size()));
                                    }});
    Show(description);
    (*form)("lstItems").SetFocus();
    ClickOn(Box(), 1);
    EXPECT_EQ(Box().SelLength(), 3);
    ClickOn(Box(), 2);  // a second click puts the caret there, after the bracket and "a"
    EXPECT_EQ(Box().SelStart(), 1);
    ClickOn(Box(), 0);  // the bracket is the box's too
    EXPECT_EQ(Box().SelStart(), 0);
    EXPECT_EQ(Box().SelLength(), 0);
}

TEST_F(CoreControls, CheckBoxToggles) {
    WindowDescription description = TestWindow();
    RecordAll(description, Event::kClick);
    Show(description);
    Control& box = (*form)("chkFlag");
    box.SetFocus();
    Key(kKeySpace);
    EXPECT_EQ(box.Value(), 1);
    ClickOn(box, 5);
    EXPECT_EQ(box.Value(), 0);
    box.SetValue(1);
    box.SetValue(1);  // the same value runs nothing
    // Three clicks for four changes asked for: the space key, the mouse and the first SetValue(1).
    EXPECT_EQ(events,
              (std::vector<std::string>{"chkFlag click", "chkFlag click", "chkFlag click"}));
    EXPECT_EQ(Text(box.ScreenCol(), box.ScreenRow(), 8), "[X] Flag");
    EXPECT_THROW(box.SetValue(2), RuntimeError);
}

// As a button, a check box acts when the mouse is released over it; a
// release elsewhere cancels.
TEST_F(CoreControls, ACheckBoxTogglesWhenTheMouseIsReleasedOverIt) {
    WindowDescription description = TestWindow();
    RecordAll(description, Event::kClick);
    Show(description);
    Control const& box = (*form)("chkFlag");
    int col = box.ScreenCol() + 5;
    int row = box.ScreenRow();
    struct Case {
        const char* what;
        int releaseCol, releaseRow;
        int value;
    };
    // The rows run on one window and each starts from the value the row before left: 0 to 1, back
    // to 0, unchanged twice, then to 1. Their order matters.
    const Case cases[] = {
        {"released on the caption", col + 2, row, 1},
        {"released on the mark", box.ScreenCol() + 1, row, 0},
        {"released to the right", col + 30, row, 0},
        {"released below", col, row + 1, 0},
        {"released where pressed", col, row, 1},
    };
    for (const Case& c : cases) {
        events.clear();
        int before = box.Value();
        backend.Send(InputEvent::Mouse(MouseEvent::kPress, col, row));
        Pump();
        EXPECT_EQ(box.Value(), before) << c.what << ": nothing on the press";
        EXPECT_TRUE(box.HasFocus()) << c.what;
        backend.Send(InputEvent::Mouse(MouseEvent::kDrag, c.releaseCol, c.releaseRow));
        backend.Send(InputEvent::Mouse(MouseEvent::kRelease, c.releaseCol, c.releaseRow));
        Pump();
        EXPECT_EQ(box.Value(), c.value) << c.what;
        // A cancelled click must leave the value alone and also run no handler.
        EXPECT_EQ(events.size(), c.value != before ? 1u : 0u) << c.what;
    }
}

TEST_F(CoreControls, AButtonIsClickedWhenTheMouseIsReleasedOverIt) {
    WindowDescription description = TestWindow();
    RecordAll(description, Event::kClick);
    Show(description);
    Control& ok = (*form)("cmdOK");
    int col = ok.ScreenCol() + 3;
    int row = ok.ScreenRow() + 1;
    auto captionRow = [&] { return Text(ok.ScreenCol(), row, ok.Width()); };
    // Focused before `up` is taken, since the press focuses the button too; otherwise a change of
    // look from the focus alone could pass for the pushed-in caption.
    ok.SetFocus();
    Pump();
    const std::string up = captionRow();
    backend.Send(InputEvent::Mouse(MouseEvent::kPress, col, row));
    Pump();
    EXPECT_NE(captionRow(), up) << "a pressed button shows its caption pushed in";
    EXPECT_TRUE(ok.HasFocus());
    // The pointer leaves the button before the release, so the caption comes back up and no click
    // is run.
    backend.Send(InputEvent::Mouse(MouseEvent::kDrag, col + 20, row));
    backend.Send(InputEvent::Mouse(MouseEvent::kRelease, col + 20, row));  // let go elsewhere
    Pump();
    EXPECT_EQ(captionRow(), up);
    EXPECT_TRUE(events.empty());
    Click(col, row);
    EXPECT_EQ(events, (std::vector<std::string>{"cmdOK click"}));
}

TEST_F(CoreControls, PictureBoxesPrintFromTheTopLeftAndKeepWhatTheyHold) {
    WindowDescription description = TestWindow();
    RecordAll(description, Event::kClick);
    Show(description);
    Control& cell = (*form)("picCell", 0);
    cell.SetForeColor(kYellow);
    cell.Print(tk::Cp437Text("\xDA\xBF"));
    // Each Print ends its line, so this one lands on the second row; the cell is two columns wide
    // and the "x" has no place.
    cell.Print(tk::Cp437Text("\xC0\xD9x"));  // what passes the edge is dropped
    int col = cell.ScreenCol();
    int row = cell.ScreenRow();
    EXPECT_EQ(Text(col, row, 2), "┌┐");
    EXPECT_EQ(Text(col, row + 1, 3), "└┘ ");
    EXPECT_EQ(Screen().At(col, row), (Cell{0xDA, MakeAttr(kYellow, kBlue)}));
    (*form)("fraColors").SetVisible(false);
    EXPECT_EQ(Text(col, row, 2), "  ");
    (*form)("fraColors").SetVisible(true);
    EXPECT_EQ(Text(col, row, 2), "┌┐");  // persistent drawing
    cell.Cls();
    EXPECT_EQ(Text(col, row, 2), "  ");
    // Cls removes the characters but leaves the background colour.
    EXPECT_EQ(Screen().At(col, row).Back(), kBlue);
    ClickOn(cell, 1, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"picCell(0) click"}));
    EXPECT_TRUE(cell.HasFocus());  // a click focuses even a cell that is no tab stop
    EXPECT_THROW((*form)("lstItems").Print(tk::Cp437Text("x")), RuntimeError);
}

TEST_F(CoreControls, HidingAFrameHidesWhatItHolds) {
    Show();
    (*form)("picCell", 1).SetFocus();
    Control& frame = (*form)("fraColors");
    // The cell inside holds the focus at this point, so hiding its frame must take the focus away
    // as well.
    frame.SetVisible(false);
    EXPECT_FALSE((*form)("picCell", 1).HasFocus());
    EXPECT_FALSE((*form)("picCell", 1).CanTakeFocus());
    EXPECT_EQ(Text(frame.ScreenCol(), frame.ScreenRow(), frame.Width()), std::string(10, ' '));
    Key('L', kAlt);  // its access key leads nowhere now
    EXPECT_FALSE((*form)("picCell", 1).HasFocus());
    // Clicks where it stood reach no cell.
    ClickOn((*form)("picCell", 1));
    EXPECT_FALSE((*form)("picCell", 1).HasFocus());
}

TEST_F(CoreControls, OutOfRangeValuesAreRunTimeErrors) {
    Show();
    Control& list = (*form)("lstItems");
    // Colours run from 0 to 15, so 16 and -1 are the first values past either end.
    EXPECT_THROW(list.SetForeColor(16), RuntimeError);
    EXPECT_THROW(list.SetBackColor(-1), RuntimeError);
    // The list has no items yet, so even index 0 is out of range.
    EXPECT_THROW(list.List(0), RuntimeError);
    EXPECT_THROW(Box().SetSelStart(-1), RuntimeError);
    EXPECT_THROW(app.SetAttr(18, 0), RuntimeError);
    EXPECT_THROW(app.SetAttr(kAttrMenuBack, 16), RuntimeError);
    EXPECT_THROW(app.SetAttr(kAttrDesktopChar, 256), RuntimeError);
    WindowDescription badColour = TestWindow();
    badColour.name = "frmBad";
    // Colours in a description are checked as well, so the load itself throws.
    badColour.controls[0].foreColor = 20;
    EXPECT_THROW(app.LoadDescribed(badColour), RuntimeError);
    // The refused SetForeColor(16) left the old colour in place.
    EXPECT_EQ(list.ForeColor(), 0);
}

}  // namespace
}  // namespace tk::testing

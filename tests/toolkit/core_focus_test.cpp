/*
 * Checks where the keyboard focus goes when the user tabs, clicks or presses access keys, and when
 * controls are disabled or hidden. Each test shows a window, stores its address in form, sends
 * input through the fixture and compares the names of focused controls or the recorded events with
 * an expected list. Focused and TabRound read form, so it must be set before either is called.
 * Tests that loop over cases unload the previous window and show a new one, so no case inherits
 * changed state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/toolkit/core_fixture.h"

namespace tk::testing {
namespace {

class CoreFocus : public CoreTest {
  protected:
    // Gives the name with its index for an array element, such as "picCell(1)", so that cells
    // sharing a name can be told apart, and "none" when no control is active.
    std::string Focused() {
        Control* c = form->ActiveControl();
        if (c == nullptr) return "none";
        return c->Index() == kNoIndex ? c->Name()
                                      : c->Name() + "(" + std::to_string(c->Index()) + ")";
    }
    // Notes the focus after each Tab, not before the first, so the starting control appears only
    // if the round comes back to it.
    std::vector<std::string> TabRound(int steps, int shift = kShiftNone) {
        std::vector<std::string> seen;
        for (int i = 0; i < steps; ++i) {
            Key(kKeyTab, shift);
            seen.push_back(Focused());
        }
        return seen;
    }
    // Null until a test shows its window; the looping tests use that to skip the unload on their
    // first pass.
    Form* form = nullptr;
};

TEST_F(CoreFocus, ShowFocusesTheFirstTabStopAndTabWrapsBothWays) {
    form = &ShowDescribed(TestWindow());
    EXPECT_EQ(Focused(), "txtName");
    // Six steps for six tab stops make one full round, ending on txtName where it began. Labels,
    // the frame itself and the cells that are not tab stops are passed over.
    EXPECT_EQ(TabRound(6), (std::vector<std::string>{"lstItems", "chkFlag", "picCell(1)", "cmdOK",
                                                     "cmdCancel", "txtName"}));
    // Going backwards from txtName, the first in the order, wraps at once to cmdCancel, the last.
    EXPECT_EQ(TabRound(3, kShift), (std::vector<std::string>{"cmdCancel", "cmdOK", "picCell(1)"}));
}

TEST_F(CoreFocus, TabSkipsWhatCannotTakeTheFocus) {
    struct Case {
        const char* what;
        std::function<void(Form&)> change;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"disabled list",
         [](Form& f) { f("lstItems").SetEnabled(false); },
         {"chkFlag", "picCell(1)", "cmdOK", "cmdCancel", "txtName"}},
        {"invisible check box",
         [](Form& f) { f("chkFlag").SetVisible(false); },
         {"lstItems", "picCell(1)", "cmdOK", "cmdCancel", "txtName"}},
        {"hidden frame",
         [](Form& f) { f("fraColors").SetVisible(false); },
         {"lstItems", "chkFlag", "cmdOK", "cmdCancel", "txtName"}},
        {"no tab stop",
         [](Form& f) { f("cmdOK").SetTabStop(false); },
         {"lstItems", "chkFlag", "picCell(1)", "cmdCancel", "txtName"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (form != nullptr) form->Unload();
        form = &ShowDescribed(TestWindow());
        c.change(*form);
        // Every case removes one of the six stops, so the five steps listed complete the round and
        // end on txtName again. A control that was wrongly kept would shift the list.
        EXPECT_EQ(TabRound(static_cast<int>(c.order.size())), c.order);
    }
}

TEST_F(CoreFocus, FocusMovesOnFromAControlThatIsHiddenOrDisabled) {
    form = &ShowDescribed(TestWindow());
    (*form)("chkFlag").SetFocus();
    (*form)("chkFlag").SetEnabled(false);
    // Focus goes forward in tab order: from chkFlag to the middle cell, then, once the frame
    // holding that cell is hidden, to cmdOK.
    EXPECT_EQ(Focused(), "picCell(1)");
    (*form)("fraColors").SetVisible(false);
    EXPECT_EQ(Focused(), "cmdOK");
    // chkFlag is still disabled here, and asking for the focus directly is an error, not a silent
    // no-op.
    EXPECT_THROW((*form)("chkFlag").SetFocus(), RuntimeError);
}

// A control in a frame is there for the user only while it and the frame
// are both visible and enabled: mouse, access keys, Tab and Enter agree.
TEST_F(CoreFocus, AControlIsReachableOnlyThroughAVisibleEnabledFrame) {
    struct Case {
        const char* what;
        std::function<void(Form&)> change;
        bool reachable;
    };
    const Case cases[] = {
        {"all usable", [](Form&) {}, true},
        {"disabled frame", [](Form& f) { f("fraColors").SetEnabled(false); }, false},
        {"hidden frame", [](Form& f) { f("fraColors").SetVisible(false); }, false},
        {"disabled control", [](Form& f) { f("cmdInside").SetEnabled(false); }, false},
        {"hidden control", [](Form& f) { f("cmdInside").SetVisible(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowDescription description = TestWindow();
        description.controls[5].height = 6;  // room for a button below the cells
        // Index 9 is still cmdOK at this point. After the insertion below it would be the new
        // button, so this has to come first; cmdInside is then the one default button.
        description.controls[9].isDefault = false;
        ControlDescription inside = InFrame(
            ControlRow(K::kCommandButton, "cmdInside", kNoIndex, "&Go", 2, 0, 8), "fraColors");
        inside.isDefault = true;
        // Placed after the last cell and before cmdOK, so in tab order the button follows
        // picCell(1).
        description.controls.insert(description.controls.begin() + 9, inside);
        Record(description, "cmdInside", Event::kClick);
        events.clear();
        if (form != nullptr) form->Unload();
        form = &ShowDescribed(description);
        Control const& button = (*form)("cmdInside");
        Control const& cell = (*form)("picCell", 1);
        c.change(*form);
        // Asked before any input is sent, so the answers reflect the change alone.
        EXPECT_EQ(button.Reachable(), c.reachable);
        EXPECT_EQ(button.CanTakeFocus(), c.reachable);

        // The click goes to the button's position even when it is hidden or disabled; then it must
        // neither take the focus nor record a click.
        ClickOn(button, 3);
        EXPECT_EQ(button.HasFocus(), c.reachable) << "a click";
        Key(kKeyEnter);  // the default button, wherever the focus is
        Key('G', kAlt);
        std::vector<std::string> clicks;
        // One click each from the mouse, Enter and Alt+G. An unreachable button must yield none
        // from any of the three.
        if (c.reachable) clicks = {"cmdInside click", "cmdInside click", "cmdInside click"};
        EXPECT_EQ(events, clicks);

        (*form)("txtName").SetFocus();
        // Starting from txtName, the six usual stops and cmdInside make a round of seven, enough
        // to meet the button if Tab can reach it at all.
        std::vector<std::string> tabbed = TabRound(7);
        bool tabReached = std::find(tabbed.begin(), tabbed.end(), "cmdInside") != tabbed.end();
        EXPECT_EQ(tabReached, c.reachable);
        // The frame's access key leads to the first tab stop it holds that can take the focus.
        (*form)("txtName").SetFocus();
        Key('L', kAlt);
        bool frameUsable = (*form)("fraColors").Reachable();
        // With the frame unusable its access key does nothing, and the focus stays on txtName,
        // where it was just put.
        EXPECT_EQ(Focused(), !frameUsable          ? "txtName"
                             : cell.CanTakeFocus() ? "picCell(1)"
                                                   : "cmdInside");
    }
}

TEST_F(CoreFocus, LostFocusComesBeforeGotFocus) {
    WindowDescription description = TestWindow();
    // Both recorders feed the same list, which is what makes the order between the two kinds of
    // event visible.
    RecordAll(description, Event::kGotFocus);
    RecordAll(description, Event::kLostFocus);
    form = &ShowDescribed(description);
    Key(kKeyTab);
    ClickOn((*form)("cmdCancel"), 3, 1);
    // The first entry comes from showing the window, before any key. After that each move gives a
    // pair, the old control's loss and then the new one's gain, for Tab and mouse alike.
    EXPECT_EQ(events, (std::vector<std::string>{"txtName got", "txtName lost", "lstItems got",
                                                "lstItems lost", "cmdCancel got"}));
}

TEST_F(CoreFocus, AccessKeysActOnTheirControls) {
    struct Case {
        int key;
        int shift;
        const char* focusFrom;
        const char* focused;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {'N', kAlt, "cmdOK", "txtName", {}},  // a label leads to the control after it
        {'I', kAlt, "txtName", "lstItems", {}},
        {'L', kAlt, "txtName", "picCell(1)", {}},  // a frame leads to its first tab stop
        {'F', kAlt, "txtName", "chkFlag", {"chkFlag click"}},            // a check box toggles
        {'O', kAlt, "txtName", "cmdOK", {"cmdOK click"}},                // a button is pressed
        {'C', kShiftNone, "chkFlag", "cmdCancel", {"cmdCancel click"}},  // plain letter
        {'F', kShiftNone, "cmdOK", "chkFlag", {"chkFlag click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " from " + c.focusFrom);
        events.clear();
        if (form != nullptr) form->Unload();
        WindowDescription description = TestWindow();
        RecordAll(description, Event::kClick);
        form = &ShowDescribed(description);
        (*form)(c.focusFrom).SetFocus();
        // The case's starting focus matters for the plain letters: they work as access keys from a
        // check box or a button, whereas a text box would take them as text.
        Key(c.key, c.shift);
        EXPECT_EQ(Focused(), c.focused);
        EXPECT_EQ(events, c.clicks);
    }
    // Looks at the window of the last case, where F was pressed once on a fresh, unchecked box;
    // one toggle makes the value 1.
    EXPECT_EQ((*form)("chkFlag").Value(), 1);
}

// Both letters are access keys in this window, F of chkFlag and O of cmdOK, yet they go into the
// text.
TEST_F(CoreFocus, APlainLetterInATextBoxIsTyped) {
    form = &ShowDescribed(TestWindow());
    (*form)("txtName").SetSelStart(3);
    // The insertion point was set behind "abc", so the letters are appended, giving "abcfo".
    Type("fo");
    EXPECT_EQ(Focused(), "txtName");
    EXPECT_EQ((*form)("txtName").Text(), "abcfo");
    EXPECT_EQ((*form)("chkFlag").Value(), 0);
}

TEST_F(CoreFocus, ARepeatedAccessKeyMovesToTheNextOneAfterTheFocus) {
    // Two labels here share the letter T, each leading to the control after it.
    WindowDescription description;
    description.name = "frmTwice";
    description.width = 40;
    description.height = 12;
    description.controls = {
        ControlRow(K::kLabel, "lblType", kNoIndex, "&Type", 0, 0, 8),
        ControlRow(K::kListBox, "lstType", kNoIndex, "", 1, 0, 10, 4),
        ControlRow(K::kLabel, "lblFactories", kNoIndex, "Fac&tories", 5, 0, 10),
        ControlRow(K::kTextBox, "txtFactories", kNoIndex, "", 5, 12, 6),
        ControlRow(K::kCommandButton, "cmdGo", kNoIndex, "&Go", 7, 0, 8, 3),
    };
    form = &ShowDescribed(description);
    (*form)("cmdGo").SetFocus();
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        Key('T', kAlt);
        seen.push_back(Focused());
    }
    // The search starts behind the focused control and wraps: from cmdGo it comes round to
    // lstType, from there it finds txtFactories, and then it wraps to lstType again.
    EXPECT_EQ(seen, (std::vector<std::string>{"lstType", "txtFactories", "lstType"}));
}

TEST_F(CoreFocus, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    WindowDescription description = TestWindow();
    RecordAll(description, Event::kClick);
    form = &ShowDescribed(description);
    Key(kKeyEnter);  // from the text box
    (*form)("lstItems").SetFocus();
    Key(kKeyEscape);
    (*form)("cmdCancel").SetFocus();
    Key(kKeyEnter);  // a focused button takes Enter itself
    Key(kKeySpace);
    // The clicks in order: Enter in the text box, Esc in the list, then Enter and Space on the
    // focused cmdCancel. The third shows that the default button is passed over when another
    // button has the focus.
    EXPECT_EQ(events, (std::vector<std::string>{"cmdOK click", "cmdCancel click", "cmdCancel click",
                                                "cmdCancel click"}));
    (*form)("cmdOK").SetEnabled(false);
    events.clear();
    (*form)("txtName").SetFocus();
    // With its default button disabled, the window lets Enter pass without a click, and no other
    // button steps in.
    Key(kKeyEnter);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace tk::testing

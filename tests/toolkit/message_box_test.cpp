// Message boxes on the headless backend: the answer of every key, the look of
// the box, and showing one from inside handlers and other message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/error.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace tk {
namespace {

// Each test gets its own headless backend and an App on it. MsgBox returns only once the box is
// answered, so input is queued first: keys through Send, Key or Type, and steps through Then,
// which run in turn while the box is up. Checks on the box itself belong in such a step, because
// it is unloaded by the time MsgBox returns.
class MessageBoxTest : public ::testing::Test {
  protected:
    MessageBoxTest() : app(backend) {}

    // The first message box's button `index`, as a screen cell inside it.
    void ClickButton(int index) {
        Form* box = app.Find("MsgBox#1");
        // A failed ASSERT leaves just this helper, before the null pointer is used below; the
        // calling test goes on.
        ASSERT_NE(box, nullptr);
        const Control& button = (*box)("cmdAnswer", index);
        backend.Click(button.ScreenCol() + 2, button.ScreenRow() + 1);
    }

    // Declared before app because members are built in this order and app's constructor takes the
    // backend; app is also destroyed first.
    HeadlessBackend backend;
    App app;
};

TEST_F(MessageBoxTest, EveryKeyGivesItsAnswer) {
    struct Case {
        const char* name;
        int buttons;
        std::vector<InputEvent> keys;
        int answer;
    };
    // The first button starts with the focus, so one Tab reaches No and Shift+Tab wraps round to
    // Cancel. Esc gives Cancel where there is such a button, otherwise No, or OK when that is the
    // sole button. In the last case Q must leave the box open, so that the Esc after it is what
    // answers.
    const std::vector<Case> cases = {
        {"OK: Enter", kMsgOkOnly, {InputEvent::Key(kKeyEnter)}, kMsgOk},
        {"OK: Esc", kMsgOkOnly, {InputEvent::Key(kKeyEscape)}, kMsgOk},
        {"OK: Space", kMsgOkOnly, {InputEvent::Key(kKeySpace, ' ')}, kMsgOk},
        {"Yes/No/Cancel: Enter presses Yes, the first",
         kMsgYesNoCancel,
         {InputEvent::Key(kKeyEnter)},
         kMsgYes},
        {"Yes/No/Cancel: Esc", kMsgYesNoCancel, {InputEvent::Key(kKeyEscape)}, kMsgCancel},
        {"Yes/No/Cancel: Tab, Enter",
         kMsgYesNoCancel,
         {InputEvent::Key(kKeyTab), InputEvent::Key(kKeyEnter)},
         kMsgNo},
        {"Yes/No/Cancel: Tab, Tab, Enter",
         kMsgYesNoCancel,
         {InputEvent::Key(kKeyTab), InputEvent::Key(kKeyTab), InputEvent::Key(kKeyEnter)},
         kMsgCancel},
        {"Yes/No/Cancel: Shift+Tab, Enter",
         kMsgYesNoCancel,
         {InputEvent::Key(kKeyTab, 0, kShift), InputEvent::Key(kKeyEnter)},
         kMsgCancel},
        {"Yes/No/Cancel: Right, Enter",
         kMsgYesNoCancel,
         {InputEvent::Key(kKeyRight), InputEvent::Key(kKeyEnter)},
         kMsgNo},
        {"Yes/No/Cancel: Left wraps to Cancel",
         kMsgYesNoCancel,
         {InputEvent::Key(kKeyLeft), InputEvent::Key(kKeyEnter)},
         kMsgCancel},
        {"Yes/No/Cancel: Alt+N", kMsgYesNoCancel, {InputEvent::Key('N', 0, kAlt)}, kMsgNo},
        {"Yes/No/Cancel: y", kMsgYesNoCancel, {InputEvent::Key('Y', 'y')}, kMsgYes},
        {"Yes/No/Cancel: N", kMsgYesNoCancel, {InputEvent::Key('N', 'N', kShift)}, kMsgNo},
        {"Yes/No: Enter presses Yes", kMsgYesNo, {InputEvent::Key(kKeyEnter)}, kMsgYes},
        {"Yes/No: Esc answers No", kMsgYesNo, {InputEvent::Key(kKeyEscape)}, kMsgNo},
        {"Yes/No: Tab, Enter",
         kMsgYesNo,
         {InputEvent::Key(kKeyTab), InputEvent::Key(kKeyEnter)},
         kMsgNo},
        {"Yes/No: Alt+Y", kMsgYesNo, {InputEvent::Key('Y', 0, kAlt)}, kMsgYes},
        {"Yes/No/Cancel: a letter of no button",
         kMsgYesNoCancel,
         {InputEvent::Key('Q', 'q'), InputEvent::Key(kKeyEscape)},
         kMsgCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const InputEvent& key : c.keys) backend.Send(key);
        EXPECT_EQ(app.MsgBox("Question?", c.buttons, "Title"), c.answer);
        // Keys left over would mean the box closed too early, and they would spill into the next
        // case. The name must be free again too, as the next box is looked up under it.
        EXPECT_TRUE(backend.ScriptDone());
        EXPECT_FALSE(app.IsLoaded("MsgBox#1"));
    }
}

TEST_F(MessageBoxTest, ClickingAButtonAnswers) {
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        backend.Then([this, index] { ClickButton(index); });
        int expected[] = {kMsgYes, kMsgNo, kMsgCancel};
        EXPECT_EQ(app.MsgBox("Save?", kMsgYesNoCancel, "Title"), expected[index]);
    }
}

TEST_F(MessageBoxTest, ABoxIsCentredWithItsTitleTextAndButtons) {
    backend.Then([this] {
        Form* box = app.Find("MsgBox#1");
        ASSERT_NE(box, nullptr);
        // Integer division puts an odd spare column on the right: a box 31 wide would start at (80
        // - 31) / 2 = 24, with 25 columns after it.
        EXPECT_EQ(box->Left(), (80 - box->Width()) / 2);
        EXPECT_EQ(box->Top(), (25 - box->Height()) / 2);
        std::string screen = backend.Dump();
        EXPECT_NE(screen.find("Control Panel"), std::string::npos);
        // The ampersand in the message shows as itself; it does not mark an access key as it does
        // in a button's caption.
        EXPECT_NE(screen.find("Save current settings & go?"), std::string::npos);
        EXPECT_NE(screen.find("Yes"), std::string::npos);
        EXPECT_NE(screen.find("Cancel"), std::string::npos);
    });
    backend.Key(kKeyEscape);
    app.MsgBox("Save current settings & go?", kMsgYesNoCancel, "Control Panel");
}

TEST_F(MessageBoxTest, LongTextsWrapByWords) {
    std::string paragraph;
    // Ten words of 6 characters and twenty of 7, spaces counted, make 200, which needs at least
    // four lines of 60 or fewer.
    for (int i = 0; i < 30; ++i) paragraph += "word" + std::to_string(i) + " ";
    backend.Then([&] {
        Form* box = app.Find("MsgBox#1");
        ASSERT_NE(box, nullptr);
        EXPECT_LE(box->Width(), 66);
        // The text rows of the box, as the screen shows them, without the margins.
        std::vector<std::string> lines;
        // The loop has no bound of its own: it relies on a blank row below the text to stop it.
        for (int row = box->ClientRow() + 1;; ++row) {
            std::string line = backend.Text(box->ClientCol(), row, box->Width() - 2);
            // On a blank row the search gives npos, so everything is erased; the next line then
            // finds npos + 1, which is 0, and erases from the start of an empty string, which is
            // allowed.
            line.erase(0, line.find_first_not_of(' '));
            line.erase(line.find_last_not_of(' ') + 1);
            if (line.empty()) break;
            lines.push_back(line);
        }
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines.back(), "last");
        // Lines break between words only: joined again they give the paragraph back.
        std::string joined;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), 60u);
            // The paragraph's final line may be short. Any earlier one must have had no room for
            // the next word: a space and six letters overflow 60 only from 54 characters on, so 50
            // leaves some slack.
            if (i + 2 < lines.size()) {
                EXPECT_GT(lines[i].size(), 50u);  // filled up
            }
            joined += lines[i] + " ";
        }
        EXPECT_EQ(joined, paragraph);
    });
    backend.Key(kKeyEnter);
    app.MsgBox(paragraph + "\nlast", kMsgOkOnly, "Wrap");
}

TEST_F(MessageBoxTest, BoxesNestWithinBoxes) {
    int inner = 0;
    backend.Then([&] {
        // These keys are queued while the outer box waits, and the inner box takes both: Tab to
        // No, Enter to press it. The Esc for the outer box is queued only after the inner call has
        // returned, or the inner box could meet it first.
        backend.Key(kKeyTab).Key(kKeyEnter);
        inner = app.MsgBox("Inner", kMsgYesNoCancel, "Inner");
        EXPECT_TRUE(app.IsLoaded("MsgBox#1"));
        EXPECT_FALSE(app.IsLoaded("MsgBox#2"));
        backend.Key(kKeyEscape);
    });
    EXPECT_EQ(app.MsgBox("Outer", kMsgYesNoCancel, "Outer"), kMsgCancel);
    EXPECT_EQ(inner, kMsgNo);
}

// The save question of a window that is about to be unloaded.
TEST_F(MessageBoxTest, AnUnloadHandlerCanAskAndCancel) {
    app.Register("frmAsk", [] {
        WindowDescription description;
        description.name = "frmAsk";
        description.width = 30;
        description.height = 8;
        description.controls = {
            ControlRow(ControlKind::kCommandButton, "cmdClose", kNoIndex, "&Close", 1, 1, 10, 3)};
        description.bindings = {
            {"cmdClose", Event::kClick, [](Form& f, EventArgs&) { f.Unload(); }},
            {"frmAsk", Event::kUnload, [](Form& f, EventArgs& args) {
                 // The box runs inside the unload handler, so Unload waits for the answer; setting
                 // cancel keeps the window loaded, while Yes or No lets it go.
                 if (f.Application().MsgBox("Save?", kMsgYesNoCancel, "Ask") == kMsgCancel)
                     args.cancel = 1;
             }}};
        return description;
    });
    // Close, answer Cancel: the window stays; close again, answer No: it goes.
    backend.Key('C', kAlt).Key(kKeyEscape);
    backend.Then([this] { EXPECT_TRUE(app.IsLoaded("frmAsk")); });
    backend.Key('C', kAlt).Type("n");
    // The modal Show returns when the window is gone, so the whole script, both attempts to close
    // included, must be queued before it.
    app.Show("frmAsk", ShowMode::kModal);
    EXPECT_FALSE(app.IsLoaded("frmAsk"));
    EXPECT_TRUE(backend.ScriptDone());
}

TEST_F(MessageBoxTest, AnUnknownButtonSetIsARunTimeError) {
    // No input is queued, so the call has to throw before it waits for an answer.
    EXPECT_THROW(app.MsgBox("Text", 7, "Title"), RuntimeError);
}

}  // namespace
}  // namespace tk

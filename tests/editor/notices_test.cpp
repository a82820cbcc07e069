// What the editor tells the player unasked or on F1: no saved game where it
// was started, a saved game that lists no leader, and the keys.

#include <string>
#include <utility>
#include <vector>

#include "editor/editor_fixture.h"
#include "editor/main_window_handlers.h"
#include "platform/process.h"
#include "support/message_boxes.h"

namespace vexlan::test {
namespace {

using Notices = EditorTest;

// What the notice of no saved game says after the directory, on this system.
std::string ShownAdvice() {
    // Each text begins with a full stop because it is joined straight onto the directory's name.
    // The Unix case leaves the switch for the return below it.
    switch (platform::ThisSystem()) {
        case platform::HostSystem::kWindows:
            return ". Choose Folder finds the game's folder; or drag that folder onto "
                   "vexlan-editor.exe.";
        case platform::HostSystem::kPage:
            return ". Choose the folder that holds the game's saved games on the page.";
        case platform::HostSystem::kUnix:
            break;
    }
    return ". Choose Folder finds the game's folder; or start the editor there, or name it: "
           "vexlan-editor DIR.";
}
using support::WriteFile;

TEST_F(Notices, NoSavedGameNamesTheDirectoryThenTheWindowWorks) {
    std::vector<std::string> seen;
    bool windowBehind = false;
    // Queued before Start because the notice comes up while Start is still running. The step looks
    // at app only when it runs, by which time Start has created it.
    backend.Then([&] {
        tk::Form* box = support::ActiveMessageBox(*app);
        ASSERT_NE(box, nullptr);
        seen.push_back(support::MessageBoxText(*box));
        // Over the main window, which is already there.
        windowBehind = app->Find("frmMain") != nullptr && app->Find("frmMain")->Visible();
    });
    // Answers the notice; it must be queued before Start too, since the box waits for a key.
    backend.Key(tk::kKeyEnter);
    Start();
    // Comparing the whole list checks the wording and that the step recorded one notice.
    EXPECT_EQ(seen,
              std::vector<std::string>{"No saved game (SAVE1.GAM ... SAVE7.GAM) was found in " +
                                       dir.Path().string() + ShownAdvice()});
    EXPECT_TRUE(windowBehind);
    EXPECT_EQ(app->ActiveForm(), main);
    // The planet types are filled in without a game, while slot 3 stays disabled because its file
    // is absent.
    EXPECT_EQ(Ctl("List1", 2).ListCount(), 14);
    EXPECT_EQ(main->ActiveControl(), &Ctl("List1", 0));
    EXPECT_FALSE(Ctl("mnuFileSub1", 3).Enabled());
}

TEST_F(Notices, ASavedGameAtStartSaysNothing) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    bool boxSeen = false;
    backend.Then([&] { boxSeen = support::ActiveMessageBox(*app) != nullptr; });
    Start();
    // Start presents the first frame; this feeds whatever scripted input is left, before the flag
    // is read.
    Pump();
    EXPECT_FALSE(boxSeen);
    EXPECT_EQ(app->ActiveForm(), main);
}

TEST_F(Notices, ASaveThatListsNoLeaderToldWithItsSize) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* text;
    };
    // Right in length, with a single byte that is not zero: the size alone must not make the file
    // pass as a game with leaders.
    std::string full(static_cast<std::size_t>(kSavedGameSize), '\0');
    full[0] = 'S';
    const Case cases[] = {
        {"cut short", std::string(30000, 'S'), "30,000 bytes"},
        {"no leader table left", BlankGame().Bytes(), "57,854 bytes"},
        {"of full size, its leaders gone", full, "59,036 bytes"},
    };
    int slot = 0;
    // Gives the cases slots 1, 2 and 3. All three files are written before Start so that the menu
    // offers them.
    for (const Case& c : cases) WriteFile(dir / SlotFileName(++slot), c.bytes);
    Start();
    // Counts again from the start, so each case opens the slot its own file was written to.
    slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The increment runs once, inside the call, so slot already names the opened file when the
        // text is compared below.
        const auto said = support::Messages(*app, backend, [&] { OpenSlot(++slot); });
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].title, "Vexlan Editor");
        EXPECT_EQ(said[0].text, SlotFileName(slot) + " lists no leader: the file holds " + c.text +
                                    ", a saved game 59,036. It may be cut short or damaged.");
        EXPECT_EQ(Ctl("List1", 0).ListCount(), 0);
        EXPECT_FALSE(Ctl("Command1").Enabled());
    }
}

TEST_F(Notices, F1ShowsTheKeysAndWhereTheCopiesGo) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    OpenSlot(3);
    // Two settings times three kinds of control, a list, a text box and a button, make six rounds.
    for (bool backups : {true, false}) {
        // Changed while the window is open: the next F1 must follow the new value, so the text
        // cannot be one fixed at the start.
        state.backups = backups;
        for (auto [name, index] :
             {std::pair{"List1", 1}, {"Text1", 3}, {"Command1", tk::kNoIndex}}) {
            SCOPED_TRACE(std::string(name) + (backups ? " with backups" : " without"));
            Ctl(name, index).SetFocus();
            // Read after the focus has moved and before F1, so only the key itself could make it
            // differ afterwards.
            const tk::Cp437Text text = Ctl("Text1", 3).Text();
            const auto said = support::Messages(*app, backend, [&] { Key(tk::kKeyF1); });
            ASSERT_EQ(said.size(), 1u);
            // Looks for pieces instead of the whole text, so other lines of the help can change
            // without breaking the test.
            for (const char* part :
                 {"F10, Alt+F, Alt+A: the menus.", "Tab, Shift+Tab:", "Write Changes",
                  "Alt+Backspace: undo the last write; with none left, restore a copy.",
                  "File, Exit: leave the editor.", "Ctrl+L:", "(Linux console: F4)"})
                EXPECT_NE(said[0].text.find(part), std::string::npos) << part << said[0].text;
            // The copies are named after the open game, which is why SAVE3 appears here with slot
            // 3 opened above.
            EXPECT_NE(said[0].text.find(backups ? "a copy of it goes into VXLNBAK in the game's "
                                                  "directory: SAVE3.001, SAVE3.002 ... for "
                                                  "SAVE3.GAM. To go back by hand, copy one over "
                                                  "the saved game's own name."
                                                : "No copies go into VXLNBAK in this run "
                                                  "(--no-backup)."),
                      std::string::npos)
                << said[0].text;
            EXPECT_EQ(Ctl("Text1", 3).Text(), text);  // the key went to no box
            // Closing the help box has to give the focus back to the control that had it.
            EXPECT_EQ(main->ActiveControl(), &Ctl(name, index));
        }
    }
}

// Windows' console has no job control: no Ctrl+Z there, the rest the same.
TEST_F(Notices, TheKeysAreThoseOfTheSystem) {
    // The system is passed as an argument, so both texts can be checked wherever the test runs,
    // and no window has to be started.
    const std::string onUnix = KeysText(state, platform::HostSystem::kUnix);
    const std::string windows = KeysText(state, platform::HostSystem::kWindows);
    EXPECT_NE(onUnix.find("Ctrl+Z: stop the editor"), std::string::npos);
    // Here npos is the wanted result: the text must not contain the key at all. The same goes for
    // fg, which belongs to resuming a stopped job, and for Ctrl+Break.
    EXPECT_EQ(windows.find("Ctrl+Z"), std::string::npos);
    EXPECT_EQ(windows.find("fg"), std::string::npos);
    EXPECT_EQ(windows.find("Ctrl+Break"), std::string::npos);
    for (const char* both : {"Ctrl+L: draw the screen again.", "File, Exit: leave the editor."}) {
        EXPECT_NE(onUnix.find(both), std::string::npos) << both;
        EXPECT_NE(windows.find(both), std::string::npos) << both;
    }
}

}  // namespace
}  // namespace vexlan::test

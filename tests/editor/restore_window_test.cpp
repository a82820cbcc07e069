// Restoring an earlier copy from inside the editor: Alt+Backspace with
// nothing left to undo offers the copies, frmRestore lists them, and Enter
// restores the chosen one over the saved game after asking.

#include "editor/restore_window.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "editor/savegame/restore_copy.h"
#include "support/message_boxes.h"

namespace vexlan::test {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kAlpha = 3 * kPlanetRecordSize;

class RestoreWindow : public EditorTest {
  protected:
    void SetUp() override { SampleGame().WriteTo(dir / "SAVE3.GAM"); }

    // The windows `action` brings up, each answered with the next key of
    // `answers` (Enter once they run out): a message box by its text, the
    // restore window by its items, one per line, once however many keys it takes.
    // `whenListed` runs as the restore window first shows.
    std::vector<std::string> Dialogs(const std::function<void()>& action,
                                     std::vector<int> answers = {},
                                     const std::function<void()>& whenListed = {}) {
        std::vector<std::string> seen;
        std::size_t next = 0;
        bool listSeen = false;
        std::function<void()> watch = [&] {
            tk::Form* active = app->ActiveForm();
            const bool box = support::ActiveMessageBox(*app) != nullptr;
            const bool list = active != nullptr && active->Name() == kRestoreWindowName;
            if (!list) listSeen = false;
            if (!box && !list) {
                if (!backend.ScriptDone()) backend.Then(watch);
                return;
            }
            if (box) seen.push_back(support::MessageBoxText(*active));
            if (list && !listSeen) {
                listSeen = true;
                std::string items;
                const tk::Control& copies = (*active)("List1", 0);
                for (int i = 0; i < copies.ListCount(); ++i)
                    items += (i > 0 ? "\n" : "") + copies.List(i).Bytes();
                seen.push_back(items);
                if (whenListed) whenListed();
            }
            backend.Key(next < answers.size() ? answers[next++] : tk::kKeyEnter);
            backend.Then(watch);
        };
        backend.Then(watch);
        action();
        Pump();
        return seen;
    }
    std::vector<std::string> Undo(std::vector<int> answers = {},
                                  const std::function<void()>& whenListed = {}) {
        return Dialogs([&] { backend.Key(tk::kKeyBackspace, tk::kAlt); }, std::move(answers),
                       whenListed);
    }
    void WriteColonists(const char* value) {
        Ctl("Text1", 3).SetText(tk::Cp437Text(value));
        ASSERT_TRUE(Dialogs([&] { Click("Command1"); }).empty());
    }
    void Restart() {
        app.reset();
        state = MainWindowState{};
        Start();
    }
    // "2027-01-05 14:03" of the copy.
    std::string DateOf(const char* name) const {
        for (const SlotCopy& copy : CopiesOfSlot(3, dir.Path()))
            if (copy.name == name) return CopyTimeText(*copy.modified);
        return "?";
    }
};

TEST_F(RestoreWindow, AnEarlierCopyIsRestoredAndTheRestoreCanItselfBeRestored) {
    const std::string original = Save(3);
    Start();
    OpenSlot(3);
    WriteColonists("46");  // SAVE3.001 holds the original
    Restart();
    OpenSlot(3);
    WriteColonists("47");  // SAVE3.002 holds colonists 46
    Restart();
    OpenSlot(3);
    const std::string latest = Save(3);
    const std::string first = DateOf("SAVE3.001");

    // Down to the oldest copy, listed last, with the colonies it changes.
    const std::vector<std::string> said = Undo({tk::kKeyEnter, tk::kKeyDown, tk::kKeyEnter});
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0],
              "Nothing to undo in SAVE3.GAM in this run. Restore an earlier copy from "
              "VXLNBAK?");
    EXPECT_EQ(said[1],
              "SAVE3.002  " + DateOf("SAVE3.002") + "  Alpha\nSAVE3.001  " + first + "  Alpha");
    EXPECT_EQ(said[2], "Restore SAVE3.001 (" + first + ") over SAVE3.GAM?");
    EXPECT_EQ(Save(3), original);
    EXPECT_EQ(support::ReadFile(dir / "VXLNBAK" / "SAVE3.003"), latest);
    EXPECT_EQ(Ctl("Text1", 3).Text(), "45");  // shown as the file holds it now
    EXPECT_EQ(state.statusMessage,
              "Restored SAVE3.001 (" + first + "). Before: VXLNBAK/SAVE3.003.");
    EXPECT_EQ(app->ActiveForm(), main);

    // The restore is undone the same way: the newest copy is the file before it.
    const std::vector<std::string> back = Undo();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_TRUE(back[1].starts_with("SAVE3.003  ")) << back[1];
    EXPECT_EQ(Save(3), latest);
    EXPECT_EQ(WordAt(Save(3), kAlpha + PlanetRecord::colonists), 47);
}

TEST_F(RestoreWindow, NoOrCancelOrAnOutsideChangeRestoresNothing) {
    fs::create_directory(dir / "VXLNBAK");
    std::string copy = Save(3);
    support::PutWord(copy, kAlpha + PlanetRecord::colonists, 7);
    support::WriteFile(dir / "VXLNBAK" / "SAVE3.001", copy);
    support::WriteFile(dir / "VXLNBAK" / "SAVE3.002", Save(3));
    const std::string original = Save(3);
    Start();
    OpenSlot(3);
    EXPECT_EQ(Undo({'N'}).size(), 1u);
    const std::vector<std::string> cancelled = Undo({tk::kKeyEnter, tk::kKeyEscape});
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_TRUE(
        cancelled[1].ends_with("  colonies as now\nSAVE3.001  " + DateOf("SAVE3.001") + "  Alpha"))
        << cancelled[1];
    // No to the question keeps the window open for another choice.
    const std::vector<std::string> no =
        Undo({tk::kKeyEnter, tk::kKeyDown, tk::kKeyEnter, 'N', tk::kKeyEscape});
    ASSERT_EQ(no.size(), 4u);
    EXPECT_EQ(no[2], "Restore SAVE3.001 (" + DateOf("SAVE3.001") + ") over SAVE3.GAM?");
    EXPECT_EQ(no[3], no[1]);
    EXPECT_EQ(Save(3), original);
    EXPECT_EQ(fs::exists(dir / "VXLNBAK" / "SAVE3.003"), false);

    // The game saves once the copies are listed: nothing is restored and the message says so.
    const std::vector<std::string> changed = Undo({tk::kKeyEnter, tk::kKeyDown}, [&] {
        support::OverwriteInPlace(dir / "SAVE3.GAM", kAlpha + PlanetRecord::factories, "\x05");
    });
    const std::string theirs = Save(3);
    ASSERT_EQ(changed.size(), 4u);
    EXPECT_EQ(changed[3],
              "SAVE3.GAM was changed by another program since the copies were listed. Nothing "
              "was written; the colony is shown again as the file holds it now.");
    EXPECT_EQ(Save(3), theirs);
    EXPECT_NE(theirs, original);
    EXPECT_EQ(Ctl("Text1", 4).Text(), "5");
    EXPECT_EQ(fs::exists(dir / "VXLNBAK" / "SAVE3.003"), false);
}

}  // namespace
}  // namespace vexlan::test

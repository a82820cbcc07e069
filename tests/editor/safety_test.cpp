// What lets a player take a write back: the copy into VXLNBAK before a saved
// game's first write in a run, and undo (Alt+Backspace) through the run's
// writes to the open saved game.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "support/message_boxes.h"
#include "support/unwritable_file.h"

namespace vexlan::test {
namespace {

namespace fs = std::filesystem;
using support::ShownMessage;
using support::WriteFile;

constexpr std::int64_t kAlpha = 3 * kPlanetRecordSize;    // Ardan's first colony
constexpr std::int64_t kCastor = 17 * kPlanetRecordSize;  // and his second
constexpr const char* kOfferCopies =
    "Nothing to undo in SAVE3.GAM in this run. Restore an earlier copy from VXLNBAK?";

std::vector<std::string> Texts(const std::vector<ShownMessage>& messages) {
    std::vector<std::string> texts;
    for (const ShownMessage& message : messages) texts.push_back(message.text);
    return texts;
}

class Safety : public EditorTest {
  protected:
    void SetUp() override { SampleGame().WriteTo(dir / "SAVE3.GAM"); }

    void StartWithSlot(int slot) {
        Start();
        OpenSlot(slot);
    }
    // The program ends and starts again: a new run over the same directory.
    void Restart() {
        app.reset();
        const bool backups = state.backups;
        state = MainWindowState{};
        state.backups = backups;
        Start();
    }
    std::vector<std::string> Messages(const std::function<void()>& action,
                                      std::vector<int> answers = {}) {
        return Texts(support::Messages(*app, backend, action, std::move(answers)));
    }
    // Colonists of the shown colony set to `value`, then Write Changes.
    std::vector<std::string> WriteColonists(const std::string& value) {
        Ctl("Text1", 3).SetText(tk::Cp437Text(value));
        return Messages([&] { Click("Command1"); });
    }
    std::vector<std::string> Undo(std::vector<int> answers = {}) {
        return Messages([&] { backend.Key(tk::kKeyBackspace, tk::kAlt); }, std::move(answers));
    }
    fs::path Backup(const char* name) const { return dir / "VXLNBAK" / name; }
};

TEST_F(Safety, TheFirstWriteOfARunCopiesTheSaveAsItWasLaterOnesDoNot) {
    const std::string original = Save(3);
    StartWithSlot(3);
    EXPECT_TRUE(WriteColonists("46").empty());
    EXPECT_EQ(ReadFile(Backup("SAVE3.001")), original);
    EXPECT_NE(Save(3), original);
    const std::string afterFirst = Save(3);
    EXPECT_TRUE(WriteColonists("47").empty());
    Ctl("List1", 1).SetListIndex(1);
    EXPECT_TRUE(WriteColonists("12").empty());
    EXPECT_EQ(fs::directory_iterator(dir / "VXLNBAK")->path().filename(), "SAVE3.001");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "VXLNBAK"), fs::directory_iterator()), 1);

    // The next run numbers on, from what the save holds at its first write.
    const std::string beforeSecondRun = Save(3);
    Restart();
    OpenSlot(3);
    EXPECT_TRUE(WriteColonists("48").empty());
    EXPECT_EQ(ReadFile(Backup("SAVE3.001")), original);
    EXPECT_EQ(ReadFile(Backup("SAVE3.002")), beforeSecondRun);
    EXPECT_NE(afterFirst, beforeSecondRun);
}

TEST_F(Safety, WithBackupsOffNoCopyIsMade) {
    state.backups = false;
    StartWithSlot(3);
    EXPECT_TRUE(WriteColonists("46").empty());
    EXPECT_EQ(WordAt(Save(3), kAlpha + PlanetRecord::colonists), 46);
    EXPECT_FALSE(fs::exists(dir / "VXLNBAK"));
}

TEST_F(Safety, WithoutItsCopyNothingIsWrittenAndTheMessageSaysWhy) {
    const std::string original = Save(3);
    WriteFile(dir / "VXLNBAK", "not a folder");
    StartWithSlot(3);
    EXPECT_EQ(WriteColonists("46"),
              std::vector<std::string>{"No copy of SAVE3.GAM could be made before writing "
                                       "(VXLNBAK is not a folder). Nothing was written."});
    EXPECT_EQ(Save(3), original);
    EXPECT_EQ(main->ActiveControl(), &Ctl("List1", 1));
    // Nothing written, nothing to undo.
    EXPECT_EQ(Undo(), std::vector<std::string>{"Nothing to undo in SAVE3.GAM."});

    fs::remove(dir / "VXLNBAK");
    support::UnwritableFile closed(dir.Path());
    if (!closed.Active()) GTEST_SKIP() << "the directory cannot be made unwritable here";
    const std::vector<std::string> refused = WriteColonists("46");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("No copy of SAVE3.GAM could be made before writing (VXLNBAK "
                               "cannot be made: ",
                               0),
              0u)
        << refused[0];
    EXPECT_TRUE(refused[0].ends_with("). Nothing was written.")) << refused[0];
    EXPECT_EQ(Save(3), original);
}

TEST_F(Safety, UndoTakesTheWritesBackOneByOne) {
    const std::string original = Save(3);
    StartWithSlot(3);
    ASSERT_TRUE(WriteColonists("46").empty());
    const std::string afterAlpha = Save(3);
    Ctl("List1", 1).SetListIndex(1);  // Castor
    ASSERT_TRUE(WriteColonists("99").empty());
    Ctl("List1", 1).SetListIndex(2);  // Echo, with an edit that undo drops
    Ctl("Text1", 4).SetText(tk::Cp437Text("7"));

    EXPECT_EQ(Undo(),
              std::vector<std::string>{"Undo the last write to SAVE3.GAM (colony Castor)?"});
    EXPECT_EQ(Save(3), afterAlpha);
    EXPECT_EQ(Ctl("List1", 1).ListIndex(), 1);
    EXPECT_EQ(Ctl("Text1", 3).Text(), "20");  // as the file holds it again

    EXPECT_EQ(Undo(), std::vector<std::string>{"Undo the last write to SAVE3.GAM (colony Alpha)?"});
    EXPECT_EQ(Save(3), original);
    EXPECT_EQ(Ctl("List1", 1).ListIndex(), 0);
    EXPECT_EQ(Ctl("Text1", 3).Text(), "45");

    // Past this run's writes the copies are offered; No leaves the file.
    EXPECT_EQ(Undo({'N'}), std::vector<std::string>{kOfferCopies});
    EXPECT_EQ(Save(3), original);
    // Undo writes no copy of its own: the one from before the first write stays alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "VXLNBAK"), fs::directory_iterator()), 1);
}

TEST_F(Safety, NoKeepsTheWriteAndUndoStillWaits) {
    StartWithSlot(3);
    ASSERT_TRUE(WriteColonists("46").empty());
    const std::string written = Save(3);
    EXPECT_EQ(Undo({tk::kKeyEscape}).size(), 1u);
    EXPECT_EQ(Save(3), written);
    EXPECT_EQ(Undo({'N'}).size(), 1u);
    EXPECT_EQ(Save(3), written);
    EXPECT_EQ(Undo(), std::vector<std::string>{"Undo the last write to SAVE3.GAM (colony Alpha)?"});
    EXPECT_EQ(WordAt(Save(3), kAlpha + PlanetRecord::colonists), 45);
}

TEST_F(Safety, UndoLeavesWordsAnotherProgramChangedAndSaysSo) {
    StartWithSlot(3);
    ASSERT_TRUE(WriteColonists("46").empty());
    // The game saves over the colony meanwhile, in place.
    std::string theirs = Save(3);
    support::PutWord(theirs, kAlpha + PlanetRecord::factories, 500);
    support::OverwriteInPlace(dir / "SAVE3.GAM", 0, theirs);

    const std::vector<std::string> said = Undo({tk::kKeyEnter, tk::kKeyEnter});
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Undo the last write to SAVE3.GAM (colony Alpha)?",
                        "SAVE3.GAM was changed by another program since that write. Nothing was "
                        "written; the colony is shown again as the file holds it now."}));
    EXPECT_EQ(Save(3), theirs);
    EXPECT_EQ(Ctl("Text1", 4).Text(), "500");
    EXPECT_EQ(Undo({'N'}), std::vector<std::string>{kOfferCopies});
}

TEST_F(Safety, UndoShowsTheColonyUnderItsLeaderAgain) {
    StartWithSlot(3);
    ASSERT_TRUE(WriteColonists("46").empty());
    Ctl("List1", 0).SetListIndex(2);  // Corvus
    ASSERT_EQ(Ctl("List1", 1).List(0), "Bravo");
    EXPECT_EQ(Undo().size(), 1u);
    EXPECT_EQ(Ctl("List1", 0).ListIndex(), 0);
    EXPECT_EQ(Ctl("List1", 1).ListIndex(), 0);
    EXPECT_EQ(Ctl("Text1", 3).Text(), "45");
}

TEST_F(Safety, WritesToAnotherSavedGameWaitUntilItIsOpenAgain) {
    SampleGame().WriteTo(dir / "SAVE1.GAM");
    const std::string original = Save(3);
    StartWithSlot(3);
    ASSERT_TRUE(WriteColonists("46").empty());
    OpenSlot(1);
    EXPECT_EQ(Undo(), std::vector<std::string>{"Nothing to undo in SAVE1.GAM."});
    OpenSlot(3);
    EXPECT_EQ(Undo(), std::vector<std::string>{"Undo the last write to SAVE3.GAM (colony Alpha)?"});
    EXPECT_EQ(Save(3), original);
    EXPECT_EQ(WordAt(Save(3), kCastor + PlanetRecord::colonists), 20);
}

}  // namespace
}  // namespace vexlan::test

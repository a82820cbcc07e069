// What lets a player take a write back: the copy into VXLNBAK before a saved
// game's first write in a run, and undo (Alt+Backspace) through the run's
// writes to the open saved game.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "support/failing_flushes.h"
#include "support/file_bytes.h"
#include "support/message_boxes.h"
#include "support/unwritable_file.h"

namespace vexlan::test {
namespace {

namespace fs = std::filesystem;
using support::ShownMessage;
using support::WriteFile;

constexpr std::int64_t kAlpha = 3 * kPlanetRecordSize;    // Ardan's first colony
constexpr std::int64_t kCastor = 17 * kPlanetRecordSize;  // and his second
const std::string kWithoutACopy = "To write without a copy, start the editor with --no-backup.";
constexpr const char* kOfferCopies =
    "Nothing to undo in SAVE3.GAM in this run. Restore an earlier copy from VXLNBAK?";

// Drops the titles so that tests can compare the texts as one vector.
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
    // A new run over a directory that holds SAVE3.GAM alone, slot 3 open.
    void StartAfresh() {
        app.reset();
        state = MainWindowState{};
        for (const auto& entry : fs::directory_iterator(dir.Path())) fs::remove_all(entry.path());
        SampleGame().WriteTo(dir / "SAVE3.GAM");
        SampleGame().WriteTo(dir / "SAVE1.GAM");
        StartWithSlot(3);
    }
    // Every file of the directory and of VXLNBAK, by name ("VXLNBAK/SAVE3.001").
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
            if (entry.is_regular_file())
                files[entry.path().lexically_relative(dir.Path()).generic_string()] =
                    ReadFile(entry.path());
        }
        return files;
    }
    // The directory holds exactly these files, byte for byte (named, not printed, when not).
    void ExpectFiles(const std::map<std::string, std::string>& expected) const {
        const std::map<std::string, std::string> files = Files();
        std::vector<std::string> names;
        std::vector<std::string> expectedNames;
        for (const auto& [name, bytes] : files) names.push_back(name);
        for (const auto& [name, bytes] : expected) expectedNames.push_back(name);
        ASSERT_EQ(names, expectedNames);
        for (const auto& [name, bytes] : expected)
            EXPECT_TRUE(files.at(name) == bytes) << name << " differs";
    }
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
    // The first entry has the expected name and the count below is 1, so together they rule out a
    // second copy from the later writes.
    EXPECT_EQ(fs::directory_iterator(dir / "VXLNBAK")->path().filename(), "SAVE3.001");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "VXLNBAK"), fs::directory_iterator()), 1);

    // The next run numbers on, from what the save holds at its first write.
    const std::string beforeSecondRun = Save(3);
    Restart();
    OpenSlot(3);
    EXPECT_TRUE(WriteColonists("48").empty());
    EXPECT_EQ(ReadFile(Backup("SAVE3.001")), original);
    // The second run has to copy the save as it stood after all three earlier writes, and the
    // first copy must survive next to it.
    EXPECT_EQ(ReadFile(Backup("SAVE3.002")), beforeSecondRun);
    EXPECT_NE(afterFirst, beforeSecondRun);
}

TEST_F(Safety, WithBackupsOffNoCopyIsMade) {
    // Set before the start, so the whole run goes without copies.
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
                                       "(VXLNBAK is not a folder). Nothing was written. " +
                                       kWithoutACopy});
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
    EXPECT_TRUE(refused[0].ends_with("). Nothing was written. " + kWithoutACopy)) << refused[0];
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
    // Escape and N both decline. Neither may use up the step, so the plain Undo() at the end still
    // finds it and brings the 45 back.
    EXPECT_EQ(Undo({tk::kKeyEscape}).size(), 1u);
    EXPECT_EQ(Save(3), written);
    EXPECT_EQ(Undo({'N'}).size(), 1u);
    EXPECT_EQ(Save(3), written);
    EXPECT_EQ(Undo(), std::vector<std::string>{"Undo the last write to SAVE3.GAM (colony Alpha)?"});
    EXPECT_EQ(WordAt(Save(3), kAlpha + PlanetRecord::colonists), 45);
}

TEST_F(Safety, UndoLeavesAFileAnotherProgramChangedAndSaysSo) {
    StartWithSlot(3);
    ASSERT_TRUE(WriteColonists("46").empty());
    // The game saves over the colony meanwhile, in place.
    std::string theirs = Save(3);
    support::PutWord(theirs, kAlpha + PlanetRecord::factories, 500);
    support::OverwriteInPlace(dir / "SAVE3.GAM", 0, theirs);

    const std::string refusal =
        "SAVE3.GAM was changed by another program since the last write to it. That write "
        "cannot be undone over the changes. Nothing was written. VXLNBAK/SAVE3.001 holds the "
        "saved game as it was before the writes undo would take back.";
    EXPECT_EQ(Undo({tk::kKeyEnter, tk::kKeyEnter}), std::vector<std::string>{refusal});
    EXPECT_EQ(Save(3), theirs);
    // Asked again, the answer stays true.
    EXPECT_EQ(Undo(), std::vector<std::string>{refusal});
    EXPECT_EQ(Save(3), theirs);
}

TEST_F(Safety, UndoShowsTheColonyUnderItsLeaderAgain) {
    StartWithSlot(3);
    ASSERT_TRUE(WriteColonists("46").empty());
    // Another leader's colonies are listed when undo is asked for. It has to select leader 0
    // again, which rebuilds the list, before Alpha can be selected in it.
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
    // Undo looks only at writes to the open save; the one to slot 3 is kept but not offered here.
    EXPECT_EQ(Undo(), std::vector<std::string>{"Nothing to undo in SAVE1.GAM."});
    OpenSlot(3);
    EXPECT_EQ(Undo(), std::vector<std::string>{"Undo the last write to SAVE3.GAM (colony Alpha)?"});
    EXPECT_EQ(Save(3), original);
    // Castor was never written and must still hold its 20.
    EXPECT_EQ(WordAt(Save(3), kCastor + PlanetRecord::colonists), 20);
}

// The game saves its next turn while the editor runs, after a write of the
// editor: by a new file renamed over the name (while another slot was open),
// in place outside the written record, or cut short. The next write copies
// that state first, or is refused; an undo is refused, naming the copy from
// before the run's writes. Nothing else is written.
TEST_F(Safety, AStateTheEditorDidNotLeaveIsCopiedBeforeAWriteAndNeverUndoneInto) {
    enum Change { kReplaced, kRewrittenInPlace, kCutShort };
    enum Action { kWrite, kUndo };
    constexpr std::int64_t kCut = 30000;
    const std::string cutText = "Cannot write SAVE3.GAM: the file is shorter now (" +
                                std::to_string(kCut) + " bytes) than when it was last written (" +
                                std::to_string(Save(3).size()) +
                                " bytes): another program cut it short. Nothing was written.";
    const std::string copyText =
        " Nothing was written. VXLNBAK/SAVE3.001 holds the saved game as it was before the "
        "writes undo would take back.";
    struct Case {
        Change change;
        Action action;
        std::string message;  // empty: written, a copy of their state made first
    };
    const Case cases[] = {
        {kReplaced, kWrite, ""},
        {kReplaced, kUndo,
         "SAVE3.GAM is no longer the file the last write went into: another program put "
         "another file under its name. That write cannot be undone in it." +
             copyText},
        {kRewrittenInPlace, kWrite, ""},
        {kRewrittenInPlace, kUndo,
         "SAVE3.GAM was changed by another program since the last write to it. That write "
         "cannot be undone over the changes." +
             copyText},
        {kCutShort, kWrite, cutText},
        {kCutShort, kUndo,
         "SAVE3.GAM is shorter now than the last write left it: another program cut it short. "
         "That write cannot be undone in it." +
             copyText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.change) + (c.action == kWrite ? ", a write" : ", an undo"));
        StartAfresh();
        const std::string original = Save(3);
        ASSERT_TRUE(WriteColonists("46").empty());
        // Their next turn: another colony's factories, outside the record written.
        std::string theirs = Save(3);
        support::PutWord(theirs, kCastor + PlanetRecord::factories, 321);
        const fs::path save = dir / "SAVE3.GAM";
        if (c.change == kReplaced) {
            // While another slot is open, as the game saves when the player looks elsewhere.
            OpenSlot(1);
            WriteFile(dir / "SAVE3.NEW", theirs);
            fs::rename(dir / "SAVE3.NEW", save);
            OpenSlot(3);
        } else if (c.change == kRewrittenInPlace) {
            support::OverwriteInPlace(save, 0, theirs);
        } else {
            support::OverwriteInPlace(save, 0, theirs);
            fs::resize_file(save, kCut);
            theirs.resize(kCut);
        }

        std::map<std::string, std::string> expected = {
            {"SAVE1.GAM", Save(1)}, {"SAVE3.GAM", theirs}, {"VXLNBAK/SAVE3.001", original}};
        const std::vector<std::string> said =
            c.action == kWrite ? WriteColonists("47") : Undo({tk::kKeyEnter});
        if (c.message.empty()) {
            EXPECT_TRUE(said.empty()) << said.front();
            expected["VXLNBAK/SAVE3.002"] = theirs;
            support::PutWord(expected["SAVE3.GAM"], kAlpha + PlanetRecord::colonists, 47);
            support::PutWord(expected["SAVE3.GAM"], kAlpha + PlanetRecord::colonists + 2, 46);
            // Only the write into their state is undone, back to their state.
            EXPECT_EQ(Undo({tk::kKeyEnter}).size(), 1u);
            EXPECT_EQ(Save(3), theirs);
            EXPECT_EQ(Undo({'N'}), std::vector<std::string>{kOfferCopies});
            expected["SAVE3.GAM"] = theirs;
        } else {
            EXPECT_EQ(said, std::vector<std::string>{c.message});
        }
        ExpectFiles(expected);
    }
}

// A flush that fails: the colony's write is reported as not complete and
// nothing is recorded to undo; a copy's is reported and the copy is nowhere.
TEST_F(Safety, AFailedFlushIsReportedAndNothingCountsAsDone) {
    const std::string ioError = platform::Error::FromSystem(support::kIoError).Reason();
    const std::string original = Save(3);
    StartWithSlot(3);
    {
        support::FailingFlushes failing(file_access::Flushed::kCopy);
        EXPECT_EQ(WriteColonists("46"),
                  std::vector<std::string>{
                      "No copy of SAVE3.GAM could be made before writing (copying into "
                      "VXLNBAK/SAVE3.001 failed: " +
                      ioError + "). Nothing was written. " + kWithoutACopy});
    }
    ExpectFiles({{"SAVE3.GAM", original}});

    {
        support::FailingFlushes failing(file_access::Flushed::kSave);
        EXPECT_EQ(WriteColonists("46"),
                  std::vector<std::string>{"Cannot write SAVE3.GAM: " + ioError +
                                           ". The colony was not written completely."});
    }
    EXPECT_EQ(ReadFile(Backup("SAVE3.001")), original);
    EXPECT_EQ(Undo({'N'}), std::vector<std::string>{kOfferCopies});
    // What that write left is the editor's own: the next write makes no second copy.
    EXPECT_TRUE(WriteColonists("47").empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "VXLNBAK"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace vexlan::test

// Another program at work on the saved game while the editor shows it: the
// game saving in place, a backup that keeps the old file, a failing disk.
// The editor never writes over newer data, into another file, or values it
// did not read; it says so instead.

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "platform/file.h"
#include "robustness/robust_fixture.h"
#include "support/failing_reads.h"
#include "support/outside_change.h"

namespace vexlan::robust {
namespace {

// Starts the editor on a small saved game, changes the file or makes its reads fail behind the
// editor's back, then writes or picks a colony and checks the messages, the controls and the
// file's bytes. The change has to come after the colony is shown, because the editor judges the
// file against what it read then. Most tests begin with ShownRigel and set the factories box to a
// new number, so a write that should not have happened shows up in the file. Helpers that fail
// reads or act during a write work while they are in scope, so the blocks around them mark when
// the trouble ends.
constexpr std::int64_t kRigel = 5 * kPlanetRecordSize;  // leader 0's second colony

// Compared as a whole, and shared by the tests in which the words read again differ from those
// shown.
const char* const kChangedText =
    "SAVE1.GAM was changed by another program since the colony was shown. Nothing was "
    "written; the colony is shown again as the file holds it now.";

// Slot 1 open with Rigel (colonists 40, factories 10) shown.
struct ShownRigel {
    // The save must be on disk before this runs. Choosing the slot fills the lists, and picking
    // index 1, after Vega at 0, makes the editor read Rigel; from then on a change to the file is
    // an outside one.
    explicit ShownRigel(const TempDir& dir) : save(dir / "SAVE1.GAM"), program(dir.Path()) {
        program.Choose("mnuFileSub1", 1);
        program.Ctl("List1", 1).SetListIndex(1);
    }
    const fs::path save;
    Program program;
};

TEST(OutsideChanges, ASaveOverTheShownColonyIsNeverOverwritten) {
    struct Case {
        const char* what;
        std::int64_t at;  // the word another program changes, in Rigel's record
        // True where the editor writes the word itself. A change to any other word must neither
        // stop the write nor be lost in it.
        bool blocks;
    };
    const Case cases[] = {
        {"colonists, shown", PlanetRecord::colonists, true},
        {"colonists - 1, written but not shown", PlanetRecord::colonistsMinusOne, true},
        {"a copy of the maximum population", PlanetRecord::maxPopulationCopy2, true},
        {"a word between the written ones, not ours", 64, false},
        {"the planet's name, not ours", PlanetRecord::name, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SmallGame().WriteTo(dir / "SAVE1.GAM");
        ShownRigel shown(dir);
        Program& program = shown.program;
        ASSERT_EQ(program.Ctl("Text1", 3).Text(), "40");

        // The game saves in place, then the user changes the factories and writes.
        std::string theirs = ReadFile(shown.save);
        // theirs is the whole file as the other program leaves it, so one comparison later proves
        // that no byte was added to it.
        support::PutWord(theirs, kRigel + c.at, 1234);
        // Only the two changed bytes go out, into the same file; a replaced file is a different
        // case with its own message.
        support::OverwriteInPlace(shown.save, kRigel + c.at, theirs.substr(kRigel + c.at, 2));
        program.Ctl("Text1", 4).SetText(tk::Cp437Text("99"));
        const auto messages = program.Messages([&] { program.Click("Command1"); });

        // Holds for both outcomes: after the click the focus is on the colony list, whether or not
        // the write went through.
        EXPECT_TRUE(program.Ctl("List1", 1).HasFocus());
        if (!c.blocks) {
            // messages[0] is read only if the check fails, which means that there is one.
            EXPECT_TRUE(messages.empty()) << messages[0].text;
            EXPECT_EQ(WordAt(ReadFile(shown.save), kRigel + PlanetRecord::factories), 99);
            EXPECT_EQ(WordAt(ReadFile(shown.save), kRigel + c.at), 1234);  // theirs kept
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, "Vexlan Editor");
        EXPECT_EQ(messages[0].text, kChangedText);
        EXPECT_EQ(ReadFile(shown.save), theirs);
        // The colony as the file holds it now replaces the edits.
        EXPECT_EQ(program.Ctl("Text1", 4).Text(), "10");
        // Only the colonists word has a box here. In the other blocking cases 1234 stands in a
        // word that is not shown, so the box still says 40.
        EXPECT_EQ(program.Ctl("Text1", 3).Text(), c.at == PlanetRecord::colonists ? "1234" : "40");
        EXPECT_TRUE(program.Ctl("Command1").Enabled());

        // Written now, it goes over what the user has just seen.
        program.Ctl("Text1", 4).SetText(tk::Cp437Text("98"));
        // No message this time: showing the colony again made the other program's values the ones
        // the editor compares with. If it still held the old ones, the user could never write.
        EXPECT_TRUE(program.Messages([&] { program.Click("Command1"); }).empty());
        const std::string after = ReadFile(shown.save);
        EXPECT_EQ(WordAt(after, kRigel + PlanetRecord::factories), 98);
        // The write brings the dependent word back into line. Where the other program had put 1234
        // into colonists, it becomes 1233; where it had put 1234 into colonistsMinusOne, it
        // becomes 39 again.
        EXPECT_EQ(WordAt(after, kRigel + PlanetRecord::colonistsMinusOne),
                  WordAt(after, kRigel + PlanetRecord::colonists) - 1);
    }
}

// After a write the editor has to compare with the words it has just written. If it kept those
// first read, its own 11 would look like another program's change when 12 is written.
TEST(OutsideChanges, WritingTheSameColonyAgainNeedsNoNewShowing) {
    TempDir dir;
    SmallGame().WriteTo(dir / "SAVE1.GAM");
    ShownRigel shown(dir);
    for (const char* factories : {"11", "12", "13"}) {
        shown.program.Ctl("Text1", 4).SetText(tk::Cp437Text(factories));
        EXPECT_TRUE(shown.program.Messages([&] { shown.program.Click("Command1"); }).empty());
        EXPECT_EQ(WordAt(ReadFile(shown.save), kRigel + PlanetRecord::factories),
                  std::stoi(factories));
    }
}

TEST(OutsideChanges, ASaveReplacedByRenameWhileABackupKeepsTheOldFileIsNotWritten) {
    TempDir dir;
    SmallGame().WriteTo(dir / "SAVE1.GAM");
    ShownRigel shown(dir);
    // The link must be made before the rename. It keeps the old file alive under a second name, so
    // the editor cannot tell the replacement from the old file having no names left.
    fs::create_hard_link(shown.save, dir / "SAVE1.BAK");
    std::string newer = SmallGame().Bytes();
    support::PutWord(newer, kRigel + PlanetRecord::colonists, 41);
    WriteFile(dir / "SAVE1.NEW", newer);
    // Puts a different file under the name in one step; SAVE1.BAK still leads to the one the
    // editor showed.
    fs::rename(dir / "SAVE1.NEW", shown.save);

    shown.program.Ctl("Text1", 4).SetText(tk::Cp437Text("99"));
    const auto messages = shown.program.Messages([&] { shown.program.Click("Command1"); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Cannot write SAVE1.GAM: the file was removed or replaced since it was opened. "
              "Nothing was written.");
    EXPECT_EQ(ReadFile(shown.save), newer);
    // A write into the old file would leave SAVE1.GAM untouched and show only here, so both files
    // are compared.
    EXPECT_EQ(ReadFile(dir / "SAVE1.BAK"), SmallGame().Bytes());
}

// Another program acts at the moment of the write: while the editor reads
// the colony again under its lock, or after every check, just before the
// bytes go out. Each time nothing is written, or the message says where the
// words went; the game's word overwritten at the very write is the one thing
// nobody can see, since the game takes no lock.
TEST(OutsideChanges, AChangeAtTheMomentOfTheWriteIsNeverPassedOverInSilence) {
    using Moment = support::OutsideChange::Moment;
    // The first byte of the stretch the editor writes, counted from the start of the file.
    constexpr std::int64_t kSpan = kRigel + kWrittenSpanStart;
    // Must stay below kSpan. When the cut comes just before the write, the words land past the new
    // end and the gap fills with zeros; once they are taken out the file ends at kSpan, hence the
    // kSpan - kCut zeros in the expected bytes.
    constexpr std::int64_t kCut = 600;  // before Rigel's record
    const std::string original = SmallGame().Bytes();
    std::string theirs = original;
    support::PutWord(theirs, kRigel + PlanetRecord::colonists, 1234);
    // Only the factories differ from the original, because the other words the editor writes
    // already hold the same values.
    const std::string ours = [&] {
        std::string bytes = original;
        support::PutWord(bytes, kRigel + PlanetRecord::factories, 99);
        return bytes;
    }();
    // Another program saves its copy over the name; with a backup's hard link
    // the old file lives on as SAVE1.BAK.
    const auto copyOverTheName = [&](const fs::path& dir, bool keepOld) {
        // Linked before the rename, since afterwards the name leads to the new file.
        if (keepOld) fs::create_hard_link(dir / "SAVE1.GAM", dir / "SAVE1.BAK");
        WriteFile(dir / "SAVE1.NEW", theirs);
        fs::rename(dir / "SAVE1.NEW", dir / "SAVE1.GAM");
    };
    // The start of the messages for refusals, where the file was left as the other program made
    // it.
    const std::string nothing = "Cannot write SAVE1.GAM: ";
    struct Case {
        const char* what;
        Moment moment;
        std::function<void(const fs::path& dir)> change;
        std::string text;
        // The whole folder is compared, so a file too many fails the case just as wrong bytes do.
        std::map<std::string, std::string> files;  // afterwards, by name
    };
    const Case cases[] = {
        {"the game saves a word of the colony",
         Moment::kWhileReadingAgain,
         [&](const fs::path& dir) {
             // Writes just the two bytes of the word, so the file keeps its size and identity and
             // only its content gives the change away.
             support::OverwriteInPlace(dir / "SAVE1.GAM", kRigel + PlanetRecord::colonists,
                                       theirs.substr(kRigel + PlanetRecord::colonists, 2));
         },
         kChangedText,
         {{"SAVE1.GAM", theirs}}},
        {"a copy saved over the name",
         Moment::kWhileReadingAgain,
         [&](const fs::path& dir) { copyOverTheName(dir, false); },
         nothing + "the file was removed or replaced since it was opened. Nothing was written.",
         {{"SAVE1.GAM", theirs}}},
        {"a copy saved over the name",
         Moment::kJustBeforeTheWrite,
         [&](const fs::path& dir) { copyOverTheName(dir, false); },
         "SAVE1.GAM was replaced by another program while the colony was written. The colony "
         "went into the file it replaced, which no longer exists; the SAVE1.GAM there now was "
         "not changed.",
         {{"SAVE1.GAM", theirs}}},
        {"a copy saved over the name, the old file kept by a hard link",
         Moment::kJustBeforeTheWrite,
         [&](const fs::path& dir) { copyOverTheName(dir, true); },
         "SAVE1.GAM was replaced by another program while the colony was written. The colony "
         "went into the file it replaced, which lives on under another name; the SAVE1.GAM "
         "there now was not changed.",
         {{"SAVE1.GAM", theirs}, {"SAVE1.BAK", ours}}},
        {"renamed away",
         Moment::kJustBeforeTheWrite,
         [](const fs::path& dir) { fs::rename(dir / "SAVE1.GAM", dir / "SAVE1.OLD"); },
         "SAVE1.GAM was removed or renamed by another program while the colony was written. "
         "The colony went into that file, which lives on under another name.",
         {{"SAVE1.OLD", ours}}},
        {"cut short before the colony",
         Moment::kWhileReadingAgain,
         [](const fs::path& dir) { fs::resize_file(dir / "SAVE1.GAM", kCut); },
         nothing + "the file is shorter now (" + std::to_string(kCut) +
             " bytes) than when it was opened (" + std::to_string(original.size()) +
             " bytes): another program cut it short. Nothing was written.",
         {{"SAVE1.GAM", original.substr(0, kCut)}}},
        // What lies between the cut and the record reads as zeros either way.
        {"cut short before the colony",
         Moment::kJustBeforeTheWrite,
         [](const fs::path& dir) { fs::resize_file(dir / "SAVE1.GAM", kCut); },
         "SAVE1.GAM was shortened by another program while the colony was written. The "
         "colony's words, which landed past its new end, were taken out again.",
         {{"SAVE1.GAM", original.substr(0, kCut) + std::string(kSpan - kCut, '\0')}}},
        {"the game adds to the file",
         Moment::kJustBeforeTheWrite,
         [&](const fs::path& dir) {
             // Written at the old end, so the file grows by four bytes and none of the colony's
             // words is touched.
             support::OverwriteInPlace(dir / "SAVE1.GAM",
                                       static_cast<std::int64_t>(original.size()), "more");
         },
         "SAVE1.GAM changed size while the colony was written: another program is writing it "
         "too and may write over the colony.",
         {{"SAVE1.GAM", ours + "more"}}},
    };
    for (const Case& c : cases) {
        // Several cases share the same description and differ only in the moment, so the trace
        // names both.
        SCOPED_TRACE(std::string(c.what) + (c.moment == Moment::kWhileReadingAgain
                                                ? ", while the colony is read again"
                                                : ", just before the write"));
        TempDir dir;
        SmallGame().WriteTo(dir / "SAVE1.GAM");
        ShownRigel shown(dir);
        // The race with the write alone: no copy into VXLNBAK beside it.
        shown.program.State().mainWindow.backups = false;
        shown.program.Ctl("Text1", 4).SetText(tk::Cp437Text("99"));
        std::vector<Program::Message> messages;
        {
            // Ready before the click and gone after the block, so the change can strike only
            // during this one write and not while the files are compared below.
            support::OutsideChange change(c.moment, [&] { c.change(dir.Path()); });
            messages = shown.program.Messages([&] { shown.program.Click("Command1"); });
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            files[entry.path().filename().string()] = ReadFile(entry.path());
        EXPECT_EQ(files, c.files);
    }
}

// Two editors writing the same colony queue behind the lock on its bytes:
// the one that waited reads the other's words and writes nothing over them,
// instead of both reporting success and the first write lost.
TEST(OutsideChanges, ASecondEditorHoldingTheLockIsWaitedForAndNotOverwritten) {
    TempDir dir;
    SmallGame().WriteTo(dir / "SAVE1.GAM");
    ShownRigel shown(dir);
    // What the file must hold in the end: the other editor's 77 colonists and no trace of the 99
    // factories.
    std::string theirs = SmallGame().Bytes();
    support::PutWord(theirs, kRigel + PlanetRecord::colonists, 77);
    // A second opening of the same file plays the other editor. Both are in one process, so the
    // test needs a lock that belongs to the opening: one that belonged to the process would not
    // hold the editor up.
    platform::Result<platform::File> other =
        platform::OpenRegularFile(dir / "SAVE1.GAM", platform::Access::kReadWrite);
    ASSERT_TRUE(other.Ok());
    const std::int64_t span = kRigel + kWrittenSpanStart;
    // Taken before the thread starts and without waiting, so the click below is sure to find the
    // bytes locked. The range is the stretch the editor writes.
    ASSERT_TRUE(other->LockForWriting(span, kWrittenSpanSize, std::chrono::milliseconds(0)).Ok());
    std::thread otherEditor([&] {
        // Time for the click to reach the lock and wait there. It has to stay shorter than the
        // editor is willing to wait, or the expected message would not come.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        (void)other->WriteAt(kRigel + PlanetRecord::colonists,
                             theirs.data() + kRigel + PlanetRecord::colonists, 2);
        // Released only after the write; the other way round the editor could read the old words
        // and go on to write over the new ones.
        other->Unlock(span, kWrittenSpanSize);
    });
    shown.program.Ctl("Text1", 4).SetText(tk::Cp437Text("99"));
    const auto messages = shown.program.Messages([&] { shown.program.Click("Command1"); });
    // Joined before the first assertion: ASSERT_EQ returns on failure, and destroying a thread
    // that is still joinable ends the whole program. The thread also uses theirs and other by
    // reference.
    otherEditor.join();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kChangedText);
    EXPECT_EQ(ReadFile(shown.save), theirs);
}

TEST(OutsideChanges, AColonyThatCannotBeReadShowsNoNumbersAndCannotBeWritten) {
    TempDir dir;
    SmallGame().WriteTo(dir / "SAVE1.GAM");
    const std::string before = SmallGame().Bytes();
    Program program(dir.Path());
    program.Choose("mnuFileSub1", 1);
    ASSERT_EQ(program.Ctl("Text1", 3).Text(), "150");  // Vega
    std::vector<Program::Message> messages;
    {
        // The failing range starts inside the record, at the bases, so the colony's first words
        // lie outside it. The test wants no numbers at all, not the part that could be read.
        support::FailingReads failing(kRigel + PlanetRecord::bases, kRigel + 96);
        // Picking the colony is what reads it, so the message comes from the choice and not from a
        // write.
        messages = program.Messages([&] { program.Ctl("List1", 1).SetListIndex(1); });
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Vexlan Editor");
    EXPECT_EQ(messages[0].text, std::string("Cannot read SAVE1.GAM: ") + std::strerror(EIO) +
                                    ". The colony's values are not shown.");
    // The boxes must be empty; values left over from Vega would look like Rigel's.
    for (int box : {0, 1, 3, 4, 5}) EXPECT_EQ(program.Ctl("Text1", box).Text(), "") << box;
    // -1 means that nothing is selected in a list.
    for (int list : {2, 3, 4}) EXPECT_EQ(program.Ctl("List1", list).ListIndex(), -1) << list;
    // Without values that were read there is nothing that may be written, so the button stays off
    // until a colony is read in full.
    EXPECT_FALSE(program.Ctl("Command1").Enabled());
    EXPECT_EQ(program.Main().MousePointer(), tk::kPointerDefault);

    // A colony read cleanly can be written again.
    program.Ctl("List1", 1).SetListIndex(0);
    EXPECT_EQ(program.Ctl("Text1", 3).Text(), "150");
    EXPECT_TRUE(program.Ctl("Command1").Enabled());
    // Neither the failed showing nor the good one after it may change the file.
    EXPECT_EQ(ReadFile(dir / "SAVE1.GAM"), before);
}

TEST(OutsideChanges, FailedReadsOfLeadersAndColoniesAreReportedNotTakenForTheEnd) {
    struct Case {
        const char* what;
        // Offsets in the file between which reads fail; a stretch of one byte is enough for these
        // cases.
        std::int64_t from, to;
        std::string text;
        // How many entries are still listed. With the third leader unreadable the two before it
        // stay and both colonies are found; with Rigel's owner unreadable all three leaders stay,
        // but only Vega is listed.
        int leaders, colonies;
    };
    // Ends in a space, so that each case can add its own last sentence.
    const std::string cannot = std::string("Cannot read SAVE1.GAM: ") + std::strerror(EIO) + ". ";
    const Case cases[] = {
        {"the third leader", kLeaderTableOffset + 2 * kLeaderNameSize,
         kLeaderTableOffset + 2 * kLeaderNameSize + 1, cannot + "Not every leader could be listed.",
         2, 2},
        {"Rigel's owner", kRigel + PlanetRecord::owner, kRigel + PlanetRecord::owner + 1,
         cannot + "Not every colony could be listed.", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SmallGame().WriteTo(dir / "SAVE1.GAM");
        Program program(dir.Path());
        // Set after the program has started, so only the reads that opening the slot causes can
        // fail; it lasts to the end of the case.
        support::FailingReads failing(c.from, c.to);
        const auto messages = program.Messages([&] { program.Choose("mnuFileSub1", 1); });
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(program.Ctl("List1", 0).ListCount(), c.leaders);
        EXPECT_EQ(program.Ctl("List1", 1).ListCount(), c.colonies);
        EXPECT_EQ(program.Ctl("Text1", 3).Text(), "150");  // Vega was read
    }
}

TEST(OutsideChanges, ASaveWithoutWriteBitsIsNeverWrittenEvenByTheSuperuser) {
    TempDir dir;
    SmallGame().WriteTo(dir / "SAVE1.GAM");
    // Done after the save is written and before the editor opens it. The system lets the superuser
    // write in spite of these bits, so a refusal there has to come from a look at the bits, not
    // from a failed opening.
    ASSERT_EQ(::chmod((dir / "SAVE1.GAM").c_str(), 0444), 0);
    ShownRigel shown(dir);
    shown.program.Ctl("Text1", 4).SetText(tk::Cp437Text("99"));
    const auto messages = shown.program.Messages([&] { shown.program.Click("Command1"); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Cannot write SAVE1.GAM: the file is read-only. Nothing was written.");
    // Even with a message shown, the bytes are compared, since the message alone does not prove
    // that nothing was written.
    EXPECT_EQ(ReadFile(shown.save), SmallGame().Bytes());
}

}  // namespace
}  // namespace vexlan::robust

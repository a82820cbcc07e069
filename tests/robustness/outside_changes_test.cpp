// Another program at work on the saved game while the editor shows it: the
// game saving in place, a backup that keeps the old file, a failing disk.
// The editor never writes over newer data, into another file, or values it
// did not read; it says so instead.

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "robustness/robust_fixture.h"
#include "support/failing_reads.h"

namespace vexlan::robust {
namespace {

constexpr std::int64_t kRigel = 5 * kPlanetRecordSize;  // leader 0's second colony

const char* const kChangedText =
    "SAVE1.GAM was changed by another program since the colony was shown. Nothing was "
    "written; the colony is shown again as the file holds it now.";

// Slot 1 open with Rigel (colonists 40, factories 10) shown.
struct ShownRigel {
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
        support::PutWord(theirs, kRigel + c.at, 1234);
        support::OverwriteInPlace(shown.save, kRigel + c.at, theirs.substr(kRigel + c.at, 2));
        program.Ctl("Text1", 4).SetText(tk::Cp437Text("99"));
        const auto messages = program.Messages([&] { program.Click("Command1"); });

        EXPECT_TRUE(program.Ctl("List1", 1).HasFocus());
        if (!c.blocks) {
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
        EXPECT_EQ(program.Ctl("Text1", 3).Text(), c.at == PlanetRecord::colonists ? "1234" : "40");
        EXPECT_TRUE(program.Ctl("Command1").Enabled());

        // Written now, it goes over what the user has just seen.
        program.Ctl("Text1", 4).SetText(tk::Cp437Text("98"));
        EXPECT_TRUE(program.Messages([&] { program.Click("Command1"); }).empty());
        const std::string after = ReadFile(shown.save);
        EXPECT_EQ(WordAt(after, kRigel + PlanetRecord::factories), 98);
        EXPECT_EQ(WordAt(after, kRigel + PlanetRecord::colonistsMinusOne),
                  WordAt(after, kRigel + PlanetRecord::colonists) - 1);
    }
}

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
    fs::create_hard_link(shown.save, dir / "SAVE1.BAK");
    std::string newer = SmallGame().Bytes();
    support::PutWord(newer, kRigel + PlanetRecord::colonists, 41);
    WriteFile(dir / "SAVE1.NEW", newer);
    fs::rename(dir / "SAVE1.NEW", shown.save);

    shown.program.Ctl("Text1", 4).SetText(tk::Cp437Text("99"));
    const auto messages = shown.program.Messages([&] { shown.program.Click("Command1"); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Cannot write SAVE1.GAM: the file was removed or replaced since it was opened. "
              "Nothing was written.");
    EXPECT_EQ(ReadFile(shown.save), newer);
    EXPECT_EQ(ReadFile(dir / "SAVE1.BAK"), SmallGame().Bytes());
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
        support::FailingReads failing(kRigel + PlanetRecord::bases, kRigel + 96);
        messages = program.Messages([&] { program.Ctl("List1", 1).SetListIndex(1); });
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Vexlan Editor");
    EXPECT_EQ(messages[0].text, std::string("Cannot read SAVE1.GAM: ") + std::strerror(EIO) +
                                    ". The colony's values are not shown.");
    for (int box : {0, 1, 3, 4, 5}) EXPECT_EQ(program.Ctl("Text1", box).Text(), "") << box;
    for (int list : {2, 3, 4}) EXPECT_EQ(program.Ctl("List1", list).ListIndex(), -1) << list;
    EXPECT_FALSE(program.Ctl("Command1").Enabled());
    EXPECT_EQ(program.Main().MousePointer(), tk::kPointerDefault);

    // A colony read cleanly can be written again.
    program.Ctl("List1", 1).SetListIndex(0);
    EXPECT_EQ(program.Ctl("Text1", 3).Text(), "150");
    EXPECT_TRUE(program.Ctl("Command1").Enabled());
    EXPECT_EQ(ReadFile(dir / "SAVE1.GAM"), before);
}

TEST(OutsideChanges, FailedReadsOfLeadersAndColoniesAreReportedNotTakenForTheEnd) {
    struct Case {
        const char* what;
        std::int64_t from, to;
        std::string text;
        int leaders, colonies;
    };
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
    ASSERT_EQ(::chmod((dir / "SAVE1.GAM").c_str(), 0444), 0);
    ShownRigel shown(dir);
    shown.program.Ctl("Text1", 4).SetText(tk::Cp437Text("99"));
    const auto messages = shown.program.Messages([&] { shown.program.Click("Command1"); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Cannot write SAVE1.GAM: the file is read-only. Nothing was written.");
    EXPECT_EQ(ReadFile(shown.save), SmallGame().Bytes());
}

}  // namespace
}  // namespace vexlan::robust

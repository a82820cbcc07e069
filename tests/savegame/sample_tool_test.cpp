/*
 * Runs the built sample-save tool as a separate process and checks the files it leaves, its exit
 * code and its messages. The fixture has the tool fill a new directory before each test, and the
 * tests then read those saves both through the savegame code and byte by byte. Exit code 0 stands
 * for success, 1 for a refusal to overwrite saves and 2 for wrong usage. The tool must have been
 * built beforehand, as it is started from the build directory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "editor/savegame/savegame.h"
#include "savegame/fixture.h"
#include "support/save_queries.h"
#include "tools/sample_layout.h"

namespace vexlan {
namespace {

using support::Message;
using support::SlotLayout;
using namespace std::string_literals;
using ::testing::HasSubstr;
using testing::TempDir;

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// The arguments go to the shell as they are, so the caller decides how they are split and has to
// quote paths. The output files lie in the scratch directory and are overwritten by the next run,
// so each run's text is read back at once.
ToolRun RunTool(const TempDir& scratch, const std::string& arguments) {
    const std::string tool = VEXLAN_BINARY_DIR "/tools/vexlan-sample-saves";
    if (!std::filesystem::exists(tool)) {
        // The helper returns a value, so ASSERT macros cannot be used. The failure is recorded,
        // and the exit code -1 matches none of the codes the tests expect.
        ADD_FAILURE() << "build the vexlan-sample-saves target first: " << tool;
        return {-1, "", ""};
    }
    const auto out = scratch / "tool.out";
    const auto err = scratch / "tool.err";
    const std::string command =
        "'" + tool + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked. A shell that
    // did not exit normally gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::ReadFile(out),
            testing::ReadFile(err)};
}

class SampleTool : public ::testing::Test {
  protected:
    void SetUp() override {
        const ToolRun run = RunTool(scratch_, "'" + saves_.string() + "'");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // directory that was not filled.
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    OpenResult Open(int slot) { return OpenSlot(slot, saves_); }

    // Declared before saves_, which is built from it; members are initialised in the order of
    // their declaration. The tool's output files land here, outside saves_, and so do not disturb
    // snapshots of the saves.
    TempDir scratch_;
    std::filesystem::path saves_ = scratch_ / "new" / "saves";  // created by the tool
};

TEST_F(SampleTool, WritesGamesEmptySlotsAndMissingSlots) {
    struct Expected {
        int slot;
        bool present;
        std::uintmax_t size;
        bool holdsGame;
    };
    // Slots 1, 2 and 6 hold games. Slot 3 is an empty file and slot 4 a full-size one that still
    // counts as empty, while 5 and 7 have no file.
    const Expected expected[] = {{1, true, 59036, true}, {2, true, 59036, true},
                                 {3, true, 0, false},    {4, true, 59036, false},
                                 {5, false, 0, false},   {6, true, 59036, true},
                                 {7, false, 0, false}};
    for (const auto& e : expected) {
        SCOPED_TRACE(SlotFileName(e.slot));
        const auto path = saves_ / SlotFileName(e.slot);
        ASSERT_EQ(std::filesystem::exists(path), e.present);
        if (e.present) {
            EXPECT_EQ(std::filesystem::file_size(path), e.size);
        }
        EXPECT_EQ(SlotHoldsGame(e.slot, saves_), e.holdsGame);
        // What players have: every full-size sample is of the 1.3 release.
        if (e.size == 59036) {
            EXPECT_EQ(SlotLayout(e.slot, saves_), SaveLayout::kRelease13);
        }
    }
}

// Each byte falls into one of three groups: in a record past the stars it must be zero, outside
// the editor's fields it must follow the pattern, and in those fields it is not checked here.
TEST_F(SampleTool, FillsEveryByteTheEditorDoesNotOwnWithThePatternAndUnusedRecordsWithZeros) {
    for (int slot : {1, 2, 4, 6}) {
        SCOPED_TRACE(SlotFileName(slot));
        const std::string file = testing::ReadFile(saves_ / SlotFileName(slot));
        const int stars = support::WordAt(file, kRelease13HeaderOffset + 4);
        // Counting first gives one failure for each file instead of one for every wrong byte.
        std::int64_t wrong = 0, zeroRecordBytes = 0;
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(file.size()); ++i) {
            const auto byte = static_cast<std::uint8_t>(file[i]);
            if (samples::InUnusedRecord(i, stars)) {
                zeroRecordBytes += byte == 0;
            } else if (!samples::EditorOwnsByte(i) && byte != samples::FillerByte(i)) {
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        // Only zero bytes were counted, so the full number proves that no other byte is among
        // them. With 60 stars it would be 48 * 184 = 8832.
        EXPECT_EQ(zeroRecordBytes, (kPlanetRecordCount - stars) * kPlanetRecordSize);
    }
}

TEST_F(SampleTool, HoldsLeadersColoniesAndOddCodes) {
    OpenResult opened = Open(1);
    ASSERT_NE(opened.game, nullptr) << Message(opened.error);
    const SavedGame& game = *opened.game;
    EXPECT_EQ(game.ReadLeaderNames(), (std::vector<std::string>{"Ardent", "Brisa", "Corvan Hale",
                                                                "Dray", "Elthe", "Fenwick"}));
    const std::vector<Colony> colonies = game.ScanColonies(0);
    ASSERT_GE(colonies.size(), 2u);
    EXPECT_EQ(colonies[0].name, "Alara");
    EXPECT_EQ(colonies[0].offset, 0);
    // Leader 5 is in the list of names but owns no planet, so a leader without colonies is part of
    // the samples.
    EXPECT_TRUE(game.ScanColonies(5).empty());

    // Over all leaders: codes 20 and -1 occur, and the game keeps its copies consistent.
    bool planetType20 = false, environmentMinus1 = false;
    // The odd codes may belong to any leader, so the flags gather over all of them and are checked
    // only after the loop.
    for (int leader = 0; leader < kLeaderCount; ++leader) {
        for (const Colony& colony : game.ScanColonies(leader)) {
            const ColonyValues v = game.ReadColonyValues(colony.offset);
            planetType20 |= v.planetType == 20;
            environmentMinus1 |= v.environment == -1;
            EXPECT_LE(v.colonists, v.maxPopulation);
        }
    }
    EXPECT_TRUE(planetType20);
    EXPECT_TRUE(environmentMinus1);

    OpenResult three = Open(6);
    ASSERT_NE(three.game, nullptr);
    EXPECT_EQ(three.game->ReadLeaderNames(),
              (std::vector<std::string>{"Ardent", "Brisa", "Corvan Hale"}));
}

TEST_F(SampleTool, ResearchPlanetsEndNothingAndNoRecordPastTheStarsIsListed) {
    for (int slot : {1, 2, 6}) {
        SCOPED_TRACE(SlotFileName(slot));
        const std::string file = testing::ReadFile(saves_ / SlotFileName(slot));
        const int stars = support::WordAt(file, kRelease13HeaderOffset + 4);
        OpenResult opened = Open(slot);
        ASSERT_NE(opened.game, nullptr);
        // Set once a planet at the stop value is followed by another colony of the same leader.
        // That shows that the scan went on, and that the sample has such a case at all.
        bool researchBeforeAnother = false;
        std::size_t listed = 0;
        for (int leader = 0; leader < kLeaderCount; ++leader) {
            const std::vector<Colony> colonies = opened.game->ScanColonies(leader);
            listed += colonies.size();
            for (std::size_t i = 0; i < colonies.size(); ++i) {
                EXPECT_LT(colonies[i].offset, kPlanetRecordSize * stars);
                const int slider =
                    support::WordAt(file, colonies[i].offset + PlanetRecord::scanStop);
                researchBeforeAnother |= slider == kScanStopValue && i + 1 < colonies.size();
            }
        }
        EXPECT_TRUE(researchBeforeAnother);
        // Leaders 0 to 4 own five of every nine planets.
        EXPECT_GE(listed, static_cast<std::size_t>(stars / 9 * 5));
    }
}

TEST_F(SampleTool, AWriteLeavesEveryOtherByteAlone) {
    const std::string before = testing::ReadFile(saves_ / "SAVE1.GAM");
    OpenResult opened = Open(1);
    ASSERT_NE(opened.game, nullptr);
    // at(0) throws if leader 1 has no colony, which fails the test instead of reading past an
    // empty list.
    const std::int64_t r = opened.game->ScanColonies(1).at(0).offset;
    ASSERT_EQ(testing::ShowAndWrite(*opened.game, r, {111, 22, 13, 3, 6, 99, 44, 5}).outcome,
              WriteOutcome::kWritten);
    const std::string after = testing::ReadFile(saves_ / "SAVE1.GAM");
    ASSERT_EQ(after.size(), before.size());
    // Offsets within the record that the write may change: 22 bytes, or eleven words. That is more
    // than the eight values, as copies of some of them are written along.
    const std::int64_t written[] = {26, 27, 28, 29, 30, 31, 32, 33, 38, 39, 40,
                                    41, 52, 53, 58, 59, 60, 61, 62, 63, 94, 95};
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(after.size()); ++i) {
        const bool inWrite =
            i >= r && i < r + kPlanetRecordSize &&
            std::find(std::begin(written), std::end(written), i - r) != std::end(written);
        // Bytes inside the written words are not compared, since a new value may share a byte with
        // the old one. Everything else has to be the same, in this record and in the rest of the
        // file.
        if (!inWrite) {
            ASSERT_EQ(after[i], before[i]) << "offset " << i;
        }
    }
}

// Without --force the tool must refuse before it touches anything, so the whole directory is
// compared and not only the changed file. With it, the tool has to produce the same bytes as its
// first run.
TEST_F(SampleTool, RefusesToOverwriteSavesUnlessForced) {
    const std::string first = testing::ReadFile(saves_ / "SAVE1.GAM");
    testing::WriteFile(saves_ / "SAVE1.GAM", {0x01, 0x02});  // stands for a real saved game
    const auto before = testing::SnapshotDirectory(saves_);

    const ToolRun refused = RunTool(scratch_, "'" + saves_.string() + "'");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err, HasSubstr("--force"));
    EXPECT_EQ(testing::SnapshotDirectory(saves_), before);

    const ToolRun forced = RunTool(scratch_, "--force '" + saves_.string() + "'");
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(testing::ReadFile(saves_ / "SAVE1.GAM"), first);  // the same bytes again
}

// The check for existing saves must not depend on letter case or on the slots the tool fills:
// save5.gam is in lower case, and the sample set has no slot 5.
TEST_F(SampleTool, RefusesAnySpellingOfASlotFileAndForceRemovesStrayOnes) {
    TempDir other;
    testing::WriteFile(other / "save5.gam", {0x07, 0x00});
    const ToolRun refused = RunTool(scratch_, "'" + other.Path().string() + "'");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err, HasSubstr("save5.gam"));
    // Built from single bytes, because a string literal would end at the zero.
    EXPECT_EQ(testing::ReadFile(other / "save5.gam"), (std::string{0x07, 0x00}));

    const ToolRun forced = RunTool(scratch_, "--force '" + other.Path().string() + "'");
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    // The tool writes no file for slot 5, so this can only hold if the old one was removed; a
    // stray game would otherwise mix with the samples.
    EXPECT_FALSE(SlotHoldsGame(5, other.Path()));
    EXPECT_TRUE(SlotHoldsGame(1, other.Path()));
}

TEST_F(SampleTool, UsageErrorsExitWithTwoAndHelpDocumentsTheSet) {
    // No directory, two directories and an unknown option. "a b" is not quoted, so the shell
    // passes it on as two arguments.
    for (const char* arguments : {"", "a b", "--frobnicate a"}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = RunTool(scratch_, arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr("usage: vexlan-sample-saves [--force] DIR"));
    }
    const ToolRun help = RunTool(scratch_, "--help");
    // Help that was asked for is a success and goes to standard output, whereas the usage line
    // after a mistake goes to standard error.
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("SAVE7.GAM"));
    EXPECT_THAT(help.out, HasSubstr("--force"));
    EXPECT_THAT(help.out, HasSubstr("59036"));
}

}  // namespace
}  // namespace vexlan

// Reads that fail (a failing disk, a vanished network share) are errors with
// the file and the reason; only reads past the end of a file read as zeros.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "editor/savegame/savegame.h"
#include "savegame/fixture.h"
#include "support/failing_reads.h"
#include "support/release13_save_builder.h"
#include "support/save_file_builder.h"
#include "support/save_queries.h"

namespace vexlan {
namespace {

using support::FailingReads;
using support::Message;
using support::SlotLayout;
using testing::TempDir;

// Records lie back to back from the start of the file, 184 bytes each, so record 5 starts at 920.
std::int64_t Record(int k) {
    return kPlanetRecordSize * k;
}

// The reason is made from the same system error that the failing reads use, so the expected text
// follows the wording of the system the test runs on.
const FileError kReadFailure{"SAVE1.GAM", platform::Error::FromSystem(support::kIoError).Reason()};

// Three leaders; leader 2 owns records 2, 5 and 9, each with colonists 40 + k.
std::string ThreeLeaders() {
    support::SaveFileBuilder game(testing::FullSizeImage());
    game.NoListedOwners().Leader(0, "Ardent").Leader(1, "Brisa").Leader(2, "Corvan");
    // A zero word at the start of entry 3 ends the table after three names.
    game.Word(kLeaderTableOffset + 3 * kLeaderNameSize, 0);
    for (int k : {2, 5, 9}) {
        game.Word(Record(k) + PlanetRecord::owner, 2);
        game.Word(Record(k) + PlanetRecord::colonists, 40 + k);
    }
    return game.Bytes();
}

// ASSERT_TRUE leaves only this helper, not the calling test, but that is enough to keep an empty
// error from being dereferenced below.
void ExpectReadFailure(const ReadError& error) {
    ASSERT_TRUE(error) << "no read failure reported";
    EXPECT_EQ(Message(*error), Message(kReadFailure));
}

// Each case makes a few bytes unreadable and runs one reading over them. The lists keep what was
// complete before the failure, while a single colony comes back as nothing and its values as
// zeros. The error is what tells such a result from a short list or a colony of zeros.
TEST(ReadErrors, EachReadingStopsAtTheFailureAndReportsItWithTheFileAndReason) {
    struct Case {
        const char* what;
        // The end is exclusive: a range of n to n + 1 makes one byte unreadable, n to n + 2 a
        // whole word.
        std::int64_t from, to;  // the bytes that cannot be read
        std::function<void(const SavedGame& game, ReadError& error)> readAndCheck;
    };
    const Case cases[] = {
        {"the leader table's second entry", kLeaderTableOffset + kLeaderNameSize,
         kLeaderTableOffset + kLeaderNameSize + 1,
         [](const SavedGame& game, ReadError& error) {
             EXPECT_EQ(game.ReadLeaderNames(&error), std::vector<std::string>{"Ardent"});
         }},
        {"the owner of the second colony", Record(5) + PlanetRecord::owner,
         Record(5) + PlanetRecord::owner + 2,
         [](const SavedGame& game, ReadError& error) {
             // Record 2 was finished before the fault and stays in the list. Record 9 can be read
             // but is missing, because the scan ends at record 5 and does not skip over it.
             const std::vector<Colony> colonies = game.ScanColonies(2, &error);
             ASSERT_EQ(colonies.size(), 1u);
             EXPECT_EQ(colonies[0].offset, Record(2));
         }},
        {"a colony's name", Record(9), Record(9) + 1,
         [](const SavedGame& game, ReadError& error) {
             // Record 9 has the right owner but no readable name. It is left out, not listed under
             // an empty name, so records 2 and 5 remain.
             EXPECT_EQ(game.ScanColonies(2, &error).size(), 2u);
         }},
        {"a colony's bases", Record(5) + PlanetRecord::bases, Record(5) + PlanetRecord::bases + 1,
         [](const SavedGame& game, ReadError& error) {
             EXPECT_FALSE(game.ReadColony(Record(5), &error));
         }},
        {"a colony's values, read for listing", Record(5) + PlanetRecord::colonists,
         Record(5) + PlanetRecord::colonists + 2,
         [](const SavedGame& game, ReadError& error) {
             // Nothing half read: every value is zero, not only the colonists.
             EXPECT_EQ(game.ReadColonyValues(Record(5), &error), ColonyValues{});
         }},
    };
    TempDir dir;
    auto game = testing::OpenImage(dir, ThreeLeaders());
    ASSERT_NE(game, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new error for each case, so that the failure of an earlier case cannot satisfy the
        // check of a later one.
        ReadError error;
        {
            // The fault lasts only for this block, so the next case and the readings after the
            // loop start with working reads.
            FailingReads failing(c.from, c.to);
            c.readAndCheck(*game, error);
        }
        ExpectReadFailure(error);
    }
    // The same reads without the fault report nothing.
    ReadError none;
    EXPECT_EQ(game->ReadLeaderNames(&none).size(), 3u);
    EXPECT_EQ(game->ScanColonies(2, &none).size(), 3u);
    EXPECT_EQ(game->ReadColonyValues(Record(5), &none).colonists, 45);
    EXPECT_FALSE(none);
}

TEST(ReadErrors, AReadPastTheEndIsNoError) {
    TempDir dir;
    std::string image = ThreeLeaders();
    // The cut comes right after the low byte of record 5's colonists. Its high byte, the fields
    // behind it, record 9 and the leader table then all lie past the end.
    image.resize(static_cast<std::size_t>(Record(5) + PlanetRecord::colonists + 1));
    auto game = testing::OpenImage(dir, image);
    ASSERT_NE(game, nullptr);
    ReadError error;
    EXPECT_TRUE(game->ReadLeaderNames(&error).empty());   // the table lies past the end
    // An owner word past the end reads as 0, which cannot match leader 2, so records 2 and 5 are
    // left.
    EXPECT_EQ(game->ScanColonies(2, &error).size(), 2u);  // record 9 lies past the end
    std::optional<ShownColony> shown = game->ReadColony(Record(5), &error);
    ASSERT_TRUE(shown);
    // 45 fits into one byte, so the missing high byte, read as zero, does not change it.
    EXPECT_EQ(shown->Values().colonists, 45);  // its low byte is the file's last
    EXPECT_EQ(shown->Values().bases, 0);
    EXPECT_FALSE(error);
}

// Writing reads the colony again to compare it with what was shown. If that reading fails, nothing
// can be compared, so the write is given up before a byte is changed.
TEST(ReadErrors, AColonyThatCannotBeReadAgainBeforeWritingIsNotWritten) {
    TempDir dir;
    const std::string image = ThreeLeaders();
    auto game = testing::OpenImage(dir, image);
    ASSERT_NE(game, nullptr);
    std::optional<ShownColony> shown = game->ReadColony(Record(5));
    ASSERT_TRUE(shown);
    WriteResult result;
    {
        // The fault begins only after ReadColony has succeeded; otherwise the test would stop at
        // the missing colony and never reach the write.
        FailingReads failing(Record(5) + PlanetRecord::factories, Record(5) + 100);
        result = game->WriteColonyValues(*shown, {1, 2, 3, 1, 2, 5, 6, 7});
    }
    EXPECT_EQ(result.outcome, WriteOutcome::kNothingWritten);
    EXPECT_EQ(result.error.file, "SAVE1.GAM");
    // Only part of the reason is compared, so the write may put words of its own around the
    // system's text.
    EXPECT_NE(result.error.reason.find(platform::Error::FromSystem(support::kIoError).Reason()),
              std::string::npos)
        << result.error.reason;
    EXPECT_EQ(testing::ReadFile(dir / "SAVE1.GAM"), image);
}

TEST(ReadErrors, ASlotWhoseFirstBytesCannotBeReadIsNoEmptySlot) {
    TempDir dir;
    testing::WriteFile(dir / "SAVE1.GAM", std::string(100, '\0'));
    // With working reads the zero bytes at the start make this an empty slot, so the different
    // answer below comes from the fault alone.
    EXPECT_FALSE(SlotHoldsGame(1, dir.Path()));
    FailingReads failing(0, 2);
    // A slot that cannot be judged counts as holding a game, so that a read failure is not passed
    // off as an empty slot.
    EXPECT_TRUE(SlotHoldsGame(1, dir.Path()));
}

TEST(ReadErrors, AGameWhoseHeaderCannotBeReadIsNotOpened) {
    // Without its header a game of the release would be read in the wrong layout.
    TempDir dir;
    testing::WriteFile(dir / "SAVE1.GAM", support::Release13SaveBuilder(4, 60).Bytes());
    ASSERT_EQ(SlotLayout(1, dir.Path()), SaveLayout::kRelease13);
    const int descriptors = testing::OpenDescriptorCount();
    // The header is four words, eight bytes in all. The rest of the file stays readable, so the
    // failure to open comes from the header alone.
    FailingReads failing(kRelease13HeaderOffset, kRelease13HeaderOffset + 8);
    EXPECT_EQ(SlotLayout(1, dir.Path()), std::nullopt);
    OpenResult opened = OpenSlot(1, dir.Path());
    EXPECT_EQ(opened.game, nullptr);
    EXPECT_EQ(Message(opened.error), Message(kReadFailure));
    if (descriptors >= 0) {
        EXPECT_EQ(testing::OpenDescriptorCount(), descriptors);
    }
}

}  // namespace
}  // namespace vexlan

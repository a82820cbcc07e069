/*
 * Checks what opening a slot yields: a game that holds one descriptor until it is dropped, or an
 * error that names the file and the reason and leaves no descriptor behind. Each test builds its
 * own temporary directory, so slots do not affect one another. Descriptor counts are compared only
 * where the system reports them, which a count of 0 or more shows.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "editor/savegame/savegame.h"
#include "savegame/fixture.h"
#include "support/portable.h"
#include "support/save_queries.h"
#include "support/unwritable_file.h"

namespace vexlan {
namespace {

using support::Message;
using testing::TempDir;

TEST(OpenSlot, OpensForReadingAndWritingAndClosesWhenDropped) {
    TempDir dir;
    testing::WriteFile(dir / "save3.gam", testing::FullSizeImage());
    // Counted after the file is written and before the slot is opened, so that the game's own
    // descriptor is the only difference expected.
    const int descriptors = testing::OpenDescriptorCount();
    OpenResult opened = OpenSlot(3, dir.Path());
    ASSERT_NE(opened.game, nullptr) << Message(opened.error);
    // Where names have no case, the file is the one asked for.
    EXPECT_EQ(opened.game->FileName(),
              support::NamesKeepTheirCase(dir.Path()) ? "save3.gam" : "SAVE3.GAM");
    EXPECT_FALSE(opened.game->ReadOnly());
    if (descriptors >= 0) {
        EXPECT_EQ(testing::OpenDescriptorCount(), descriptors + 1);
    }
    // Dropping the game is what closes the file; there is no separate close call to test.
    opened.game.reset();
    if (descriptors >= 0) {
        EXPECT_EQ(testing::OpenDescriptorCount(), descriptors);
    }
}

TEST(OpenSlot, FailsWithTheFileNameAndReasonAndLeavesNothingOpen) {
    TempDir dir;
    std::filesystem::create_directory(dir / "SAVE1.GAM");
    if (!support::MakeFifo(dir / "save2.gam")) GTEST_SKIP() << "no FIFOs here";
    struct Case {
        int slot;
        const char* file;
        std::string reason;
    };
    // Slot 5 has no file at all, so its error carries the upper-case name, while slot 2 is
    // reported under the lower-case name found in the directory.
    const Case cases[] = {
        {1, "SAVE1.GAM", platform::Error::Of(platform::ErrorKind::kIsDirectory).Reason()},
        {2, "save2.gam", "not a regular file"},  // a FIFO: must not block either
        {5, "SAVE5.GAM", platform::Error::Of(platform::ErrorKind::kNotFound).Reason()},
    };
    const int descriptors = testing::OpenDescriptorCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        OpenResult opened = OpenSlot(c.slot, dir.Path());
        EXPECT_EQ(opened.game, nullptr);
        EXPECT_EQ(opened.error.file, c.file);
        EXPECT_EQ(opened.error.reason, c.reason);
        EXPECT_EQ(Message(opened.error), std::string(c.file) + ": " + c.reason);
        if (descriptors >= 0) {
            EXPECT_EQ(testing::OpenDescriptorCount(), descriptors);
        }
    }
}

TEST(OpenSlot, FileRemovedAfterTheSlotTestIsReportedNotOpened) {
    TempDir dir;
    testing::WriteFile(dir / "SAVE6.GAM", testing::FullSizeImage());
    ASSERT_TRUE(SlotHoldsGame(6, dir.Path()));
    std::filesystem::remove(dir / "SAVE6.GAM");
    const int descriptors = testing::OpenDescriptorCount();
    OpenResult opened = OpenSlot(6, dir.Path());
    EXPECT_EQ(opened.game, nullptr);
    EXPECT_EQ(Message(opened.error),
              "SAVE6.GAM: " + platform::Error::Of(platform::ErrorKind::kNotFound).Reason());
    if (descriptors >= 0) {
        EXPECT_EQ(testing::OpenDescriptorCount(), descriptors);
    }
}

TEST(OpenSlot, ReadOnlyFileListsButRefusesToWriteAndStaysIdentical) {
    TempDir dir;
    std::string image = testing::FullSizeImage();
    // One leader is set up: a name padded with blanks and then a zero word where the second name
    // would begin, which ends the list. Record 4 becomes leader 0's only colony, as the filler
    // gives no record an owner.
    testing::PutText(image, kLeaderTableOffset, "Ardent         ");
    testing::PutWord(image, kLeaderTableOffset + kLeaderNameSize, 0);
    testing::PutText(image, kPlanetRecordSize * 4, "Vega     ");
    testing::PutWord(image, kPlanetRecordSize * 4 + PlanetRecord::owner, 0);
    testing::PutWord(image, kPlanetRecordSize * 4 + PlanetRecord::colonists, 42);
    const auto path = dir / "SAVE1.GAM";
    testing::WriteFile(path, image);

    // The file must be complete before it is made unwritable, and readOnly has to outlive the open
    // and the write attempt below.
    support::UnwritableFile readOnly(path);
    if (!readOnly.Active()) GTEST_SKIP() << "skipped: cannot make a file read-only as root here";

    OpenResult opened = OpenSlot(1, dir.Path());
    ASSERT_NE(opened.game, nullptr) << Message(opened.error);
    EXPECT_TRUE(opened.game->ReadOnly());
    EXPECT_EQ(opened.game->ReadLeaderNames(), std::vector<std::string>{"Ardent"});
    const std::vector<Colony> colonies = opened.game->ScanColonies(0);
    ASSERT_EQ(colonies.size(), 1u);
    EXPECT_EQ(colonies[0].name, "Vega");
    EXPECT_EQ(opened.game->ReadColonyValues(colonies[0].offset).colonists, 42);

    ColonyValues values;
    // Differs from the 42 in the file, so a write that got through would show in the final
    // comparison.
    values.colonists = 7;
    const WriteResult result = testing::ShowAndWrite(*opened.game, colonies[0].offset, values);
    EXPECT_EQ(result.outcome, WriteOutcome::kNothingWritten);
    EXPECT_EQ(result.error.file, "SAVE1.GAM");
    EXPECT_EQ(result.error.reason, readOnly.Reason());
    // The game is closed first, so the comparison also covers anything that closing might write.
    opened.game.reset();
    EXPECT_EQ(testing::ReadFile(path), image);
}

}  // namespace
}  // namespace vexlan

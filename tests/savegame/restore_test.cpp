// Undoing a write: the written words put back as they were before it, with
// the safety of a write.

#include <gtest/gtest.h>

#include <string>

#include "editor/savegame/savegame.h"
#include "savegame/fixture.h"

namespace vexlan {
namespace {

using testing::TempDir;

constexpr std::int64_t kRecord = 20 * kPlanetRecordSize;

// One Write Changes as the window makes it: what the colony was and what the write left.
struct Write {
    ShownColony before;
    ShownColony after;
};

Write WriteOnce(SavedGame& game, const ColonyValues& values) {
    Write write;
    write.before = *game.ReadColony(kRecord);
    write.after = write.before;
    EXPECT_EQ(game.WriteColonyValues(write.after, values).outcome, WriteOutcome::kWritten);
    return write;
}

TEST(RestoreWords, OneAndTwoStepsBackGiveTheFileAsItWas) {
    TempDir dir;
    const std::string image = testing::FullSizeImage();
    auto game = testing::OpenImage(dir, image);
    ASSERT_NE(game, nullptr);
    Write first = WriteOnce(*game, {300, 12, 13, 3, 6, 150, 80, 4});
    const std::string afterFirst = testing::ReadFile(dir / "SAVE1.GAM");
    Write second = WriteOnce(*game, {-5, 0, 1, 0, 2, 0, 7, 9});
    ASSERT_NE(testing::ReadFile(dir / "SAVE1.GAM"), afterFirst);

    EXPECT_EQ(game->RestoreWords(second.after, second.before.span).outcome, WriteOutcome::kWritten);
    EXPECT_EQ(testing::ReadFile(dir / "SAVE1.GAM"), afterFirst);
    EXPECT_EQ(game->RestoreWords(first.after, first.before.span).outcome, WriteOutcome::kWritten);
    EXPECT_EQ(testing::ReadFile(dir / "SAVE1.GAM"), image);
}

TEST(RestoreWords, WordsAnotherProgramChangedSinceTheWriteAreLeftAlone) {
    TempDir dir;
    const std::string image = testing::FullSizeImage();
    auto game = testing::OpenImage(dir, image);
    ASSERT_NE(game, nullptr);
    Write write = WriteOnce(*game, {300, 12, 13, 3, 6, 150, 80, 4});
    std::string theirs = testing::ReadFile(dir / "SAVE1.GAM");
    testing::PutWord(theirs, kRecord + PlanetRecord::colonistsMinusOne, 1234);
    // In place, as the game saves: the same file, other words.
    {
        platform::Result<platform::File> file =
            platform::OpenRegularFile(dir / "SAVE1.GAM", platform::Access::kReadWrite);
        ASSERT_TRUE(file.Ok());
        ASSERT_TRUE(file->WriteAt(0, theirs.data(), theirs.size()).error.Ok());
    }
    EXPECT_EQ(game->RestoreWords(write.after, write.before.span).outcome,
              WriteOutcome::kChangedSinceShown);
    EXPECT_EQ(testing::ReadFile(dir / "SAVE1.GAM"), theirs);
}

}  // namespace
}  // namespace vexlan

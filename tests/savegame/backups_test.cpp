// Copies of a saved game into VXLNBAK before the editor writes into it: the
// names, the numbering, exclusive creation, the newest ten kept, and that a
// copy which cannot be made leaves nothing behind.

#include "editor/savegame/backups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "savegame/fixture.h"
#include "support/failing_reads.h"
#include "support/portable.h"
#include "support/unwritable_file.h"

namespace vexlan {
namespace {

namespace fs = std::filesystem;
using support::FailingReads;
using testing::TempDir;

// Directory iteration has no set order, so the names are sorted before tests compare them. A
// missing folder throws, so an empty result also shows that the folder exists.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// OpenImage leaves only SAVE1.GAM in the directory, so BackUp has to make VXLNBAK itself and
// starts numbering at 001.
TEST(BackUp, CopiesTheWholeFileByteForByteIntoANewFolder) {
    TempDir dir;
    const std::string image = testing::FullSizeImage();
    auto game = testing::OpenImage(dir, image);
    ASSERT_NE(game, nullptr);
    const BackupResult made = BackUp(*game, 1, dir.Path());
    EXPECT_EQ(made.failure, "");
    EXPECT_EQ(made.copy, dir / "VXLNBAK" / "SAVE1.001");
    EXPECT_EQ(testing::ReadFile(dir / "VXLNBAK" / "SAVE1.001"), image);
    EXPECT_EQ(testing::ReadFile(dir / "SAVE1.GAM"), image);
    EXPECT_EQ(Names(dir / "VXLNBAK"), std::vector<std::string>{"SAVE1.001"});
}

TEST(BackUp, NumbersOnFromTheHighestCopyOfTheSlotAndOverwritesNothing) {
    TempDir dir;
    auto game = testing::OpenImage(dir, "a game");
    ASSERT_NE(game, nullptr);
    fs::create_directory(dir / "VXLNBAK");
    // Only exact names of slot 1 count; SAVE1.007 is a folder, yet its number is taken.
    for (const char* name : {"SAVE1.002", "SAVE2.040", "save1.050", "SAVE1.0060", "SAVE1.00x"})
        testing::WriteFile(dir / "VXLNBAK" / name, name);
    fs::create_directory(dir / "VXLNBAK" / "SAVE1.007");
    // Slot 2's 40 must stay out of slot 1's list, as must the lower case of save1.050, the four
    // digits of SAVE1.0060 and the letter in SAVE1.00x.
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 1), (std::vector<int>{2, 7}));
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 2), (std::vector<int>{40}));

    // The next number is the highest plus one, 7 + 1 = 8; the free numbers 1 and 3 to 6 are not
    // filled.
    EXPECT_EQ(BackUp(*game, 1, dir.Path()).copy, dir / "VXLNBAK" / "SAVE1.008");
    // A link of the next name is taken too, and never written through.
    testing::WriteFile(dir / "victim", "keep");
    if (!support::MakeSymlink(dir / "victim", dir / "VXLNBAK" / "SAVE1.009"))
        GTEST_SKIP() << "no symbolic links here";
    // After copy 8 the next number would be 9, but the link holds that name, so the copy lands on
    // 10.
    EXPECT_EQ(BackUp(*game, 1, dir.Path()).copy, dir / "VXLNBAK" / "SAVE1.010");
    EXPECT_EQ(testing::ReadFile(dir / "victim"), "keep");
    EXPECT_EQ(testing::ReadFile(dir / "VXLNBAK" / "SAVE1.002"), "SAVE1.002");
    EXPECT_EQ(testing::ReadFile(dir / "VXLNBAK" / "SAVE1.010"), "a game");
}

TEST(BackUp, TheEleventhCopyRemovesTheOldestOfThatSlotAndNothingElse) {
    TempDir dir;
    // Where case is ignored, save1.001 below would already occupy the name of the first copy.
    if (!support::NamesKeepTheirCase(dir.Path())) GTEST_SKIP() << "save1.001 is SAVE1.001 here";
    auto game = testing::OpenImage(dir, "a game");
    ASSERT_NE(game, nullptr);
    fs::create_directory(dir / "VXLNBAK");
    const std::vector<std::string> others = {"SAVE2.001", "notes.txt", "save1.001", "SAVE1.1"};
    for (const std::string& name : others) testing::WriteFile(dir / "VXLNBAK" / name, name);
    // None of the other names counts for slot 1, so these ten copies take the numbers 1 to 10 and
    // nothing is removed yet.
    for (int copy = 1; copy <= 10; ++copy) ASSERT_EQ(BackUp(*game, 1, dir.Path()).failure, "");
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    ASSERT_EQ(BackUp(*game, 1, dir.Path()).failure, "");
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 1),
              (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    for (const std::string& name : others)
        EXPECT_EQ(testing::ReadFile(dir / "VXLNBAK" / name), name);
    // An old number that is no regular file stays where it is.
    fs::remove(dir / "VXLNBAK" / "SAVE1.002");
    // Number 2 is now the oldest, but a folder. Copy 12 leaves it there and does not remove 3 in
    // its place: 3 to 12 are ten regular files, and the folder makes eleven numbers.
    fs::create_directory(dir / "VXLNBAK" / "SAVE1.002");
    ASSERT_EQ(BackUp(*game, 1, dir.Path()).failure, "");
    EXPECT_TRUE(fs::is_directory(dir / "VXLNBAK" / "SAVE1.002"));
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 1),
              (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// Each obstacle is cleared before the next is set up, so that each failure text has a single
// cause.
TEST(BackUp, ACopyThatCannotBeMadeLeavesNothingBehindAndSaysWhy) {
    TempDir dir;
    const std::string image = testing::FullSizeImage();
    auto game = testing::OpenImage(dir, image);
    ASSERT_NE(game, nullptr);

    testing::WriteFile(dir / "VXLNBAK", "a file");
    EXPECT_EQ(BackUp(*game, 1, dir.Path()).failure, "VXLNBAK is not a folder");
    fs::remove(dir / "VXLNBAK");

    fs::create_directory(dir / "VXLNBAK");
    // 999 is the last number that fits three digits, so one file of that name, even an empty one,
    // leaves no next number and the copy is refused.
    testing::WriteFile(dir / "VXLNBAK" / "SAVE1.999", "");
    EXPECT_EQ(BackUp(*game, 1, dir.Path()).failure, "VXLNBAK holds SAVE1.999 already");
    fs::remove(dir / "VXLNBAK" / "SAVE1.999");

    {
        FailingReads failing(30000, 30001);
        const BackupResult failed = BackUp(*game, 1, dir.Path());
        EXPECT_EQ(failed.failure, "copying into VXLNBAK/SAVE1.001 failed: " +
                                      platform::Error::FromSystem(support::kIoError).Reason());
        EXPECT_EQ(failed.copy, fs::path());
    }
    if (testing::FileSizeLimit::kPossible) {
        // The full-size image does not fit under 1,000 bytes, so its copy must fail. The limit
        // ends with this block.
        testing::FileSizeLimit limit(1000);
        EXPECT_EQ(
            BackUp(*game, 1, dir.Path()).failure,
            "VXLNBAK/SAVE1.001: " + platform::Error::Of(platform::ErrorKind::kTooLarge).Reason());
    }
    // The folder itself stays; a half-made SAVE1.001 from either copying fault above would show up
    // here.
    EXPECT_TRUE(Names(dir / "VXLNBAK").empty());
    EXPECT_EQ(testing::ReadFile(dir / "SAVE1.GAM"), image);
}

TEST(BackUp, AGameDirectoryThatCannotTakeTheFolderIsReported) {
    TempDir dir;
    auto game = testing::OpenImage(dir, "a game");
    ASSERT_NE(game, nullptr);
    // The directory is closed only now because OpenImage has to write SAVE1.GAM into it first.
    support::UnwritableFile closed(dir.Path());
    if (!closed.Active()) GTEST_SKIP() << "the directory cannot be made unwritable here";
    const BackupResult failed = BackUp(*game, 1, dir.Path());
    // Position 0 from rfind makes this a prefix test; the system's reason follows and can differ.
    EXPECT_EQ(failed.failure.rfind("VXLNBAK cannot be made: ", 0), 0u) << failed.failure;
    EXPECT_FALSE(fs::exists(dir / "VXLNBAK"));
}

}  // namespace
}  // namespace vexlan

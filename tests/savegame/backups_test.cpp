// Copies of a saved game into VXLNBAK before the editor writes into it: the
// names, the numbering, exclusive creation, the newest ten kept, and that a
// copy which cannot be made leaves nothing behind.

#include "editor/savegame/backups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/savegame/file_access.h"
#include "platform/file.h"
#include "savegame/fixture.h"
#include "support/failing_flushes.h"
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
    // Only regular files of exact names of slot 1 count; the folder SAVE1.007 does not.
    for (const char* name : {"SAVE1.002", "SAVE2.040", "SAVE1.0060", "SAVE1.00x"})
        testing::WriteFile(dir / "VXLNBAK" / name, name);
    fs::create_directory(dir / "VXLNBAK" / "SAVE1.007");
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 1), (std::vector<int>{2}));
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 2), (std::vector<int>{40}));

    EXPECT_EQ(BackUp(*game, 1, dir.Path()).copy, dir / "VXLNBAK" / "SAVE1.003");
    // A name taken by anything else is passed over, and a link never written through.
    testing::WriteFile(dir / "victim", "keep");
    if (!support::MakeSymlink(dir / "victim", dir / "VXLNBAK" / "SAVE1.004"))
        GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(BackUp(*game, 1, dir.Path()).copy, dir / "VXLNBAK" / "SAVE1.005");
    EXPECT_EQ(BackUp(*game, 1, dir.Path()).copy, dir / "VXLNBAK" / "SAVE1.006");
    EXPECT_EQ(BackUp(*game, 1, dir.Path()).copy, dir / "VXLNBAK" / "SAVE1.008");
    EXPECT_EQ(testing::ReadFile(dir / "victim"), "keep");
    EXPECT_TRUE(fs::is_directory(dir / "VXLNBAK" / "SAVE1.007"));
    EXPECT_EQ(testing::ReadFile(dir / "VXLNBAK" / "SAVE1.002"), "SAVE1.002");
    EXPECT_EQ(testing::ReadFile(dir / "VXLNBAK" / "SAVE1.008"), "a game");
}

// Where the system ignores case, save1.001 is SAVE1.001 and counts; where
// it keeps case, it is another name and neither counts nor goes.
TEST(BackUp, ACopyNameInLowerCaseCountsWhereNamesIgnoreCase) {
    TempDir dir;
    auto game = testing::OpenImage(dir, "a game");
    ASSERT_NE(game, nullptr);
    fs::create_directory(dir / "VXLNBAK");
    testing::WriteFile(dir / "VXLNBAK" / "save1.001", "an old copy");
    const bool ignoresCase = !support::NamesKeepTheirCase(dir.Path());
    const BackupResult made = BackUp(*game, 1, dir.Path());
    EXPECT_EQ(made.failure, "");
    EXPECT_EQ(made.copy, dir / "VXLNBAK" / (ignoresCase ? "SAVE1.002" : "SAVE1.001"));
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 1),
              ignoresCase ? (std::vector<int>{1, 2}) : (std::vector<int>{1}));
    EXPECT_EQ(testing::ReadFile(dir / "VXLNBAK" / "save1.001"), "an old copy");
}

TEST(BackUp, TheLastNumberIsStillMadeAndNoneBeyondIt) {
    TempDir dir;
    auto game = testing::OpenImage(dir, "a game");
    ASSERT_NE(game, nullptr);
    fs::create_directory(dir / "VXLNBAK");
    testing::WriteFile(dir / "VXLNBAK" / "SAVE1.998", "");
    EXPECT_EQ(BackUp(*game, 1, dir.Path()).copy, dir / "VXLNBAK" / "SAVE1.999");
    EXPECT_EQ(testing::ReadFile(dir / "VXLNBAK" / "SAVE1.999"), "a game");
    EXPECT_EQ(BackUp(*game, 1, dir.Path()).failure, "VXLNBAK holds SAVE1.999 already");
}

TEST(BackUp, TheEleventhCopyRemovesTheOldestOfThatSlotAndNothingElse) {
    TempDir dir;
    if (!support::NamesKeepTheirCase(dir.Path())) GTEST_SKIP() << "save1.001 is SAVE1.001 here";
    auto game = testing::OpenImage(dir, "a game");
    ASSERT_NE(game, nullptr);
    fs::create_directory(dir / "VXLNBAK");
    const std::vector<std::string> others = {"SAVE2.001", "notes.txt", "save1.001", "SAVE1.1"};
    for (const std::string& name : others) testing::WriteFile(dir / "VXLNBAK" / name, name);
    for (int copy = 1; copy <= 10; ++copy) ASSERT_EQ(BackUp(*game, 1, dir.Path()).failure, "");
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    ASSERT_EQ(BackUp(*game, 1, dir.Path()).failure, "");
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 1),
              (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    for (const std::string& name : others)
        EXPECT_EQ(testing::ReadFile(dir / "VXLNBAK" / name), name);
    // Folders of copy names, newer or older, neither count among the ten nor go.
    fs::remove(dir / "VXLNBAK" / "SAVE1.002");
    fs::create_directory(dir / "VXLNBAK" / "SAVE1.002");
    for (int number = 500; number < 510; ++number)
        fs::create_directory(dir / "VXLNBAK" / ("SAVE1." + std::to_string(number)));
    ASSERT_EQ(BackUp(*game, 1, dir.Path()).failure, "");
    EXPECT_TRUE(fs::is_directory(dir / "VXLNBAK" / "SAVE1.002"));
    EXPECT_TRUE(fs::is_directory(dir / "VXLNBAK" / "SAVE1.509"));
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 1),
              (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Nor does a link of an old copy's name: it stays, and so does what it leads to.
    testing::WriteFile(dir / "victim", "keep");
    fs::remove(dir / "VXLNBAK" / "SAVE1.003");
    if (!support::MakeSymlink(dir / "victim", dir / "VXLNBAK" / "SAVE1.003"))
        GTEST_SKIP() << "no symbolic links here";
    ASSERT_EQ(BackUp(*game, 1, dir.Path()).failure, "");
    ASSERT_EQ(BackUp(*game, 1, dir.Path()).failure, "");
    EXPECT_TRUE(fs::is_symlink(dir / "VXLNBAK" / "SAVE1.003"));
    EXPECT_EQ(testing::ReadFile(dir / "victim"), "keep");
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 1),
              (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

// A folder under the name that is not the game directory's own: nothing is
// written there, nothing in it goes, and the message says why.
TEST(BackUp, AFolderThatIsALinkAFileOrAnotherUsersIsRefused) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path& dir)> plant;  // false: not possible here
        std::string failure;
    };
    const Case cases[] = {
        {"a file",
         [](const fs::path& dir) {
             testing::WriteFile(dir / "VXLNBAK", "a file");
             return true;
         },
         "VXLNBAK is not a folder"},
        {"a link to a folder of copies",
         [](const fs::path& dir) {
             return support::MakeSymlink(dir / "elsewhere", dir / "VXLNBAK");
         },
         "VXLNBAK is a link, not a folder"},
        {"a link to nothing",
         [](const fs::path& dir) { return support::MakeSymlink(dir / "nothing", dir / "VXLNBAK"); },
         "VXLNBAK is a link, not a folder"},
        {"another user's folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "VXLNBAK");
             return support::GiveToAnotherUser(dir / "VXLNBAK");
         },
         "VXLNBAK belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto game = testing::OpenImage(dir, "a game");
        ASSERT_NE(game, nullptr);
        // Ten copies somewhere else, as another user might plant them.
        fs::create_directory(dir / "elsewhere");
        for (int number = 1; number <= kBackupsKept; ++number)
            testing::WriteFile(dir / "elsewhere" / BackupName(1, number), "theirs");
        if (!c.plant(dir.Path())) continue;  // not on this system, or not as this user
        const auto before = testing::SnapshotDirectory(dir / "elsewhere");
        const BackupResult refused = BackUp(*game, 1, dir.Path());
        EXPECT_EQ(refused.failure, c.failure);
        EXPECT_EQ(refused.copy, fs::path());
        EXPECT_EQ(testing::SnapshotDirectory(dir / "elsewhere"), before);
        EXPECT_TRUE(BackupNumbers(dir / "VXLNBAK", 1).empty());
    }
}

TEST(BackUp, ACopyThatCannotBeMadeLeavesNothingBehindAndSaysWhy) {
    const std::string ioError = platform::Error::FromSystem(support::kIoError).Reason();
    enum Fault { kRead, kFlush };
    struct Case {
        const char* what;
        Fault fault;
        std::string failure;
    };
    const Case cases[] = {
        {"a read of the save fails", kRead, "copying into VXLNBAK/SAVE1.001 failed: " + ioError},
        {"the copy's flush fails", kFlush, "copying into VXLNBAK/SAVE1.001 failed: " + ioError},
    };
    for (const Case& c : cases) {
        for (const bool folderThere : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (folderThere ? ", VXLNBAK there" : ", no VXLNBAK"));
            TempDir dir;
            const std::string image = testing::FullSizeImage();
            auto game = testing::OpenImage(dir, image);
            ASSERT_NE(game, nullptr);
            if (folderThere) fs::create_directory(dir / "VXLNBAK");
            BackupResult failed;
            {
                std::optional<FailingReads> reads;
                std::optional<support::FailingFlushes> flushes;
                if (c.fault == kRead)
                    reads.emplace(30000, 30001);
                else
                    flushes.emplace(file_access::Flushed::kCopy);
                failed = BackUp(*game, 1, dir.Path());
            }
            EXPECT_EQ(failed.failure, c.failure);
            EXPECT_EQ(failed.copy, fs::path());
            // The folder it made goes with the copy; one that was there stays, empty.
            EXPECT_EQ(fs::exists(dir / "VXLNBAK"), folderThere);
            if (folderThere) {
                EXPECT_TRUE(Names(dir / "VXLNBAK").empty());
            }
            EXPECT_EQ(testing::ReadFile(dir / "SAVE1.GAM"), image);
        }
    }
}

TEST(BackUp, APastTheSizeLimitCopyIsNotBegun) {
    if (!testing::FileSizeLimit::kPossible) GTEST_SKIP() << "no file-size limit here";
    TempDir dir;
    auto game = testing::OpenImage(dir, testing::FullSizeImage());
    ASSERT_NE(game, nullptr);
    testing::FileSizeLimit limit(1000);
    EXPECT_EQ(BackUp(*game, 1, dir.Path()).failure,
              "VXLNBAK/SAVE1.001: " + platform::Error::Of(platform::ErrorKind::kTooLarge).Reason());
    EXPECT_FALSE(fs::exists(dir / "VXLNBAK"));
}

// A copy is no more readable than its save: it starts with the save's bits.
TEST(BackUp, ACopyTakesTheSavesPermissionBitsNeverWider) {
#ifdef _WIN32
    GTEST_SKIP() << "no permission bits here";
#endif
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0400)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TempDir each;
        auto game = testing::OpenImage(each, "a game");
        ASSERT_NE(game, nullptr);
        fs::permissions(each / "SAVE1.GAM", mode);
        const BackupResult made = BackUp(*game, 1, each.Path());
        ASSERT_EQ(made.failure, "");
        EXPECT_EQ(fs::status(made.copy).permissions() & fs::perms::all, mode);
    }
}

// Holes stay holes: a save of gigabytes that holds a few pages of data
// takes a few pages in VXLNBAK too, and reads back the same.
TEST(BackUp, ASparseSavesCopyTakesAboutWhatTheSaveTakes) {
    TempDir dir;
    constexpr std::int64_t kThreeGigabytes = std::int64_t{3} << 30;
    const std::string image = testing::FullSizeImage();
    testing::WriteFile(dir / "SAVE1.GAM", image);
    fs::resize_file(dir / "SAVE1.GAM", kThreeGigabytes);
    support::OverwriteInPlace(dir / "SAVE1.GAM", kThreeGigabytes - 4, "end.");
    const platform::Result<platform::FileStatus> save = platform::StatusOf(dir / "SAVE1.GAM");
    ASSERT_TRUE(save.Ok());
    if (save->allocated >= kThreeGigabytes) GTEST_SKIP() << "no holes in files here";
    OpenResult opened = OpenSlot(1, dir.Path());
    ASSERT_NE(opened.game, nullptr);
    // A copy keeps the holes the system shows; some show none (Wine).
    {
        platform::Result<platform::File> shown =
            platform::OpenRegularFile(dir / "SAVE1.GAM", platform::Access::kRead);
        ASSERT_TRUE(shown.Ok());
        const platform::Result<platform::Extent> data = shown->DataFrom(0, kThreeGigabytes);
        ASSERT_TRUE(data.Ok());
        if (data->end >= kThreeGigabytes) GTEST_SKIP() << "the system shows no holes here";
    }
    const BackupResult made = BackUp(*opened.game, 1, dir.Path());
    ASSERT_EQ(made.failure, "");
    const platform::Result<platform::FileStatus> copy = platform::StatusOf(made.copy);
    ASSERT_TRUE(copy.Ok());
    EXPECT_EQ(copy->size, kThreeGigabytes);
    EXPECT_LE(copy->allocated, save->allocated + (std::int64_t{1} << 20));
    EXPECT_EQ(testing::ReadFile(made.copy, image.size()), image);
    platform::Result<platform::File> copied =
        platform::OpenRegularFile(made.copy, platform::Access::kRead);
    ASSERT_TRUE(copied.Ok());
    char end[4] = {};
    EXPECT_EQ(copied->ReadAt(kThreeGigabytes - 4, end, 4).bytes, 4u);
    EXPECT_EQ(std::string(end, 4), "end.");
    char hole[4] = {1, 1, 1, 1};
    EXPECT_EQ(copied->ReadAt(std::int64_t{1} << 30, hole, 4).bytes, 4u);
    EXPECT_EQ(std::string(hole, 4), std::string(4, '\0'));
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

// What is kept already makes no second copy: the state a copy of this run
// holds, and, before a colony's words (not before a whole file), the state
// the editor's own last write left.
TEST(KeepCurrentState, CopiesEveryStateThatIsKeptNowhere) {
    TempDir dir;
    auto game = testing::OpenImage(dir, testing::FullSizeImage());
    ASSERT_NE(game, nullptr);
    KeptFile kept;
    KeepResult first = KeepCurrentState(*game, 1, dir.Path(), kept, KeepFor::kWords, true);
    EXPECT_EQ(first.failure, "");
    EXPECT_EQ(first.copy, dir / "VXLNBAK" / "SAVE1.001");
    EXPECT_FALSE(first.otherState);
    // Unchanged since that copy: kept, for either purpose.
    for (const KeepFor purpose : {KeepFor::kWords, KeepFor::kWholeFile})
        EXPECT_EQ(KeepCurrentState(*game, 1, dir.Path(), kept, purpose, true).copy, fs::path());

    ASSERT_EQ(testing::ShowAndWrite(*game, 0, ColonyValues{5, 5, 5, 5, 5, 5, 5, 5}).outcome,
              WriteOutcome::kWritten);
    NoteWritten(*game, kept);
    EXPECT_EQ(KeepCurrentState(*game, 1, dir.Path(), kept, KeepFor::kWords, true).copy, fs::path());
    // A whole file put over it would lose what the write left: copied first.
    KeepResult whole = KeepCurrentState(*game, 1, dir.Path(), kept, KeepFor::kWholeFile, true);
    EXPECT_EQ(whole.copy, dir / "VXLNBAK" / "SAVE1.002");
    EXPECT_FALSE(whole.otherState);

    // Put back as the first copy holds it: no copy, yet no longer what the write left.
    support::OverwriteInPlace(dir / "SAVE1.GAM", 0, testing::FullSizeImage());
    KeepResult back = KeepCurrentState(*game, 1, dir.Path(), kept, KeepFor::kWords, true);
    EXPECT_EQ(back.copy, fs::path());
    EXPECT_TRUE(back.otherState);

    // Changed from outside: with copies off, none is made, and the state is still another.
    support::OverwriteInPlace(dir / "SAVE1.GAM", 40000, "their turn");
    KeepResult off = KeepCurrentState(*game, 1, dir.Path(), kept, KeepFor::kWords, false);
    EXPECT_EQ(off.failure, "");
    EXPECT_EQ(off.copy, fs::path());
    EXPECT_TRUE(off.otherState);
    EXPECT_EQ(BackupNumbers(dir / "VXLNBAK", 1), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace vexlan

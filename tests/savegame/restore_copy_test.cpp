// Restoring a copy from VXLNBAK over the saved game: which copies a slot
// has, what each would change, and the restore's safety, that of a write.

#include "editor/savegame/restore_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "editor/savegame/backups.h"
#include "editor/savegame/file_access.h"
#include "platform/file.h"
#include "savegame/fixture.h"
#include "support/outside_change.h"
#include "support/portable.h"
#include "support/save_file_builder.h"

namespace vexlan {
namespace {

namespace fs = std::filesystem;
using support::OutsideChange;
using support::PlanetFixture;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Ardan (0) owns Alpha (record 3) and Castor (record 17).
std::string Image(std::int16_t alphaColonists = 45, std::int16_t castorColonists = 20) {
    support::SaveFileBuilder save(
        std::string(static_cast<std::size_t>(kLeaderTableOffset + 6 * kLeaderNameSize), '\0'));
    save.NoListedOwners().Text(0, "Start").Leader(0, "Ardan");
    save.Planet(3, PlanetFixture{"Alpha", 0, {300, 12, 13, 2, 2, alphaColonists, 60, 3}});
    save.Planet(17, PlanetFixture{"Castor", 0, {80, 7, 8, 1, 4, castorColonists, 15, 1}});
    return save.Bytes();
}

class RestoreCopyTest : public ::testing::Test {
  protected:
    // Slot 3's saved game under `name`, opened as the editor opens it.
    void Open(const std::string& image, const char* name = "SAVE3.GAM") {
        WriteFile(where / name, image);
        OpenResult opened = OpenSlot(3, where);
        ASSERT_NE(opened.game, nullptr) << opened.error.reason;
        game = std::move(opened.game);
    }
    // The copy as the window lists it: the file's state taken first, then restored.
    RestoreResult Restore(const std::string& copy, bool makeCopy = true) {
        const platform::Result<FileState> listed = game->State();
        EXPECT_TRUE(listed.Ok());
        return RestoreAsListed(copy, *listed, makeCopy);
    }
    RestoreResult RestoreAsListed(const std::string& copy, const FileState& listed,
                                  bool makeCopy = true) {
        return RestoreCopy(*game, 3, where, kept, makeCopy, copy, listed);
    }

    TempDir dir;
    fs::path where = dir.Path();  // the game's directory
    std::unique_ptr<SavedGame> game;
    KeptFile kept;  // what this run keeps of the file
};

TEST_F(RestoreCopyTest, ASlotsCopiesAreListedNewestFirstAndNothingElse) {
    EXPECT_TRUE(CopiesOfSlot(3, dir.Path()).empty());
    fs::create_directory(dir / "VXLNBAK");
    EXPECT_TRUE(CopiesOfSlot(3, dir.Path()).empty());
    for (const char* name : {"SAVE3.001", "SAVE3.010", "SAVE3.002", "SAVE4.001", "save3.003",
                             "SAVE3.04", "SAVE3.GAM", "SAVE3.0011"})
        WriteFile(dir / "VXLNBAK" / name, "x");
    fs::create_directory(dir / "VXLNBAK" / "SAVE3.011");  // no file
    const std::vector<SlotCopy> copies = CopiesOfSlot(3, dir.Path());
    std::vector<std::string> names;
    for (const SlotCopy& copy : copies) names.push_back(copy.name);
    // save3.003 is a copy only where the system ignores the case of names.
    std::vector<std::string> expected = {"SAVE3.010", "SAVE3.002", "SAVE3.001"};
    if (!support::NamesKeepTheirCase(dir / "VXLNBAK"))
        expected.insert(expected.begin() + 1, "SAVE3.003");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(copies[0].path, dir / "VXLNBAK" / "SAVE3.010");
    ASSERT_TRUE(copies[0].modified);
    // Made just now: within a day of the clock, whatever the time zone.
    EXPECT_LT(std::abs(*copies[0].modified - static_cast<std::int64_t>(std::time(nullptr))), 86400);
    EXPECT_EQ(CopyTimeText(*copies[0].modified).size(), std::string("2027-01-05 14:03").size());
}

TEST_F(RestoreCopyTest, TheCopyNamesTheColoniesItHoldsOtherwise) {
    Open(Image());
    EXPECT_TRUE(ColoniesDiffering(*game, Image()).empty());
    EXPECT_EQ(ColoniesDiffering(*game, Image(46)), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(ColoniesDiffering(*game, Image(1, 2)), (std::vector<std::string>{"Alpha", "Castor"}));
    // A copy cut short holds none of the colonies past its end.
    EXPECT_EQ(ColoniesDiffering(*game, Image().substr(0, 10 * kPlanetRecordSize)),
              std::vector<std::string>{"Castor"});
}

// The file as it was is copied first, the copy goes into the file's own name
// in place, so its owner and mode stay, and a shorter copy leaves no tail.
TEST_F(RestoreCopyTest, ARestoreCopiesTheFileFirstAndKeepsItsNameOwnerAndMode) {
    const std::string now = Image(99) + "tail";
    Open(now, "save3.gam");
    fs::permissions(where / "save3.gam",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const platform::Result<platform::FileStatus> before = platform::StatusOf(where / "save3.gam");
    ASSERT_TRUE(before.Ok());

    const RestoreResult restored = Restore(Image());
    EXPECT_EQ(restored.write.outcome, WriteOutcome::kWritten) << restored.write.error.reason;
    EXPECT_EQ(ReadFile(where / "save3.gam"), Image());
    EXPECT_EQ(restored.copy, where / "VXLNBAK" / "SAVE3.001");
    EXPECT_EQ(ReadFile(restored.copy), now);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(where))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"VXLNBAK", "save3.gam"}));
    // The same file, written in place: its owner and mode are its own still.
    const platform::Result<platform::FileStatus> after = platform::StatusOf(where / "save3.gam");
    ASSERT_TRUE(after.Ok());
    EXPECT_EQ(after->identity, before->identity);
    EXPECT_EQ(after->ownership.owner, before->ownership.owner);
    EXPECT_EQ(after->ownership.group, before->ownership.group);
    EXPECT_EQ(after->ownership.mode, before->ownership.mode);
    // The open game reads what was restored.
    EXPECT_EQ(game->ReadColonyValues(3 * kPlanetRecordSize).colonists, 45);
}

// A state a copy of this run holds is kept already: no second copy of it.
// What the restore left is the editor's own, so a write into it makes none either.
TEST_F(RestoreCopyTest, AStateACopyOfThisRunHoldsIsNotCopiedAgain) {
    Open(Image(99));
    ASSERT_EQ(KeepCurrentState(*game, 3, where, kept, KeepFor::kWords, true).copy,
              where / "VXLNBAK" / "SAVE3.001");
    const RestoreResult restored = Restore(Image());
    EXPECT_EQ(restored.write.outcome, WriteOutcome::kWritten) << restored.write.error.reason;
    EXPECT_TRUE(restored.copy.empty()) << restored.copy;
    const KeepResult next = KeepCurrentState(*game, 3, where, kept, KeepFor::kWords, true);
    EXPECT_TRUE(next.failure.empty()) << next.failure;
    EXPECT_TRUE(next.copy.empty()) << next.copy;
    EXPECT_EQ(std::distance(fs::directory_iterator(where / "VXLNBAK"), fs::directory_iterator()),
              1);
}

// Refused before anything is written: no byte of the file and no copy changes.
TEST_F(RestoreCopyTest, ARestoreRefusedLeavesTheFileAndMakesNoCopy) {
    struct Case {
        const char* what;
        // After the listing; false where the system does not let it happen.
        std::function<bool(const fs::path& save)> meanwhile;
        WriteOutcome outcome;
    };
    const Case cases[] = {
        {"the game saved over it",
         [](const fs::path& save) {
             support::OverwriteInPlace(save, 3 * kPlanetRecordSize, "x");
             return true;
         },
         WriteOutcome::kChangedSinceShown},
        {"cut short",
         [](const fs::path& save) {
             fs::resize_file(save, 1000);
             return true;
         },
         WriteOutcome::kChangedSinceShown},
        {"replaced",
         [](const fs::path& save) {
#ifdef __EMSCRIPTEN__
             // Its fstat looks the descriptor's name up again, and takes the
             // new file for the open one. (Nothing but the editor changes a
             // page's files.)
             (void)save;
             return false;
#endif
             // Windows renames nothing over a file the editor holds open.
             WriteFile(save.string() + ".new", Image());
             std::error_code failed;
             fs::rename(save.string() + ".new", save, failed);
             return !failed;
         },
         WriteOutcome::kNothingWritten},
        {"no copy can be made",
         [](const fs::path& save) {
             WriteFile(save.parent_path() / "VXLNBAK", "a file");
             return true;
         },
         WriteOutcome::kNotBackedUp},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        where = dir / std::to_string(++number);
        fs::create_directory(where);
        Open(Image(99));
        kept = KeptFile{};
        const platform::Result<FileState> listed = game->State();
        ASSERT_TRUE(listed.Ok());
        if (!c.meanwhile(where / "SAVE3.GAM")) continue;
        const std::string there = ReadFile(where / "SAVE3.GAM");
        const RestoreResult restored = RestoreAsListed(Image(), *listed);
        EXPECT_EQ(restored.write.outcome, c.outcome) << restored.write.error.reason;
        EXPECT_EQ(ReadFile(where / "SAVE3.GAM"), there);
        EXPECT_FALSE(fs::is_directory(where / "VXLNBAK"));
    }
}

// From the reading again to the flush the whole file is locked: an editor
// writing a colony of it waits.
TEST_F(RestoreCopyTest, TheWholeFileIsLockedWhileTheCopyGoesIn) {
    Open(Image(99));
    platform::Error seen;
    OutsideChange writer(OutsideChange::kJustBeforeTheWrite, [&] {
        platform::Result<platform::File> other =
            platform::OpenRegularFile(dir / "SAVE3.GAM", platform::Access::kReadWrite);
        ASSERT_TRUE(other.Ok());
        seen = other->LockForWriting(17 * kPlanetRecordSize, 10, std::chrono::milliseconds(0));
    });
    EXPECT_EQ(Restore(Image(), false).write.outcome, WriteOutcome::kWritten);
    EXPECT_EQ(seen.Kind(), platform::ErrorKind::kLocked);
    EXPECT_EQ(ReadFile(dir / "SAVE3.GAM"), Image());
}

platform::Transfer HalfThenFull(platform::File& file, std::int64_t offset, const void* bytes,
                                std::size_t count) {
    platform::Transfer half = file.WriteAt(offset, bytes, count / 2);
    half.error = platform::Error::Of(platform::ErrorKind::kOther);
    return half;
}

TEST_F(RestoreCopyTest, AWriteCutShortIsReportedAsPartlyWritten) {
    Open(Image(99));
    const file_access::WriteCall previous = file_access::ReplaceWriteCall(&HalfThenFull);
    const RestoreResult restored = Restore(Image());
    file_access::ReplaceWriteCall(previous);
    EXPECT_EQ(restored.write.outcome, WriteOutcome::kPartlyWritten);
    EXPECT_FALSE(restored.write.error.reason.empty());
    // The copy made before it still holds the file as it was.
    EXPECT_EQ(ReadFile(restored.copy), Image(99));
}

}  // namespace
}  // namespace vexlan

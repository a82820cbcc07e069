// A program killed at any step of a copy into VXLNBAK: only whole copies
// ever carry a copy's name, the save is untouched, and the next run's copy
// is made as if nothing had happened.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "editor/savegame/backups.h"
#include "editor/savegame/file_access.h"
#include "savegame/fixture.h"

namespace vexlan {
namespace {

namespace fs = std::filesystem;

// The step of the copy at which the child is killed, counted over the
// copy's writes and flush and the save's own write after them.
int g_killAt = 0;
int g_steps = 0;

void CountStep() {
    if (++g_steps == g_killAt) (void)::raise(SIGKILL);
}

platform::Transfer KillingWrite(platform::File& file, std::int64_t offset, const void* bytes,
                                std::size_t count) {
    CountStep();
    return file.WriteAt(offset, bytes, count);
}

platform::Error KillingFlush(platform::File& file, file_access::Flushed which) {
    if (which == file_access::Flushed::kCopy) CountStep();
    return which == file_access::Flushed::kSave ? file.FlushData() : file.Flush();
}

// The child: one Write Changes with its copy first, killed at step `killAt`
// (never, past the last one). Exits 0 when the write was made.
[[noreturn]] void WriteOnce(const fs::path& dir, int killAt) {
    g_killAt = killAt;
    file_access::ReplaceCopyWriteCall(&KillingWrite);
    file_access::ReplaceWriteCall(&KillingWrite);
    file_access::ReplaceFlushCall(&KillingFlush);
    OpenResult opened = OpenSlot(1, dir);
    if (!opened.game) ::_exit(2);
    std::optional<ShownColony> shown = opened.game->ReadColony(0);
    if (!shown) ::_exit(3);
    KeptFile kept;
    const WriteResult written =
        opened.game->WriteColonyValues(*shown, ColonyValues{1, 1, 1, 1, 1, 1, 1, 1}, [&] {
            return KeepCurrentState(*opened.game, 1, dir, kept, KeepFor::kWords, true).failure;
        });
    ::_exit(written.outcome == WriteOutcome::kWritten ? 0 : 4);
}

// How the child ended: killed, or its exit status.
std::string RunChild(const fs::path& dir, int killAt) {
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) WriteOnce(dir, killAt);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return "lost";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return "killed";
    return "exit " + std::to_string(WEXITSTATUS(status));
}

TEST(KilledCopy, OnlyWholeCopiesEverTakeACopysName) {
    // Four chunks of copy: a save longer than the game writes, which the editor takes too.
    const std::string save = testing::FullSizeImage() + std::string(150000, 'x');
    constexpr int kCopyWrites = 4;
    constexpr int kSaveWrite = kCopyWrites + 2;  // after the copy's flush
    for (int step = 1; step <= kSaveWrite; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        testing::TempDir dir;
        testing::WriteFile(dir / "SAVE1.GAM", save);
        ASSERT_EQ(RunChild(dir.Path(), step), "killed");
        EXPECT_EQ(testing::ReadFile(dir / "SAVE1.GAM"), save);
        const std::vector<int> copies = BackupNumbers(dir / "VXLNBAK", 1);
        // Killed before its name was given, there is no copy; after, a whole one.
        EXPECT_EQ(copies.size(), step == kSaveWrite ? 1u : 0u);
        for (int number : copies)
            EXPECT_TRUE(testing::ReadFile(dir / "VXLNBAK" / BackupName(1, number)) == save);

        // The next run copies and writes as ever.
        ASSERT_EQ(RunChild(dir.Path(), 0), "exit 0");
        const std::vector<int> after = BackupNumbers(dir / "VXLNBAK", 1);
        ASSERT_EQ(after.size(), copies.size() + 1);
        EXPECT_TRUE(testing::ReadFile(dir / "VXLNBAK" / BackupName(1, after.back())) == save);
    }
}

}  // namespace
}  // namespace vexlan

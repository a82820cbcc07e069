// Writes that cannot succeed: an unwritable file, a full disk, a link to a
// device. Each failure is reported and nothing on disk is shown as written.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>

#include "appearance/settings_file.h"
#include "platform/file.h"
#include "platform/replace.h"
#include "robustness/robust_fixture.h"

namespace vexlan::robust {
namespace {

constexpr const char* kUnwritableSkip =
    "skipped: this file system cannot make a file unwritable for root (no chattr +i)";
constexpr const char* kNoMountSkip = "skipped: mounting a small tmpfs is not permitted here";
constexpr std::size_t kPage = 4096;

// No byte of the record was written in any of these faults.
std::string WriteFailure(const std::string& reason) {
    return "Cannot write SAVE1.GAM: " + reason + ". Nothing was written.";
}

// Opens slot 1, shows leader 0's colony at `position`, changes its colonists
// and presses Write Changes.
std::vector<Program::Message> EditAndWrite(Program& program, int position) {
    program.Choose("mnuFileSub1", 1);
    program.Ctl("List1", 1).SetListIndex(position);
    program.Ctl("Text1", 3).SetFocus();
    program.Backend().Type("123");
    program.Pump();
    return program.Messages([&] { program.Click("Command1"); });
}

TEST(WriteFaults, AnUnwritableSaveIsListedAndTheFailedWriteReported) {
    TempDir dir;
    const fs::path save = dir / "SAVE1.GAM";
    SmallGame().WriteTo(save);
    UnwritableFile locked(save);
    if (!locked.Active()) GTEST_SKIP() << kUnwritableSkip;
    const auto before = Snapshot(dir.Path());

    Program program(dir.Path());
    const auto messages = EditAndWrite(program, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Vexlan Editor");
    EXPECT_EQ(messages[0].text, WriteFailure(locked.Reason()));
    EXPECT_EQ(program.Ctl("List1", 1).ListCount(), 2);  // still listed and shown
    EXPECT_EQ(Snapshot(dir.Path()), before);
    EXPECT_EQ(ReadFile(save), SmallGame().Bytes());
}

TEST(WriteFaults, AFullDiskFailsTheWriteAndSaysWhetherAnyOfTheRecordLanded) {
    // Leader 0 owns Vega and Rigel, then every record in the hole below,
    // whose owner reads as 0: the third colony (record 22, its span at
    // 4,074 ... 4,143) reaches from the stored first page into the hole, the
    // fourth lies wholly in it.
    struct Case {
        const char* what;
        int position;
        const char* text;
        std::size_t landed;  // bytes of the span that can reach the disk
    };
    const std::int64_t straddling = 22 * kPlanetRecordSize + kWrittenSpanStart;
    const Case cases[] = {
        {"a record wholly in the hole", 3,
         "Cannot write SAVE1.GAM: No space left on device. Nothing was written.", 0},
        {"a record reaching into the hole", 2,
         "Cannot write SAVE1.GAM: No space left on device. The colony was not written "
         "completely.",
         kPage - static_cast<std::size_t>(straddling)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TinyDisk disk(16 * kPage);
        if (!disk.Active()) GTEST_SKIP() << kNoMountSkip;
        // Only the first page and the leader table's page are stored; the rest
        // is a hole, so writing into it needs space the full disk no longer has.
        const std::string game = SmallGame().Bytes();
        const fs::path save = disk.Path() / "SAVE1.GAM";
        {
            int fd = ::open(save.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            const std::size_t leaderPage = kLeaderTableOffset / kPage * kPage;
            ASSERT_EQ(::pwrite(fd, game.data(), kPage, 0), static_cast<ssize_t>(kPage));
            ASSERT_EQ(::pwrite(fd, game.data() + leaderPage, game.size() - leaderPage,
                               static_cast<off_t>(leaderPage)),
                      static_cast<ssize_t>(game.size() - leaderPage));
            ::close(fd);
        }
        const std::string stored = ReadFile(save);
        disk.FillUp();
        const Stamp before = StampOf(save);

        Program program(disk.Path());
        // The write itself is tried: no copy first (that one is tested below).
        program.State().mainWindow.backups = false;
        const auto messages = EditAndWrite(program, c.position);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
        // The system stamps the failed write's time; size and blocks stay.
        EXPECT_EQ(StampOf(save).size, before.size);
        EXPECT_EQ(StampOf(save).blocks, before.blocks);
        // Nothing but the landed part of the span can differ.
        const std::string after = ReadFile(save);
        const std::size_t landedEnd = static_cast<std::size_t>(straddling) + c.landed;
        EXPECT_EQ(after.substr(0, static_cast<std::size_t>(straddling)),
                  stored.substr(0, static_cast<std::size_t>(straddling)));
        EXPECT_EQ(after.substr(std::max<std::size_t>(landedEnd, kPage)),
                  stored.substr(std::max<std::size_t>(landedEnd, kPage)));
    }
}

// The copy is refused before it begins when the disk has no room for it,
// and leaves nothing: the folder goes too when it was made for it.
TEST(WriteFaults, ADiskWithoutRoomForTheCopyStopsTheFirstWriteAndNothingIsWritten) {
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "a full disk, VXLNBAK there" : "room for the folder only");
        TinyDisk disk(32 * kPage);
        if (!disk.Active()) GTEST_SKIP() << kNoMountSkip;
        const fs::path save = disk.Path() / "SAVE1.GAM";
        SmallGame().WriteTo(save);
        if (full) {
            fs::create_directory(disk.Path() / "VXLNBAK");
            disk.FillUp();
        }
        Program program(disk.Path());
        const auto messages = EditAndWrite(program, 0);
        ASSERT_EQ(messages.size(), 1u);
        const std::string& text = messages[0].text;
        const std::string start =
            "No copy of SAVE1.GAM could be made before writing (the disk has too little free "
            "space for a copy of SAVE1.GAM (61440 bytes needed, ";
        EXPECT_EQ(text.substr(0, start.size()), start);
        const std::string end =
            " free)). Nothing was written. To write without a copy, start the editor with "
            "--no-backup.";
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), end.size())), end);
        EXPECT_EQ(ReadFile(save), SmallGame().Bytes());
        EXPECT_EQ(fs::exists(disk.Path() / "VXLNBAK"), full);
        if (full) {
            EXPECT_TRUE(fs::is_empty(disk.Path() / "VXLNBAK"));
        }
    }
}

// The settings file rewritten in place on a full disk: the new text covers
// the old file's stored page and then finds no room, so the old bytes and
// length are put back.
TEST(WriteFaults, AnInPlaceRewriteThatFailsPartWayPutsTheOldFileBack) {
    TinyDisk disk(8 * kPage);
    if (!disk.Active()) GTEST_SKIP() << kNoMountSkip;
    const fs::path file = disk.Path() / kSettingsFileName;
    const std::string old(kPage, 'o');
    WriteFile(file, old);
    disk.FillUp();
    const platform::Result<platform::FileStatus> existing = platform::StatusOf(file);
    ASSERT_TRUE(existing.Ok());
    const platform::Error failure =
        platform::WriteInPlace(file, *existing, std::string(3 * kPage, 'n'));
    EXPECT_EQ(failure.Reason(), std::strerror(ENOSPC));
    EXPECT_EQ(ReadFile(file), old);
}

// Undone before the scratch directory goes, whatever ends the case.
struct Guards {
    std::unique_ptr<UnwritableFile> locked;
    std::unique_ptr<TinyDisk> disk;
};

struct SettingsFault {
    const char* what;
    // Puts an unwritable VXLN2.INI into `scratch` or a place of its own and
    // returns that directory; nothing when it cannot be made here.
    std::function<std::optional<fs::path>(const fs::path& scratch, Guards& guards)> make;
};

TEST(WriteFaults, AFailedSettingsWriteIsReportedThenTheQuestionAsked) {
    const std::string stored = FormatSettingsText(tk::kInitialAttributes, 2);
    const SettingsFault faults[] = {
        {"an unwritable file",
         [&](const fs::path& dir, Guards& guards) -> std::optional<fs::path> {
             WriteFile(dir / kSettingsFileName, stored);
             guards.locked = std::make_unique<UnwritableFile>(dir / kSettingsFileName);
             if (!guards.locked->Active()) return std::nullopt;
             return dir;
         }},
        {"a directory",
         [](const fs::path& dir, Guards&) -> std::optional<fs::path> {
             fs::create_directory(dir / kSettingsFileName);
             return dir;
         }},
        {"a link to a device that is always full",
         [](const fs::path& dir, Guards&) -> std::optional<fs::path> {
             // A node of our own, so a faulty writer can only harm this directory.
             if (::mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
                 return std::nullopt;
             fs::create_symlink(dir / "full", dir / kSettingsFileName);
             return dir;
         }},
        {"a file on a full disk",
         [&](const fs::path&, Guards& guards) -> std::optional<fs::path> {
             guards.disk = std::make_unique<TinyDisk>(8 * kPage);
             if (!guards.disk->Active()) return std::nullopt;
             WriteFile(guards.disk->Path() / kSettingsFileName, stored);
             guards.disk->FillUp();
             return guards.disk->Path();
         }},
    };
    for (const SettingsFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        TempDir scratch;
        Guards guards;
        const std::optional<fs::path> made = fault.make(scratch.Path(), guards);
        if (!made) {
            std::cout << "[ SKIPPED  ] " << fault.what << ": cannot be made here\n";
            continue;
        }
        const fs::path& dir = *made;
        const auto before = Snapshot(dir);

        Program program(dir);
        const tk::AttributeValues loaded = program.App().Attributes().Values();
        tk::Form& panel = *program.App().Find("frmColors");
        tk::Control& threeD = panel("chkThreeD");
        tk::Control& ok = panel("cmdOK");
        const auto messages = program.Messages(
            [&] {
                program.QueueChoice("mnuAboutSub1", 0);
                program.Backend()
                    .Click(threeD.ScreenCol(), threeD.ScreenRow())
                    .Click(ok.ScreenCol() + 1, ok.ScreenRow() + 1);
            },
            {tk::kKeyEnter, 'N'});
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].title, "Control Panel");
        EXPECT_EQ(messages[0].text,
                  "Error writing to VXLN2.INI file. Cannot save current settings.");
        EXPECT_EQ(messages[1].text, "Save current settings in VXLN2.INI file?");
        // No: the scheme loaded with the window comes back, and it closes.
        EXPECT_FALSE(program.App().IsLoaded("frmColors"));
        EXPECT_EQ(program.App().Attributes().Values(), loaded);
        EXPECT_EQ(Snapshot(dir), before);
    }
}

}  // namespace
}  // namespace vexlan::robust

#include "appearance/settings_file.h"

#include <gtest/gtest.h>

// The modes, owners, devices and the file-size limit are a Unix system's;
// on Windows the tests of them are left out (platform/windows_file_test.cpp
// has the read-only attribute and the attributes a replacement keeps).
#ifndef _WIN32
#ifdef __linux__
#include <sys/inotify.h>  // Linux alone tells every open of a file
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"
#include "support/file_bytes.h"
#include "support/portable.h"
#include "support/temp_dir.h"
#include "support/unwritable_file.h"

namespace vexlan {
namespace {

using support::ReadFile;
using support::TempDir;
using support::WriteFile;

// A scheme with every kind of value: colours, both switch states, a fill character.
constexpr tk::AttributeValues kScheme = {15, 1, 14, -1, 0, 3, 9, 177, 8,
                                         7,  0, 0,  7,  7, 0, 0, 4,   15};

#ifndef _WIN32
// Two users that are neither root nor the writer in the tests that need them.
constexpr uid_t kOtherUser = 54321;
constexpr gid_t kOtherGroup = 54321;
constexpr uid_t kWriterUser = 54322;
constexpr gid_t kWriterGroup = 54322;
#endif

std::string NineteenLines(const std::string& lineEnd) {
    std::string text;
    for (int i = 0; i < kSettingsValueCount; ++i)
        text += " " + std::to_string(i % 8) + " " + lineEnd;
    return text;
}

std::vector<std::filesystem::path> Entries(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        entries.push_back(entry.path());
    return entries;
}

TEST(SettingsFormat, EachValueHasSignPositionDigitsAndOneBlank) {
    struct Case {
        int value;
        const char* line;
    };
    for (const Case& c : {Case{15, " 15 "}, Case{-1, "-1 "}, Case{176, " 176 "}, Case{0, " 0 "},
                          Case{-32768, "-32768 "}, Case{32767, " 32767 "}})
        EXPECT_EQ(FormatSettingsValue(c.value), c.line) << c.value;
}

TEST(SettingsFormat, FileIsNineteenCrLfLinesInAttributeOrderThenWallpaper) {
    EXPECT_EQ(FormatSettingsText(kScheme, 6),
              " 15 \r\n 1 \r\n 14 \r\n-1 \r\n 0 \r\n 3 \r\n 9 \r\n 177 \r\n 8 \r\n"
              " 7 \r\n 0 \r\n 0 \r\n 7 \r\n 7 \r\n 0 \r\n 0 \r\n 4 \r\n 15 \r\n 6 \r\n");
}

TEST(SettingsParse, ReadsBackWhatTheWriterWrites) {
    std::vector<int> values = ParseSettingsText(FormatSettingsText(kScheme, 7));
    std::vector<int> expected(kScheme.begin(), kScheme.end());
    expected.push_back(7);
    EXPECT_EQ(values, expected);
}

TEST(SettingsParse, ToleratesLfLineEndsBlanksAndTextAfterTheLastLine) {
    std::vector<int> expected;
    for (int i = 0; i < kSettingsValueCount; ++i) expected.push_back(i % 8);
    EXPECT_EQ(ParseSettingsText(NineteenLines("\n")), expected);
    EXPECT_EQ(ParseSettingsText(NineteenLines("\r\n") + "notes\r\nmore notes"), expected);
    std::string padded;
    for (int i = 0; i < kSettingsValueCount; ++i)
        padded += "\t  " + std::to_string(i % 8) + "   \n";
    EXPECT_EQ(ParseSettingsText(padded), expected);
    // The last line may lack its line end.
    std::string unended = NineteenLines("\n");
    unended.pop_back();
    EXPECT_EQ(ParseSettingsText(unended), expected);
}

TEST(SettingsParse, StopsAtTheFirstLineThatIsNoSixteenBitInteger) {
    for (const char* bad : {"", "abc", "12abc", "1 2", "32768", "-32769", "0x10", "- 1", "1.5",
                            "99999999999999999999"}) {
        std::string text = " 1 \r\n 2 \r\n" + std::string(bad) + "\r\n 4 \r\n";
        EXPECT_EQ(ParseSettingsText(text), (std::vector<int>{1, 2})) << '"' << bad << '"';
    }
    EXPECT_EQ(ParseSettingsText(" 1 \r\n-32768 \r\n 32767 "), (std::vector<int>{1, -32768, 32767}));
}

TEST(SettingsFile, MissingUnreadableOrOddFilesGiveNoValues) {
    TempDir dir;
    EXPECT_TRUE(ReadSettingsValues(dir / kSettingsFileName).empty());
    std::filesystem::create_directory(dir / "AS_DIR");
    EXPECT_TRUE(ReadSettingsValues(dir / "AS_DIR").empty());
    // A FIFO must not block the start-up waiting for a writer.
    if (support::MakeFifo(dir / "AS_FIFO")) {
        EXPECT_TRUE(ReadSettingsValues(dir / "AS_FIFO").empty());
    }
}

#ifdef __linux__
// A VXLN2.INI that is, or links to, a device or a FIFO is never opened, for
// reading or for saving: a device may act on being opened (a pseudo-terminal
// multiplexer allocates one) and a hostile directory could point at any.
// Each open of the node would show as an inotify event on it.
TEST(SettingsFile, ADeviceOrFifoByThatNameIsNeverOpened) {
    struct Case {
        const char* what;
        bool device;
        bool throughALink;
    };
    const Case cases[] = {
        {"a link to a character device", true, true},
        {"a character device", true, false},
        {"a link to a FIFO", false, true},
        {"a FIFO", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::filesystem::path node = dir / "node";
        // A node of our own (as /dev/null), so nothing else opens it meanwhile.
        const int made = c.device ? ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3))
                                  : ::mkfifo(node.c_str(), 0666);
        if (made != 0) {
            if (c.device) continue;  // no device nodes for this user or file system
            FAIL() << "mkfifo";
        }
        const std::filesystem::path file = dir / kSettingsFileName;
        if (c.throughALink)
            std::filesystem::create_symlink(node, file);
        else
            std::filesystem::rename(node, file);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, (c.throughALink ? node : file).c_str(), IN_OPEN), 0);

        EXPECT_TRUE(ReadSettingsValues(file).empty());
        EXPECT_FALSE(ReplaceSettingsFile(file, FormatSettingsText(kScheme, 0)));
        char events[4096];
        EXPECT_LT(::read(watch, events, sizeof events), 0) << "the node was opened";
        ::close(watch);
        EXPECT_EQ(std::filesystem::is_symlink(file), c.throughALink);
    }
}

#endif

TEST(SettingsFile, HugeFilesAreReadOnlyAsFarAsTheLimit) {
    TempDir dir;
    // Nineteen good lines followed by a lot of text: the values are all there.
    WriteFile(dir / "TRAILING", FormatSettingsText(kScheme, 2) + std::string(1 << 20, 'x'));
    EXPECT_EQ(ReadSettingsValues(dir / "TRAILING").size(), std::size_t{kSettingsValueCount});
    // A line of a million digits is simply not a number.
    WriteFile(dir / "LONG_LINE", " 1 \r\n 2 \r\n" + std::string(1'000'000, '7') + "\r\n 4 \r\n");
    EXPECT_EQ(ReadSettingsValues(dir / "LONG_LINE"), (std::vector<int>{1, 2}));
}

TEST(SettingsFile, ReplaceWritesExactBytesAndLeavesNothingElse) {
    TempDir dir;
    std::filesystem::path file = dir / kSettingsFileName;
    ASSERT_TRUE(ReplaceSettingsFile(file, "first\r\n"));
    EXPECT_EQ(ReadFile(file), "first\r\n");
    ASSERT_TRUE(ReplaceSettingsFile(file, FormatSettingsText(kScheme, 3)));
    EXPECT_EQ(ReadFile(file), FormatSettingsText(kScheme, 3));
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::filesystem::path>{file});
}

#ifndef _WIN32
// The temporary file's name cannot be guessed: every name the editor once
// took in turn (the process id and 0 ... 99), planted as files and as links,
// neither stops the save nor is written through or touched.
TEST(SettingsFile, PlantedTemporaryNamesDoNotStopASave) {
    TempDir dir;
    const std::filesystem::path file = dir / kSettingsFileName;
    WriteFile(file, "old");
    WriteFile(dir / "victim", "victim");
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path planted = file;
        planted += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        if (attempt % 2 == 0)
            std::filesystem::create_symlink(dir / "victim", planted);
        else
            WriteFile(planted, "planted");
    }
    const std::vector<std::filesystem::path> before = Entries(dir.Path());
    ASSERT_TRUE(ReplaceSettingsFile(file, FormatSettingsText(kScheme, 1)));
    EXPECT_EQ(ReadFile(file), FormatSettingsText(kScheme, 1));
    EXPECT_EQ(ReadFile(dir / "victim"), "victim");
    std::vector<std::filesystem::path> after = Entries(dir.Path());
    std::vector<std::filesystem::path> expected = before;
    std::sort(after.begin(), after.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
    for (const auto& entry : after) {
        if (entry.filename().string().find(".tmp") == std::string::npos) continue;
        if (std::filesystem::is_symlink(entry)) continue;
        EXPECT_EQ(ReadFile(entry), "planted") << entry;
    }
}

// A game directory from someone else may hold a VXLN2.INI that points
// anywhere: it is read through, but never written through.
TEST(SettingsFile, ReplaceNeverWritesThroughALink) {
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a file outside the directory");
        TempDir outside;
        TempDir dir;
        std::filesystem::path target = outside / "profile";
        std::filesystem::path link = dir / kSettingsFileName;
        std::string stored = FormatSettingsText(kScheme, 4);
        if (!dangling) WriteFile(target, stored);
        std::filesystem::create_symlink(target, link);
        // Reading through the link stays allowed.
        EXPECT_EQ(ReadSettingsValues(link).size(),
                  dangling ? 0u : std::size_t{kSettingsValueCount});

        EXPECT_FALSE(ReplaceSettingsFile(link, "overwritten"));
        ASSERT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), target);
        if (dangling) {
            EXPECT_FALSE(std::filesystem::exists(target));
        } else {
            EXPECT_EQ(ReadFile(target), stored);
        }
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::filesystem::path>{link});
        EXPECT_EQ(Entries(outside.Path()).size(), dangling ? 0u : 1u);
    }
}

// The new file takes the old one's mode (and, below, its owner), not the umask's.
TEST(SettingsFile, ReplaceKeepsTheMode) {
    for (mode_t mode : {0600, 0640, 0604, 0666}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        std::filesystem::path file = dir / kSettingsFileName;
        WriteFile(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(ReplaceSettingsFile(file, "new"));
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(ReadFile(file), "new");
    }
}

#endif

TEST(SettingsFile, ReplaceFailsWhereTheFileCannotBeCreated) {
    TempDir dir;
    EXPECT_FALSE(ReplaceSettingsFile(dir / "no-such-dir" / kSettingsFileName, "x"));
    std::filesystem::create_directory(dir / kSettingsFileName);
    EXPECT_FALSE(ReplaceSettingsFile(dir / kSettingsFileName, "x"));
}

TEST(SettingsFile, ReplaceRefusesAnUnwritableFileAndKeepsIt) {
    TempDir dir;
    std::filesystem::path file = dir / kSettingsFileName;
    WriteFile(file, "kept");
    support::UnwritableFile unwritable(file);
    if (!unwritable.Active()) GTEST_SKIP() << "cannot make a file unwritable on this file system";
    EXPECT_FALSE(ReplaceSettingsFile(file, "lost"));
    EXPECT_EQ(ReadFile(file), "kept");
}

// A file whose mode has no write bits is read-only for the superuser too.
TEST(SettingsFile, ReplaceRefusesAFileWithoutWriteBits) {
    TempDir dir;
    std::filesystem::path file = dir / kSettingsFileName;
    WriteFile(file, "kept");
    namespace fs = std::filesystem;
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(ReplaceSettingsFile(file, "lost"));
    EXPECT_EQ(ReadFile(file), "kept");
}

#ifndef _WIN32
// No new file can be made beside it, but the file itself may be written: it
// is rewritten in place, whether the new text is longer or shorter.
TEST(SettingsFile, ReplaceRewritesInPlaceInADirectoryThatTakesNoNewFiles) {
    for (const char* old : {"old text that is longer", "old"}) {
        SCOPED_TRACE(old);
        TempDir dir;
        std::filesystem::path file = dir / kSettingsFileName;
        WriteFile(file, old);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        support::UnwritableFile closedDir(dir.Path());
        if (!closedDir.Active()) GTEST_SKIP() << "cannot close a directory on this file system";
        EXPECT_TRUE(ReplaceSettingsFile(file, "new text"));
        EXPECT_EQ(ReadFile(file), "new text");
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::filesystem::path>{file});
    }
}

// Under a file-size limit too small for the new text, in a child that takes
// SIGXFSZ as the program does: no save is begun that the limit would stop,
// nothing is left behind, and the old file stays whole on both paths.
TEST(SettingsFile, APastTheFileSizeLimitSaveIsNotBegunOnEitherPath) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page runs no second process, nor has it a file-size limit";
#endif
    for (const bool closedDirectory : {false, true}) {
        SCOPED_TRACE(closedDirectory ? "in place, the directory closed" : "by rename");
        TempDir dir;
        std::filesystem::path file = dir / kSettingsFileName;
        const std::string old = "old settings that must survive\r\n";
        WriteFile(file, old);
        std::optional<support::UnwritableFile> closedDir;
        if (closedDirectory) {
            closedDir.emplace(dir.Path());
            if (!closedDir->Active())
                GTEST_SKIP() << "cannot close a directory on this file system";
        }
        // Begun and undone would still stamp the file or the directory.
        const auto stamp = [](const std::filesystem::path& path) {
            struct stat info {};
            (void)::stat(path.c_str(), &info);
            return std::pair(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
        };
        const auto fileBefore = stamp(file);
        const auto dirBefore = stamp(dir.Path());
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::TreatFileSizeLimitAsError();
            struct rlimit limit {
                16, RLIM_INFINITY
            };
            bool refused = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                           !ReplaceSettingsFile(file, FormatSettingsText(kScheme, 0));
            ::_exit(refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "ended by a signal" : "the save was not refused");
        EXPECT_EQ(ReadFile(file), old);
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::filesystem::path>{file});
        EXPECT_EQ(stamp(file), fileBefore);
        EXPECT_EQ(stamp(dir.Path()), dirBefore);
    }
}

// Replacing someone else's file (as the superuser) gives the new file their
// owner, group and mode, so they can still read it.
TEST(SettingsFile, ReplaceKeepsAnotherUsersOwnershipAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to own files for someone else";
    TempDir dir;
    std::filesystem::path file = dir / kSettingsFileName;
    WriteFile(file, "old");
    ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceSettingsFile(file, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOtherUser);
    EXPECT_EQ(info.st_gid, kOtherGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::filesystem::path>{file});
}

// An ordinary user may write a file that is not theirs but cannot give a new
// file its owner: the file is rewritten in place and keeps owner and mode.
TEST(SettingsFile, ReplaceRewritesInPlaceWhenTheOwnerCannotBeKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to run as two users";
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page runs no second process, nor has it users";
#endif
    TempDir dir;
    std::filesystem::path file = dir / kSettingsFileName;
    WriteFile(file, "old text, longer than the new");
    ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool dropped = ::setgid(kWriterGroup) == 0 && ::setuid(kWriterUser) == 0;
        ::_exit(!dropped ? 2 : ReplaceSettingsFile(file, "new") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, kOtherUser);
    EXPECT_EQ(after.st_gid, kOtherGroup);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::filesystem::path>{file});
}
#endif

}  // namespace
}  // namespace vexlan

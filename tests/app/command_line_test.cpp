// The arguments of vexlan-editor, and entering the game's directory.

#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace vexlan {
namespace {

// Cuts at every single space, so "--list game" gives two words, "a  b" gives an empty one in the
// middle, and an empty text gives none. The words are views into the text, which must outlive
// them.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        std::size_t end = text.find(' ');
        words.push_back(text.substr(0, end));
        // Without the npos case, end + 1 would wrap to 0 and the last word would be found again
        // for ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return words;
}

// Each row is split into words, parsed and compared field by field, so a new option or rule can be
// covered by adding a row. Words after "--" are names even when they look like options: "--
// --list" edits a directory called "--list".
TEST(CommandLine, ArgumentsTable) {
    struct Case {
        const char* arguments;
        Command command;
        bool json;
        const char* directory;
        const char* error;  // part of the usage error
        // The defaults let most rows stop after the error text; rows with --no-backup or several
        // files spell out the rest.
        bool backups = true;
        std::vector<std::string> files = {};  // --list's files, beyond one directory
    };
    const Case cases[] = {
        {"", Command::kEdit, false, "", ""},
        {"game", Command::kEdit, false, "game", ""},
        {"/home/me/dosgames/game", Command::kEdit, false, "/home/me/dosgames/game", ""},
        {"-- --list", Command::kEdit, false, "--list", ""},
        {"-- -", Command::kEdit, false, "-", ""},
        {"-", Command::kEdit, false, "-", ""},
        {"--list", Command::kList, false, "", ""},
        {"--list game", Command::kList, false, "game", ""},
        {"game --list", Command::kList, false, "game", ""},
        {"--list --json", Command::kList, true, "", ""},
        {"--json --list -- game", Command::kList, true, "game", ""},
        {"--no-backup", Command::kEdit, false, "", "", false},
        {"game --no-backup", Command::kEdit, false, "game", "", false},
        {"-- --no-backup", Command::kEdit, false, "--no-backup", ""},
        {"--list --no-backup", Command::kBadUsage, false, "", "--no-backup goes with editing"},
        {"--help", Command::kHelp, false, "", ""},
        {"--version", Command::kVersion, false, "", ""},
        {"-- --help", Command::kEdit, false, "--help", ""},
        {"--json", Command::kBadUsage, false, "", "--json goes with --list"},
        {"--json game", Command::kBadUsage, false, "", "--json goes with --list"},
        {"--colour", Command::kBadUsage, false, "", "unknown option --colour"},
        {"-l", Command::kBadUsage, false, "", "unknown option -l"},
        {"--list --help", Command::kBadUsage, false, "", "--help takes no other argument"},
        {"--help --version", Command::kBadUsage, false, "", "--help takes no other argument"},
        {"one two", Command::kBadUsage, false, "", "only one directory"},
        {"--list one two", Command::kList, false, "", "", true, {"one", "two"}},
        {"--json --list -- a b c", Command::kList, true, "", "", true, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("arguments: ") + c.arguments);
        std::vector<std::string_view> arguments = Split(c.arguments);
        CommandLine line = ParseCommandLine(arguments);
        EXPECT_EQ(line.command, c.command);
        // After a usage error the message alone is compared. The json and directory columns of
        // such rows are not looked at: the "--json" row says false without claiming anything.
        if (c.command == Command::kBadUsage) {
            EXPECT_NE(line.usageError.find(c.error), std::string::npos) << line.usageError;
            continue;
        }
        EXPECT_EQ(line.json, c.json);
        EXPECT_EQ(line.directory, c.directory);
        EXPECT_EQ(line.backups, c.backups);
        EXPECT_EQ(line.files, c.files);
    }
    // An empty argument names no directory.
    std::vector<std::string_view> empty = {""};
    // Built by hand, because Split turns an empty text into no arguments at all, which means
    // editing with no directory named.
    EXPECT_EQ(ParseCommandLine(empty).command, Command::kBadUsage);
}

// What a Windows player types: /? for help, and cmd's quoting that leaves
// a folder's trailing backslash as a quote. Elsewhere both are names.
TEST(CommandLine, TheWindowsWaysOnWindowsOnly) {
    using platform::HostSystem;
    // The arguments stand as a list here, not as a text for Split, since a path such as
    // "C:\Games\x y" holds a space.
    struct Case {
        std::vector<std::string_view> arguments;
        HostSystem system;
        Command command;
        const char* directory;
    };
    const Case cases[] = {
        {{"/?"}, HostSystem::kWindows, Command::kHelp, ""},
        {{"/?"}, HostSystem::kUnix, Command::kEdit, "/?"},
        {{"C:\\Games\\x y\""}, HostSystem::kWindows, Command::kEdit, "C:\\Games\\x y\\"},
        {{"--list", "D:\\game\""}, HostSystem::kWindows, Command::kList, "D:\\game\\"},
        {{"C:\\Games\\x y"}, HostSystem::kWindows, Command::kEdit, "C:\\Games\\x y"},
        {{"odd\""}, HostSystem::kUnix, Command::kEdit, "odd\""},
        {{"/?", "game"}, HostSystem::kWindows, Command::kBadUsage, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arguments.front()));
        // The system is passed in, so the rules of both are tested on whichever one runs the test.
        const CommandLine line = ParseCommandLine(c.arguments, c.system);
        EXPECT_EQ(line.command, c.command);
        if (c.command != Command::kBadUsage) {
            EXPECT_EQ(line.directory, c.directory);
        }
    }
}

// --help in each system's words: its separator, its console, its manual.
TEST(CommandLine, TheHelpSpeaksEachSystemsWords) {
    // Both texts are made on the same host. The checks for absence matter as much as those for
    // presence: a phrase of one system that slips into the text they share fails the other's half.
    const std::string windows = UsageText(platform::HostSystem::kWindows);
    const std::string unix = UsageText(platform::HostSystem::kUnix);
    EXPECT_NE(windows.find("VXLNBAK\\SAVEn.NNN"), std::string::npos);
    EXPECT_NE(windows.find("no console"), std::string::npos);
    EXPECT_NE(windows.find("/?"), std::string::npos);
    EXPECT_NE(windows.find("chcp 65001"), std::string::npos);
    EXPECT_EQ(windows.find("vexlan-editor(1)"), std::string::npos);
    EXPECT_EQ(windows.find("terminal"), std::string::npos);
    EXPECT_NE(unix.find("VXLNBAK/SAVEn.NNN"), std::string::npos);
    EXPECT_NE(unix.find("no usable terminal"), std::string::npos);
    EXPECT_NE(unix.find("See vexlan-editor(1)."), std::string::npos);
    EXPECT_EQ(unix.find("/?"), std::string::npos);
}

// The option carries ESC, BEL and the byte 0x9B, which a terminal could obey if the error message
// repeated them. They must come out as a backslash, an x and two lower-case hex digits, while the
// printable "]0;pwned" between them stays as typed.
TEST(CommandLine, AHostileOptionIsNamedWithoutItsControlBytes) {
    std::vector<std::string_view> arguments = {"--\x1b]0;pwned\x07\x9b"};
    CommandLine line = ParseCommandLine(arguments);
    ASSERT_EQ(line.command, Command::kBadUsage);
    EXPECT_EQ(line.usageError, "unknown option --\\x1b]0;pwned\\x07\\x9b");
}

// Well-formed UTF-8 text passes unchanged, and so does a backslash, which Windows paths need.
// Controls, the direction override and malformed bytes are escaped byte by byte: the two bytes C2
// 9B become "\xc2\x9b", and the K behind them stays.
TEST(CommandLine, PrintableNameShowsTextAndEscapesControls) {
    // The names are std::string, not const char*, so that the row with a zero byte inside keeps
    // all 3 of its bytes.
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"game dir/SAVE1.GAM", "game dir/SAVE1.GAM"},
        {"C:\\Games\\Vexlan", "C:\\Games\\Vexlan"},
        {"Spiele/Gr\xc3\xb6\xc3\x9f", "Spiele/Gr\xc3\xb6\xc3\x9f"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
        {"\xc2\x9bK", "\\xc2\\x9bK"},                     // C1 CSI as UTF-8
        {"xyz\xe2\x80\xaezyx", "xyz\\xe2\\x80\\xaezyx"},  // right-to-left override
        {"\xff\xc3", "\\xff\\xc3"},                       // malformed, cut short
    };
    for (const auto& c : cases) EXPECT_EQ(PrintableName(c.name), c.shown) << c.shown;
}

// Leaves the test's working directory as it found it.
class EnterDirectoryTest : public ::testing::Test {
  protected:
    // Runs before dir_ is destroyed, so the process no longer stands in the temporary directory by
    // then.
    void TearDown() override { std::filesystem::current_path(start_); }
    std::filesystem::path start_ = std::filesystem::current_path();
    support::TempDir dir_;
};

// No value means success. The paths are compared with equivalent, not as text, because the working
// directory may be reported in another spelling, for instance when a symbolic link leads to the
// temporary directory.
TEST_F(EnterDirectoryTest, ADirectoryBecomesTheWorkingDirectory) {
    EXPECT_EQ(EnterDirectory(dir_.Path().string()), std::nullopt);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir_.Path()));
}

TEST_F(EnterDirectoryTest, WhatIsNoDirectoryIsNamedWithTheReasonAndNothingChanges) {
    support::WriteFile(dir_ / "SAVE1.GAM", "xx");
    const std::string file = (dir_ / "SAVE1.GAM").string();
    const std::string missing = (dir_ / "nowhere").string();
    struct Case {
        std::string directory;
        std::string message;
    };
    // The third case goes through a file as if it were a directory, which the system reports as
    // "Not a directory" and not as a missing name.
    for (const Case& c : {Case{file, file + ": Not a directory"},
                          Case{missing, missing + ": No such file or directory"},
                          Case{file + "/x", file + "/x: Not a directory"}}) {
        EXPECT_EQ(EnterDirectory(c.directory), c.message);
        EXPECT_EQ(std::filesystem::current_path(), start_);
    }
}

TEST_F(EnterDirectoryTest, ADirectoryThatCannotBeEnteredIsRefused) {
    std::filesystem::create_directory(dir_ / "closed");
    // Replaces the whole mode with read for the owner. Entering a directory needs the execute
    // permission, which nobody has now.
    std::filesystem::permissions(dir_ / "closed", std::filesystem::perms::owner_read);
    // Others must be able to pass through the parent; otherwise the child, running as another
    // user, would be refused there and not at "closed".
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
    const std::string closed = (dir_ / "closed").string();
    // The superuser enters any directory, so the child tries as nobody then.
    constexpr uid_t kNobody = 65534;
    // The attempt is made in a child because giving up the superuser's identity cannot be undone,
    // and the tests that follow need this process as it was.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once setuid has given up the superuser's rights, setgid would
        // fail. Status 2 keeps a failed change of user apart from 1, a wrong answer of
        // EnterDirectory. _exit leaves without running the exit handlers copied from the parent.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
        ::_exit(EnterDirectory(closed) == closed + ": Permission denied" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Checked first, as the exit status has a meaning only if the child was not ended by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not become an ordinary user";
    EXPECT_EQ(std::filesystem::current_path(), start_);
    std::filesystem::permissions(dir_ / "closed", std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace vexlan

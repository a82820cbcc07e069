// The real vexlan-editor run with arguments and no terminal: usage, the
// game's directory, --list and its exit status.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "editor/savegame/savegame.h"
#include "support/file_bytes.h"
#include "support/save_file_builder.h"
#include "support/temp_dir.h"
#include "vexlan/version.h"

namespace vexlan {
namespace {

using support::TempDir;

const std::string kProgram = VEXLAN_BINARY_DIR "/vexlan-editor";
const std::string kSampleTool = VEXLAN_BINARY_DIR "/tools/vexlan-sample-saves";

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Runs `command` in `dir` with no terminal: standard input from /dev/null,
// both outputs captured.
ProgramRun RunIn(const std::filesystem::path& dir, const std::string& command) {
    TempDir scratch;
    const std::string errFile = (scratch / "stderr").string();
    const std::string line =
        "cd " + Quoted(dir.string()) + " && " + command + " </dev/null 2>" + Quoted(errFile);
    ProgramRun run;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = support::ReadFile(errFile);
    return run;
}

class ProgramArguments : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const std::string& binary : {kProgram, kSampleTool})
            if (!std::filesystem::exists(binary)) GTEST_SKIP() << binary << " is not built";
        ASSERT_EQ(RunIn(work_.Path(), Quoted(kSampleTool) + " " + Quoted(samples_.string())).status,
                  0);
    }
    ProgramRun Editor(const std::string& arguments) {
        return RunIn(work_.Path(), Quoted(kProgram) + " " + arguments);
    }

    TempDir work_;  // the working directory, with no saved games
    std::filesystem::path samples_ = work_ / "game dir";
};

TEST_F(ProgramArguments, UsageAndDirectoriesTable) {
    support::WriteFile(work_ / "SAVE1.GAM", "not a directory");
    const std::string file = (work_ / "SAVE1.GAM").string();
    const std::string missing = (work_ / "nowhere").string();
    struct Case {
        std::string arguments;
        int status;
        std::string out;  // part of standard output
        std::string err;  // all of standard error, or a part of it when it ends in "..."
    };
    const Case cases[] = {
        {"--help", 0, "Usage: vexlan-editor [--no-backup] [--] [DIR]\n", ""},
        {"--version", 0, std::string("vexlan-editor ") + kVersion + "\n", ""},
        {"--colour", 2, "", "vexlan-editor: unknown option --colour\nUsage: vexlan-editor..."},
        {"--help --version", 2, "", "vexlan-editor: --help takes no other argument\n..."},
        {"--json", 2, "", "vexlan-editor: --json goes with --list\n..."},
        {"a b", 2, "", "vexlan-editor: only one directory may be given\n..."},
        // A DIR that is no directory: one line naming it and the reason, before any terminal.
        {Quoted(file), 2, "", "vexlan-editor: " + file + ": Not a directory\n"},
        {"-- " + Quoted(missing), 2, "",
         "vexlan-editor: " + missing + ": No such file or directory\n"},
        // A file where the directory would stand is listed as a saved game's file.
        {"--list " + Quoted(file), 0, "File  " + file + "  saved game, documented layout\n", ""},
        // A good DIR is taken; then the missing terminal ends the run.
        {Quoted(samples_.string()), 1, "", "vexlan-editor: ..."},
        {"--list " + Quoted(samples_.string()), 0,
         "Slot 1  SAVE1.GAM  saved game, the game's 1.3 release layout\n", ""},
        {"--list -- " + Quoted(samples_.string()), 0, "Slot 5  SAVE5.GAM  missing\n", ""},
        // A listing that cannot be written is a failure, never a silent success.
        {"--list " + Quoted(samples_.string()) + " >/dev/full", 1, "",
         "vexlan-editor: standard output: No space left on device\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ProgramRun run = Editor(c.arguments);
        EXPECT_EQ(run.status, c.status);
        if (c.out.empty()) {
            EXPECT_EQ(run.out, "");
        } else {
            EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        }
        if (c.err.ends_with("...")) {
            EXPECT_TRUE(run.err.starts_with(c.err.substr(0, c.err.size() - 3))) << run.err;
        } else {
            EXPECT_EQ(run.err, c.err);
        }
    }
}

// --list FILE...: each file listed as a slot is, in the order named.
TEST_F(ProgramArguments, ListTakesFiles) {
    std::filesystem::create_directory(samples_ / "VXLNBAK");
    std::filesystem::copy_file(samples_ / "SAVE1.GAM", samples_ / "VXLNBAK" / "SAVE3.002");
    ProgramRun both = RunIn(samples_, Quoted(kProgram) + " --list SAVE2.GAM VXLNBAK/SAVE3.002");
    EXPECT_EQ(both.status, 0) << both.err;
    const std::size_t second = both.out.find("\nFile  VXLNBAK/SAVE3.002  saved game");
    ASSERT_TRUE(both.out.starts_with("File  SAVE2.GAM  saved game")) << both.out;
    ASSERT_NE(second, std::string::npos) << both.out;
    // The copy of slot 1 lists as slot 1 does, under its own name.
    ProgramRun slots = RunIn(samples_, Quoted(kProgram) + " --list");
    const std::string slotOne = slots.out.substr(0, slots.out.find("\nSlot 2"));
    EXPECT_EQ(both.out.substr(second + 1),
              "File  VXLNBAK/SAVE3.002" + slotOne.substr(std::string("Slot 1  SAVE1.GAM").size()));

    ProgramRun json =
        RunIn(samples_, Quoted(kProgram) + " --list --json VXLNBAK/SAVE3.002 SAVE5.GAM");
    EXPECT_EQ(json.status, 1);  // SAVE5.GAM is not there
    const nlohmann::json listed = nlohmann::json::parse(json.out);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["file"], "VXLNBAK/SAVE3.002");
    EXPECT_EQ(listed[0]["content"], "game");
    EXPECT_EQ(listed[1]["content"], "unreadable");
}

TEST_F(ProgramArguments, ListWithoutDirectoryReadsTheWorkingDirectory) {
    ProgramRun inside = RunIn(samples_, Quoted(kProgram) + " --list");
    ProgramRun given = Editor("--list " + Quoted(samples_.string()));
    EXPECT_EQ(inside.status, 0);
    EXPECT_EQ(inside.out, given.out);
    EXPECT_NE(inside.out.find("Leader 0  Ardent"), std::string::npos) << inside.out;
}

TEST_F(ProgramArguments, ListJsonParsesAndAnUnreadableSlotMakesTheStatusOne) {
    ProgramRun run = Editor("--list --json " + Quoted(samples_.string()));
    EXPECT_EQ(run.status, 0);
    nlohmann::json json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json.size(), 7u);
    EXPECT_EQ(json[0]["content"], "game");
    EXPECT_EQ(json[4]["content"], "missing");

    std::filesystem::create_directory(samples_ / "SAVE5.GAM");
    ProgramRun text = Editor("--list " + Quoted(samples_.string()));
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("Slot 5  SAVE5.GAM  unreadable: "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Slot 6  SAVE6.GAM  saved game"), std::string::npos) << text.out;
    EXPECT_EQ(Editor("--list --json " + Quoted(samples_.string())).status, 1);
}

// The table's glyphs follow the locale as the screen's do: UTF-8, or plain
// ASCII; either way no byte of a name reaches the terminal raw.
TEST_F(ProgramArguments, ListShowsNamesInTheLocalesGlyphs) {
    support::SaveFileBuilder save(
        std::string(static_cast<std::size_t>(kLeaderTableOffset + 6 * kLeaderNameSize), '\0'));
    save.NoListedOwners().Text(0, "Start").Leader(0, "Zo\x1b[2J\x9b\xe9");
    save.WriteTo(work_ / "SAVE1.GAM");
    const std::string list = Quoted(kProgram) + " --list";
    ProgramRun utf8 = RunIn(work_.Path(), "env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 " + list);
    EXPECT_NE(utf8.out.find("Leader 0  Zo\u2190[2J\u00A2\u0398"), std::string::npos) << utf8.out;
    ProgramRun ascii = RunIn(work_.Path(), "env -u LC_ALL -u LC_CTYPE LANG=C " + list);
    EXPECT_NE(ascii.out.find("Leader 0  Zo"), std::string::npos) << ascii.out;
    for (char byte : ascii.out) {
        auto code = static_cast<unsigned char>(byte);
        ASSERT_TRUE(code == '\n' || (code >= 0x20 && code < 0x7F)) << int(code);
    }
}

// The kept listings of the sample set; after a deliberate change of the set or
// the listing, write them again with
//   build-test/tools/vexlan-sample-saves /tmp/s && cd /tmp/s &&
//   vexlan-editor --list > tests/app/sample_saves_listing.txt (and --list --json)
TEST_F(ProgramArguments, TheSampleSetListsAsKept) {
    const std::filesystem::path kept = VEXLAN_SOURCE_DIR "/tests/app";
    ProgramRun text = Editor("--list " + Quoted(samples_.string()));
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, support::ReadFile(kept / "sample_saves_listing.txt"));
    ProgramRun json = Editor("--list --json " + Quoted(samples_.string()));
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(support::ReadFile(kept / "sample_saves_listing.json")));
}

}  // namespace
}  // namespace vexlan

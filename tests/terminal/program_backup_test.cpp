// The whole program on a pseudo-terminal: its first write to a saved game
// copies the game into VXLNBAK first, unless started with --no-backup, and
// Alt+Backspace takes the write back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/save_builder.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "terminal/pty.h"

namespace tk::terminal {
namespace {

using testing::PtyProcess;
using vexlan::support::ReadFile;
using vexlan::support::TempDir;

class ProgramBackup : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(testing::EditorBinary())) GTEST_SKIP() << "no editor built";
        vexlan::test::SampleGame().WriteTo(scratch_ / "SAVE1.GAM");
    }

    // Opens slot 1, sets Alpha's colonists to 7 and writes; then `more` keys; then exits.
    void EditAndExit(const std::vector<std::string>& arguments, const std::string& more = "") {
        PtyProcess::Options options;
        options.workingDirectory = scratch_.Path().string();
        std::vector<std::string> argv{testing::EditorBinary()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        PtyProcess child(options, argv);
        ASSERT_TRUE(child.WaitForText("Vexlan Editor")) << child.Screen().Text();
        child.Send("\033f");
        ASSERT_TRUE(child.WaitForText("Save 1"));
        child.Send("1");
        ASSERT_TRUE(child.WaitForText("Alpha")) << child.Screen().Text();
        child.Send("\033o7\033w");  // Alt+O: colonists; Alt+W: Write Changes
        ASSERT_TRUE(child.WaitForQuiet());
        if (!more.empty()) {
            child.Send(more);
            ASSERT_TRUE(child.WaitForQuiet());
        }
        child.Send("\033fx");
        ASSERT_TRUE(child.WaitForExit()) << child.Screen().Text();
        EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 0);
    }

    TempDir scratch_;
};

TEST_F(ProgramBackup, TheFirstWriteCopiesTheGameAndNoBackupMakesNone) {
    EditAndExit({"--no-backup"});
    const std::string written = ReadFile(scratch_ / "SAVE1.GAM");
    EXPECT_EQ(vexlan::support::WordAt(written, 3 * vexlan::kPlanetRecordSize + 58), 7);
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "VXLNBAK"));

    EditAndExit({});
    EXPECT_EQ(ReadFile(scratch_ / "VXLNBAK" / "SAVE1.001"), written);
}

TEST_F(ProgramBackup, AltBackspaceAndYesTakeTheWriteBack) {
    const std::string original = ReadFile(scratch_ / "SAVE1.GAM");
    // Alt+Backspace as a terminal sends it (Esc, DEL), then Enter on Yes.
    EditAndExit({}, "\033\x7f\r");
    EXPECT_EQ(ReadFile(scratch_ / "SAVE1.GAM"), original);
    EXPECT_EQ(ReadFile(scratch_ / "VXLNBAK" / "SAVE1.001"), original);
}

}  // namespace
}  // namespace tk::terminal

// vexlan-editor DIR on a pseudo-terminal: a DIR that is no directory is
// refused before the terminal is touched; a good one is worked in as if the
// program had been started there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "editor/save_builder.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "terminal/pty.h"

namespace tk::terminal {
namespace {

using testing::PtyProcess;
using vexlan::support::TempDir;

class ProgramDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(testing::EditorBinary())) GTEST_SKIP() << "no editor built";
    }
    std::unique_ptr<PtyProcess> Start(const std::vector<std::string>& arguments) {
        PtyProcess::Options options;
        options.workingDirectory = elsewhere_.Path().string();
        std::vector<std::string> argv = {testing::EditorBinary()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<PtyProcess>(options, argv);
    }

    TempDir elsewhere_;  // the working directory: nothing in it
    TempDir game_;
};

TEST_F(ProgramDirectory, ANonDirectoryIsOneLineAndStatusTwoWithTheTerminalUntouched) {
    vexlan::support::WriteFile(game_ / "file", "x");
    for (const std::string& dir : {(game_ / "file").string(), (game_ / "nowhere").string()}) {
        SCOPED_TRACE(dir);
        auto child = Start({dir});
        ASSERT_TRUE(child->WaitForExit());
        EXPECT_TRUE(WIFEXITED(child->ExitStatus()) && WEXITSTATUS(child->ExitStatus()) == 2)
            << "status " << child->ExitStatus();
        // Standard error is the terminal here: the line is all that reaches it.
        const std::string& output = child->Output();
        EXPECT_TRUE(output.starts_with("vexlan-editor: " + dir + ": ")) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << "no terminal sequence";
        EXPECT_TRUE(testing::SameModes(child->Modes(), child->ModesAtStart()));
    }
}

TEST_F(ProgramDirectory, TheSavedGamesAndSettingsOfDirAreUsed) {
    vexlan::test::SampleGame().WriteTo(game_ / "SAVE2.GAM");
    // A stored scheme whose desktop fill is the dark shade (wallpaper 2).
    std::string settings;
    for (int value : {15, 7, 0, -1, 0, 0, 7, 178, 8, 7, 0, 0, 7, 7, 0, -1, 0, 15, 2})
        settings += (value < 0 ? "" : " ") + std::to_string(value) + " \r\n";
    vexlan::support::WriteFile(game_ / "VXLN2.INI", settings);
    auto child = Start({"--", game_.Path().string()});
    ASSERT_TRUE(child->WaitForText("Vexlan Editor")) << child->Screen().Text();
    ASSERT_TRUE(child->WaitForQuiet());
    EXPECT_EQ(child->Screen().At(0, 0).glyph, U'\u2593') << "VXLN2.INI of DIR applied";
    child->Send(
        "\x1b"
        "f2");  // File, Save 2: enabled only if the slot test found DIR's file
    EXPECT_TRUE(child->WaitForText("Ardan")) << child->Screen().Text();
    child->Send(
        "\x1b"
        "fx");
    ASSERT_TRUE(child->WaitForExit());
    EXPECT_TRUE(WIFEXITED(child->ExitStatus()) && WEXITSTATUS(child->ExitStatus()) == 0);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere_.Path())) << "nothing made where it started";
}

}  // namespace
}  // namespace tk::terminal

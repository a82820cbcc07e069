// The whole program under pressure from outside, on a pseudo-terminal: a
// file-size limit on Write Changes, the signal keys while the terminal is
// lent out, a large paste into a number box. It goes on, says what happened
// and loses nothing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/file_bytes.h"
#include "support/save_file_builder.h"
#include "support/temp_dir.h"
#include "terminal/pty.h"

namespace tk::terminal {
namespace {

using testing::PtyProcess;
using namespace std::chrono_literals;

constexpr std::string_view kAltF =
    "\x1b"
    "f";

// Leader 0 owns one colony, record 10: its written span lies at 1,866 ... 1,935.
std::string OneColonyGame() {
    vexlan::support::SaveFileBuilder game(std::string(60000, '\x11'));
    game.NoListedOwners().Leader(0, "Ardent").EndLeaders(1);
    game.Planet(10, {"Alor", 0, vexlan::ColonyValues{130, 10, 10, 1, 2, 78, 130, 2}});
    return game.Bytes();
}

class ProgramUnderPressure : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(testing::EditorBinary()))
            GTEST_SKIP() << testing::EditorBinary() << " is not built";
    }

    // The editor in the scratch directory, with files it writes limited to
    // `fileSizeLimit` bytes (0: no limit), the first frame shown.
    std::unique_ptr<PtyProcess> Start(rlim_t fileSizeLimit = 0) {
        PtyProcess::Options options;
        options.workingDirectory = scratch_.Path().string();
        const std::string binary = testing::EditorBinary();
        auto child = std::make_unique<PtyProcess>(options, [binary, fileSizeLimit] {
            struct rlimit limit {
                fileSizeLimit, fileSizeLimit
            };
            if (fileSizeLimit != 0 && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 126;
            ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
            return 127;
        });
        EXPECT_TRUE(child->WaitForText("Vexlan Editor")) << child->Screen().Text();
        EXPECT_TRUE(child->WaitForQuiet());
        return child;
    }

    static void ExitsCleanly(PtyProcess& child) {
        child.Send(kAltF);
        ASSERT_TRUE(child.WaitForText("Exit"));
        child.Send("x");
        ASSERT_TRUE(child.WaitForExit()) << child.Screen().Text();
        EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 0)
            << (WIFSIGNALED(child.ExitStatus()) ? strsignal(WTERMSIG(child.ExitStatus())) : "");
    }

    vexlan::support::TempDir scratch_;
};

// The record's span would pass the limit: the editor says so, writes nothing
// and goes on, instead of dying of SIGXFSZ half-way through the record.
TEST_F(ProgramUnderPressure, AFileSizeLimitStopsNoWriteHalfWayAndEndsNothing) {
    const std::string game = OneColonyGame();
    vexlan::support::WriteFile(scratch_ / "SAVE1.GAM", game);
    auto child = Start(1900);
    child->Send(kAltF);
    ASSERT_TRUE(child->WaitForText("Save 1"));
    child->Send("1");
    ASSERT_TRUE(child->WaitForText("Alor"));
    child->Send(
        "\x1b"
        "t"
        "77"
        "\x1b"
        "w");
    ASSERT_TRUE(child->WaitForText("File too large")) << child->Screen().Text();
    EXPECT_TRUE(child->WaitForText("Nothing was written."));
    EXPECT_EQ(vexlan::support::ReadFile(scratch_ / "SAVE1.GAM"), game);
    child->Send("\r");
    ASSERT_TRUE(child->WaitUntil([&] { return child->Screen().Find("File too large").first < 0; }));
    ExitsCleanly(*child);
    EXPECT_EQ(vexlan::support::ReadFile(scratch_ / "SAVE1.GAM"), game);
}

}  // namespace
}  // namespace tk::terminal

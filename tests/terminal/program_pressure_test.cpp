// The whole program under pressure from outside, on a pseudo-terminal: a
// file-size limit on Write Changes, the signal keys while the terminal is
// lent out, a large paste into a number box, a paste that never ends. It
// goes on, says what happened and loses nothing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    // Slot 1 chosen from the File menu, its one colony shown.
    static void OpenSlotOne(PtyProcess& child) {
        child.Send(kAltF);
        ASSERT_TRUE(child.WaitForText("Save 1"));
        child.Send("1");
        ASSERT_TRUE(child.WaitForText("Alor")) << child.Screen().Text();
    }

    static void ExitsCleanly(PtyProcess& child) {
        child.Send(kAltF);
        ASSERT_TRUE(child.WaitForText("Exit"));
        child.Send("x");
        ASSERT_TRUE(child.WaitForExit()) << child.Screen().Text();
        EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 0)
            << (WIFSIGNALED(child.ExitStatus()) ? strsignal(WTERMSIG(child.ExitStatus())) : "");
    }

    // Ctrl+Z with the signal keys typed until the editor is stopped and again
    // until it is back, then Exit with them typed until it has ended.
    void RunWithSignalKeysAroundStopAndExit() {
        PtyProcess::Options options;
        options.workingDirectory = scratch_.Path().string();
        options.jobControl = true;  // so that Ctrl+Z really stops the editor
        PtyProcess child(options, std::vector<std::string>{testing::EditorBinary()});
        ASSERT_TRUE(child.WaitForText("Vexlan Editor"));
        OpenSlotOne(child);
        if (HasFatalFailure()) return;
        child.Send(
            "\x1b"
            "o"
            "4321");  // colonists, not yet written
        ASSERT_TRUE(child.WaitForText("4321")) << child.Screen().Text();
        // Keys typed until `done`, as fast as the terminal takes them.
        const auto typeUntil = [&](const std::function<bool()>& done) {
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            int sent = 0;
            while (!done() && std::chrono::steady_clock::now() < deadline) {
                child.Send(++sent % 2 == 0 ? "\x1c" : "\x03");
                child.Drain(1ms);
            }
            return done();
        };

        child.Send("\x1a");
        const auto stopped = [&] {
            for (const std::string& report : child.Reports())
                if (report.starts_with("stopped")) return true;
            return false;
        };
        ASSERT_TRUE(typeUntil(stopped)) << child.Screen().Text();
        child.Signal(SIGUSR1);  // the job-control parent continues the editor
        const std::size_t continuedAt = child.Output().size();
        ASSERT_TRUE(typeUntil([&] {
            return child.Output().find("\x1b[?1049h", continuedAt) != std::string::npos;
        })) << "back in the editor's screen";
        ASSERT_TRUE(child.WaitForText("4321")) << "the edit still shown";
        ASSERT_TRUE(child.WaitForQuiet());

        child.Send(kAltF);
        ASSERT_TRUE(child.WaitForText("Exit"));
        child.Send("x");
        bool exited = false;
        typeUntil([&] { return exited = child.WaitForExit(0ms); });
        ASSERT_TRUE(exited || child.WaitForExit());
        const int status = child.ExitStatus();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                  : std::string(strsignal(WTERMSIG(status))));
    }

    vexlan::support::TempDir scratch_;
};

// The record's span would pass the limit: the editor says so, writes nothing
// and goes on, instead of dying of SIGXFSZ half-way through the record.
TEST_F(ProgramUnderPressure, AFileSizeLimitStopsNoWriteHalfWayAndEndsNothing) {
    const std::string game = OneColonyGame();
    vexlan::support::WriteFile(scratch_ / "SAVE1.GAM", game);
    auto child = Start(1900);
    OpenSlotOne(*child);
    if (HasFatalFailure()) return;
    child->Send(
        "\x1b"
        "o"
        "77"
        "\x1b"
        "w");  // colonists
    ASSERT_TRUE(child->WaitForText("File too large")) << child->Screen().Text();
    EXPECT_TRUE(child->WaitForText("Nothing was written."));
    EXPECT_EQ(vexlan::support::ReadFile(scratch_ / "SAVE1.GAM"), game);
    child->Send("\r");
    ASSERT_TRUE(child->WaitUntil([&] { return child->Screen().Find("File too large").first < 0; }));
    ExitsCleanly(*child);
    EXPECT_EQ(vexlan::support::ReadFile(scratch_ / "SAVE1.GAM"), game);
}

// The key filter beeps for every letter a number box rejects; thousands of
// them pasted at once ring the bell once, and the box keeps its value. (Each
// key is handled on its own, which under the sanitizers takes a while: the
// paste is only as long as a test can wait for.)
TEST_F(ProgramUnderPressure, ALargePasteIntoANumberBoxBeepsOnce) {
    vexlan::support::WriteFile(scratch_ / "SAVE1.GAM", OneColonyGame());
    auto child = Start();
    OpenSlotOne(*child);
    if (HasFatalFailure()) return;
    child->Send(
        "\x1b"
        "o");  // colonists
    ASSERT_TRUE(child->WaitForQuiet());
    child->Send("\x1b[200~" + std::string(8192, 'x') +
                "\x1b[201~"
                "5");
    ASSERT_TRUE(child->WaitUntil([&] { return child->Screen().Find("[5 ").first >= 0; }, 60s))
        << "the digit typed after the paste arrives: " << child->Screen().Text();
    EXPECT_EQ(child->Screen().Bells(), 1);
    ExitsCleanly(*child);
}

// A paste whose end mark never comes (a terminal cut off mid-paste) ends
// after a second of silence: Alt+F opens the menu again, Exit ends.
TEST_F(ProgramUnderPressure, APasteWithoutItsEndMarkLetsTheKeysWorkAgain) {
    vexlan::support::WriteFile(scratch_ / "SAVE1.GAM", OneColonyGame());
    auto child = Start();
    child->Send("\x1b[200~ab");
    // Well past the second, however late the editor reads the paste.
    child->Drain(3s);
    ExitsCleanly(*child);
}

// Ctrl+\ and Ctrl+C typed without pause while the terminal is the user's:
// after Exit gave it back, and around a stop by Ctrl+Z (before the stop and
// after the continue, while cooked mode is on). The editor neither dumps
// core nor loses what it shows; Exit still ends with status 0.
TEST_F(ProgramUnderPressure, SignalKeysWhileTheTerminalIsLentOutEndNothing) {
    vexlan::support::WriteFile(scratch_ / "SAVE1.GAM", OneColonyGame());
    // The windows are a few milliseconds wide: three runs, so that one of
    // them meets a key there all but surely.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        RunWithSignalKeysAroundStopAndExit();
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace tk::terminal

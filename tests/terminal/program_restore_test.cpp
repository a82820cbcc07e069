// Whole-program runs of vexlan-editor on a pseudo-terminal: however the run
// ends, the terminal is given back as it was found; without a usable terminal
// the program says so in one line and touches nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "editor/save_builder.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "terminal/pty.h"

namespace tk::terminal {
namespace {

using testing::PtyProcess;
using vexlan::support::TempDir;
using namespace std::chrono_literals;

// Searched for as one piece, so the order of the sequences is checked too and nothing may come
// between them. The alternate screen is left last: the colour reset and the clearing before it
// then act on that screen and not on the user's own text.
constexpr std::string_view kRestore =
    "\x1b[?1039r\x1b[?1036r\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?2004l\x1b[0m\x1b[H\x1b[2J\x1b[?"
    "25h"
    "\x1b[?1049l";

// Each mode the program turns on, as its "on" and "off" sequences.
struct Mode {
    const char* name;
    std::string_view on;
    std::string_view off;
};
// For the cursor the senses are swapped: hiding it is the "on" state, so "on" ends in l and "off"
// in h. The two Meta modes end in r, which asks xterm for the value saved earlier instead of
// forcing them off.
constexpr Mode kModes[] = {
    {"SGR mouse reports", "\x1b[?1006h", "\x1b[?1006l"},
    {"drag reports", "\x1b[?1002h", "\x1b[?1002l"},
    {"click reports", "\x1b[?1000h", "\x1b[?1000l"},
    {"bracketed paste", "\x1b[?2004h", "\x1b[?2004l"},
    {"hidden cursor", "\x1b[?25l", "\x1b[?25h"},
    {"alternate screen", "\x1b[?1049h", "\x1b[?1049l"},
    {"meta sends escape", "\x1b[?1036h", "\x1b[?1036r"},
    {"alt sends escape", "\x1b[?1039h", "\x1b[?1039r"},
};

// Each test gets a new fixture and so a new scratch directory, in which its runs look for saved
// games. Cases looped over inside one test share that directory.
class ProgramRestore : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(testing::EditorBinary())) GTEST_SKIP() << "no editor built";
    }

    // Builds new options on each call, so a case can change its own, as the one setting env does,
    // without touching the next.
    PtyProcess::Options InScratch() const {
        PtyProcess::Options options;
        options.workingDirectory = scratch_.Path().string();
        return options;
    }

    TempDir scratch_;
};

// The program running with a saved game open, the terminal fully taken.
std::unique_ptr<PtyProcess> StartWithGameOpen(const PtyProcess::Options& options) {
    // Written before the start, under the name that the key "1" below picks from the File menu.
    vexlan::test::SampleGame().WriteTo(std::filesystem::path(options.workingDirectory) /
                                       "SAVE1.GAM");
    auto child =
        std::make_unique<PtyProcess>(options, std::vector<std::string>{testing::EditorBinary()});
    // The checks here are EXPECT, since ASSERT cannot be used in a function that returns a value.
    // A failed start is recorded and the child is still returned.
    EXPECT_TRUE(child->WaitForText("Vexlan Editor")) << child->Screen().Text();
    EXPECT_TRUE(child->WaitForQuiet());
    // Escape followed by a letter is how a terminal sends Alt with that letter; this is Alt+F.
    child->Send("\033f");
    EXPECT_TRUE(child->WaitForText("Save 1"));
    child->Send("1");
    EXPECT_TRUE(child->WaitForText("Ardan")) << child->Screen().Text();
    EXPECT_TRUE(child->WaitForQuiet());
    return child;
}

// Call it once the child has ended, when its output is complete, and look at the screen no more
// afterwards: the last step feeds text into the emulator. A failed ASSERT leaves only this
// function, not the test that called it.
void ExpectGivenBack(PtyProcess& child) {
    EXPECT_TRUE(testing::SameModes(child.Modes(), child.ModesAtStart())) << "termios as before";
    EXPECT_FALSE(child.Screen().AltScreen());
    EXPECT_TRUE(child.Screen().CursorVisible());
    EXPECT_EQ(child.Screen().MouseMode(), 0);
    const std::string& out = child.Output();
    // The last restore counts, as a run may give the terminal back more than once.
    std::size_t restore = out.rfind(kRestore);
    ASSERT_NE(restore, std::string::npos) << "the restore sequences, in order";
    for (const Mode& mode : kModes) {
        // A mode this run never turned on gives npos and passes. Otherwise its last "on" has to
        // stand before the last restore: with the restore at 1200, an "on" at 900 passes and one
        // at 1250 fails.
        std::size_t on = out.rfind(mode.on);
        EXPECT_TRUE(on == std::string::npos || on < restore) << mode.name << " on again at the end";
    }
    // Whatever is printed next shows in the terminal's own colours.
    child.Screen().Feed("\r\nZ");
    // The carriage return and newline put the Z in column 0 of the cursor's row, so that is the
    // cell to read back.
    testing::Emulator::Shown next = child.Screen().At(0, child.Screen().CursorRow());
    EXPECT_EQ(next.glyph, U'Z');
    EXPECT_EQ(next.fore, -1);
    EXPECT_EQ(next.back, -1);
    EXPECT_FALSE(next.bold || next.blink);
}

TEST_F(ProgramRestore, EveryEndingGivesTheTerminalBack) {
    struct Case {
        const char* name;
        int signal;  // 0: Exit from the File menu
    };
    const Case cases[] = {
        {"Exit", 0},
        {"SIGTERM", SIGTERM},
        {"SIGHUP", SIGHUP},
        {"SIGSEGV", SIGSEGV},
        {"SIGABRT", SIGABRT},
        // Other signals whose default action ends the program.
        {"SIGUSR1", SIGUSR1},
        {"SIGALRM", SIGALRM},
        {"SIGXCPU", SIGXCPU},
        {"SIGTRAP", SIGTRAP},
        {"SIGSYS", SIGSYS},
    };
    // One run for each ending. A failed ASSERT in the loop ends the whole test, and the cases
    // after it do not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto child = StartWithGameOpen(InScratch());
        // Every check below could fail: the terminal is really taken now.
        ASSERT_FALSE(testing::SameModes(child->Modes(), child->ModesAtStart()));
        ASSERT_TRUE(child->Screen().AltScreen());
        ASSERT_FALSE(child->Screen().CursorVisible());
        ASSERT_NE(child->Screen().MouseMode(), 0);

        if (c.signal == 0) {
            child->Send("\033f");
            // The menu must be open before "x" is sent, as only there does the letter choose Exit.
            ASSERT_TRUE(child->WaitForText("Exit"));
            child->Send("x");
        } else {
            child->Signal(c.signal);
        }
        ASSERT_TRUE(child->WaitForExit()) << child->Screen().Text();
        int status = child->ExitStatus();
        if (c.signal == 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        } else if (c.signal != SIGSEGV && c.signal != SIGABRT) {
            // The parent has to see the true cause of death, so giving the terminal back must not
            // turn the signal into a plain exit.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
                << "ends by the signal, as without a handler";
        } else {
            // The sanitizers may take a crash over and exit instead.
            EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        ExpectGivenBack(*child);
    }
}

// The signals a process catches, from /proc: its SigCgt mask.
std::set<int> CaughtSignals(pid_t pid) {
    // If the file cannot be opened, the loop never runs and the set comes back empty.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::set<int> caught;
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("SigCgt:")) continue;
        // The label is seven characters long; stoull skips the tab after it and reads the rest as
        // hexadecimal.
        unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        // Signal n has bit n - 1: SIGHUP, 1, is the lowest bit, and SIGTERM, 15, is 0x4000.
        for (int sig = 1; sig <= 64; ++sig)
            if (mask & (1ULL << (sig - 1))) caught.insert(sig);
    }
    return caught;
}

// Handlers only for the signals handled: those that end the program, which
// give the terminal back first, and those it acts on. Not the real-time
// signals or others nobody sends a terminal program; and SIGXFSZ is ignored,
// so a write past a file-size limit fails like any other.
TEST_F(ProgramRestore, HandlersOnlyForTheSignalsItHandles) {
    auto child = StartWithGameOpen(InScratch());
    std::set<int> expected = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGSEGV, SIGBUS,  SIGFPE,
                              SIGILL,  SIGABRT, SIGWINCH,  SIGCONT, SIGTSTP, SIGALRM, SIGUSR1,
                              SIGUSR2, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGTRAP, SIGSYS};
    // Comparing whole sets catches a handler too many as well as one missing.
    EXPECT_EQ(CaughtSignals(child->Pid()), expected);
    child->Send("\033f");
    ASSERT_TRUE(child->WaitForText("Exit"));
    child->Send("x");
    ASSERT_TRUE(child->WaitForExit());
}

TEST_F(ProgramRestore, ASignalIgnoredByWhoStartedItStaysIgnored) {
    // As under nohup: an ignored signal is ignored across exec, and must not end the run.
    for (int sig : {SIGHUP, SIGUSR1}) {
        SCOPED_TRACE(strsignal(sig));
        PtyProcess child(InScratch(), [sig] {
            (void)signal(sig, SIG_IGN);
            // Not const, because argv takes pointers to writable characters. The string has to
            // live until execv has read it.
            std::string binary = testing::EditorBinary();
            char* argv[] = {binary.data(), nullptr};
            execv(argv[0], argv);
            return 127;
        });
        ASSERT_TRUE(child.WaitForText("Vexlan Editor")) << child.Screen().Text();
        ASSERT_TRUE(testing::AnswerNoSavedGame(child)) << child.Screen().Text();
        child.Signal(sig);
        // Here the wait is meant to run out: the signal has had 300 ms to end the program and has
        // not.
        EXPECT_FALSE(child.WaitForExit(300ms)) << "still running";
        child.Send("\033f");
        ASSERT_TRUE(child.WaitForText("Exit"));
        child.Send("x");
        ASSERT_TRUE(child.WaitForExit());
        EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 0);
        ExpectGivenBack(child);
    }
}

TEST_F(ProgramRestore, WithoutAUsableTerminalOneLineAndExitStatusOne) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        bool outputToFile;
        bool inputFromNull;
    };
    const Case cases[] = {
        {"TERM unset", {{"LANG", "C.UTF-8"}}, false, false},
        {"TERM dumb", {{"TERM", "dumb"}, {"LANG", "C.UTF-8"}}, false, false},
        {"output not a terminal", {{"TERM", "xterm-256color"}}, true, false},
        {"input not a terminal", {{"TERM", "xterm-256color"}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string errors = (scratch_ / "stderr").string();
        std::string output = (scratch_ / "stdout").string();
        PtyProcess::Options options = InScratch();
        // Replaces the whole map instead of adding to it, so that no TERM set earlier remains in
        // the "TERM unset" case.
        options.env = c.env;
        bool toFile = c.outputToFile;
        bool fromNull = c.inputFromNull;
        PtyProcess child(options, [&errors, &output, toFile, fromNull] {
            auto redirect = [](const std::string& file, int flags, int fd) {
                int opened = open(file.c_str(), flags, 0600);
                return opened >= 0 && dup2(opened, fd) == fd && close(opened) == 0;
            };
            constexpr int kCreate = O_WRONLY | O_CREAT | O_TRUNC;
            // Each step that can fail has a value of its own, and none is the 1 expected from the
            // editor, so a broken setup cannot pass for a refusal.
            if (!redirect(errors, kCreate, STDERR_FILENO)) return 124;
            if (toFile && !redirect(output, kCreate, STDOUT_FILENO)) return 125;
            if (fromNull && !redirect("/dev/null", O_RDONLY, STDIN_FILENO)) return 126;
            std::string binary = testing::EditorBinary();
            char* argv[] = {binary.data(), nullptr};
            execv(argv[0], argv);
            return 127;
        });
        ASSERT_TRUE(child.WaitForExit());
        // The message shows the raw wait status, in which Linux keeps the exit code in the high
        // byte: exit 1 prints as 256, exit 127 as 32512.
        EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 1)
            << "status " << child.ExitStatus();
        EXPECT_EQ(child.Output(), "") << "nothing reached the terminal";
        if (toFile) {
            EXPECT_EQ(vexlan::support::ReadFile(output), "")
                << "nothing written to standard output";
        }
        std::string message = vexlan::support::ReadFile(errors);
        EXPECT_TRUE(message.starts_with("vexlan-editor: ")) << message;
        // The prefix with its newline is 16 characters, so at least one more is needed.
        EXPECT_GT(message.size(), std::strlen("vexlan-editor: \n")) << "a reason is given";
        // The first newline has to be the last character. An empty message would pass here, since
        // both sides become npos; the two checks above catch it.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
        EXPECT_TRUE(testing::SameModes(child.Modes(), child.ModesAtStart()));
        // Removed so that the next case cannot read this one's text. Where no output file was
        // made, remove just returns false.
        std::filesystem::remove(errors);
        std::filesystem::remove(output);
    }
}

}  // namespace
}  // namespace tk::terminal

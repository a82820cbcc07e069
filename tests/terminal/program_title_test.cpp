// Whole-program runs of vexlan-editor on a pseudo-terminal: the terminal's
// window title names the program and the open saved game, and the user's own
// title comes back whenever the terminal is given back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor/save_builder.h"
#include "support/temp_dir.h"
#include "terminal/describe.h"
#include "terminal/pty.h"

namespace tk::terminal {
namespace {

using testing::Count;
using testing::PtyProcess;
using vexlan::support::TempDir;

// In xterm's window operations, 22;0 pushes the icon and window titles on a stack the terminal
// keeps, and 23;0 pops them.
constexpr std::string_view kSaveUsersTitle = "\x1b[22;0t";
constexpr std::string_view kPutUsersTitleBack = "\x1b[23;0t";
// Only the opening of the sequence, so a search for it finds a title whatever its text, an empty
// one included.
constexpr std::string_view kAnyTitle = "\x1b]2;";

// The terminator is part of the result, so a search matches whole titles only: Title("Vexlan
// Editor") is not found in "Vexlan Editor - SAVE1.GAM", where a blank follows instead of the Esc.
std::string Title(std::string_view text) {
    return std::string(kAnyTitle) + std::string(text) + "\x1b\\";
}

// Every save of the user's title is matched by its putting back, after the last title of ours.
void ExpectUsersTitleBack(const std::string& out) {
    EXPECT_EQ(Count(out, kSaveUsersTitle), Count(out, kPutUsersTitleBack));
    // Equal counts also hold at zero each, and a missing sequence gives npos, the largest value,
    // which would pass the comparison below. So at least one putting back is required first.
    ASSERT_NE(out.rfind(kPutUsersTitleBack), std::string::npos);
    EXPECT_GT(out.rfind(kPutUsersTitleBack), out.rfind(kAnyTitle)) << "ours outlived the run";
}

// The editor under the job-control parent `parent`.
pid_t JobOf(pid_t parent) {
    // Linux lists the children of a thread here, and the main thread's id is the process id, hence
    // the same number twice. The first child listed is taken as the editor.
    std::string task = "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent);
    pid_t job = 0;
    std::ifstream(task + "/children") >> job;
    return job;
}

// Googletest builds a new fixture for each test, so tests share no directory; the runs inside one
// test's loop do share it, and its SAVE1.GAM.
class ProgramTitle : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(testing::EditorBinary())) GTEST_SKIP() << "no editor built";
        vexlan::test::SampleGame().WriteTo(scratch_ / "SAVE1.GAM");
    }

    // TERM is the one setting that varies between callers: the last test relies on it to turn
    // titles off.
    PtyProcess::Options On(const char* term) const {
        PtyProcess::Options options;
        options.workingDirectory = scratch_.Path().string();
        options.env["TERM"] = term;
        return options;
    }

    static std::unique_ptr<PtyProcess> Start(const PtyProcess::Options& options) {
        auto child = std::make_unique<PtyProcess>(
            options, std::vector<std::string>{testing::EditorBinary()});
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_TRUE(child->WaitForText("Vexlan Editor")) << child->Screen().Text();
        EXPECT_TRUE(child->WaitForQuiet());
        return child;
    }

    static void OpenSlotOne(PtyProcess& child) {
        // Alt+F, sent as Esc and the letter. The octal escape ends after three digits, while
        // "\x1bf" would take the f as another hex digit.
        child.Send("\033f");
        ASSERT_TRUE(child.WaitForText("Save 1"));
        child.Send("1");
        ASSERT_TRUE(child.WaitForText("Ardan")) << child.Screen().Text();
        ASSERT_TRUE(child.WaitForQuiet());
    }

    TempDir scratch_;
};

TEST_F(ProgramTitle, NamesTheOpenSavedGameAndPutsTheUsersBackHoweverTheRunEnds) {
    struct Case {
        const char* name;
        int signal;  // 0: Exit from the File menu
    };
    const Case cases[] = {
        {"Exit", 0},        {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},
        {"SIGINT", SIGINT}, {"SIGSEGV", SIGSEGV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto child = Start(On("xterm-256color"));
        // The searches further down need output that arrives after this line, so they go through
        // this reference rather than a copy taken now.
        const std::string& out = child->Output();
        std::size_t saved = out.find(kSaveUsersTitle);
        ASSERT_NE(saved, std::string::npos) << "the user's title saved at the start";
        std::size_t plain = out.find(Title("Vexlan Editor"));
        ASSERT_NE(plain, std::string::npos);
        EXPECT_LT(saved, plain);
        // The first title of any kind sits where the plain one does, so nothing else was set
        // before it.
        EXPECT_EQ(out.find(kAnyTitle), plain) << "no other title before";

        OpenSlotOne(*child);
        EXPECT_NE(out.find(Title("Vexlan Editor - SAVE1.GAM"), plain), std::string::npos);
        EXPECT_EQ(child->Screen().Row(child->Screen().Rows() - 1).find("SAVE1.GAM"),
                  std::string::npos);
        // With the single save counted after the exit, and as many put back, this places the one
        // putting back after the request to end.
        EXPECT_EQ(Count(out, kPutUsersTitleBack), 0u) << "not given back while running";

        if (c.signal == 0) {
            child->Send("\033f");
            ASSERT_TRUE(child->WaitForText("Exit"));
            child->Send("x");
        } else {
            child->Signal(c.signal);
        }
        ASSERT_TRUE(child->WaitForExit());
        ExpectUsersTitleBack(out);
        EXPECT_EQ(Count(out, kSaveUsersTitle), 1u);
    }
}

TEST_F(ProgramTitle, TheUsersTitleShowsWhileTheShellRunsAndOursComesBack) {
    const std::string program = (scratch_ / "interpreter").string();
    // The stream is a temporary, closed at the end of this statement, as Linux refuses to execute
    // a file still open for writing. The script's read holds the shell open until the Enter sent
    // below, so the title is checked while it runs.
    std::ofstream(program) << "#!/bin/sh\necho INSIDE THE SHELL\nread line\n";
    chmod(program.c_str(), 0755);
    PtyProcess::Options options = On("xterm");
    options.env["COMSPEC"] = program;
    auto child = Start(options);
    OpenSlotOne(*child);
    const std::string& out = child->Output();
    std::size_t before = out.size();
    child->Send("\033f");
    ASSERT_TRUE(child->WaitForText("Shell to Dos"));
    child->Send("d");
    ASSERT_TRUE(child->WaitForText("INSIDE THE SHELL")) << child->Screen().Text();
    std::size_t back = out.find(kPutUsersTitleBack, before);
    ASSERT_NE(back, std::string::npos) << "the user's title while the shell runs";
    EXPECT_EQ(out.find(kAnyTitle, back), std::string::npos);

    child->Send("\r");
    std::string ours = Title("Vexlan Editor - SAVE1.GAM");
    // Opening the slot already sent this same title, so the search starts from the new save, which
    // itself must follow the putting back.
    ASSERT_TRUE(child->WaitUntil([&] {
        std::size_t saved = out.find(kSaveUsersTitle, back);
        return saved != std::string::npos && out.find(ours, saved) != std::string::npos;
    })) << "saved again, then ours again";
    child->Send("\033f");
    ASSERT_TRUE(child->WaitForText("Exit"));
    child->Send("x");
    ASSERT_TRUE(child->WaitForExit());
    ExpectUsersTitleBack(out);
}

TEST_F(ProgramTitle, ASuspendGivesTheUsersTitleBackAndTheReturnSetsOursAgain) {
    struct Case {
        const char* name;
        bool asked;  // Ctrl+Z; else SIGSTOP, which nothing can catch
        const char* stopped;
    };
    for (auto [name, asked, stopped] :
         {Case{"ctrl z", true, "stopped, modes restored"},
          Case{"stopped without asking", false, "stopped, modes not restored"}}) {
        SCOPED_TRACE(name);
        PtyProcess::Options options = On("xterm");
        // With job control, Pid() is the parent that watches the editor, not the editor, which is
        // why SIGSTOP goes to JobOf's answer.
        options.jobControl = true;
        auto child = Start(options);
        OpenSlotOne(*child);
        const std::string& out = child->Output();
        std::size_t before = out.size();
        if (asked)
            child->Send("\x1a");
        else
            kill(JobOf(child->Pid()), SIGSTOP);
        ASSERT_TRUE(child->WaitForReport(stopped));
        child->Signal(SIGUSR1);  // the job-control parent continues the job
        std::string ours = Title("Vexlan Editor - SAVE1.GAM");
        // Searched from the offset taken before the stop; the title sent when the slot opened
        // would match otherwise.
        ASSERT_TRUE(child->WaitUntil([&] { return out.find(ours, before) != std::string::npos; }))
            << "ours again on the return";
        // Saved again only where it was put back: a title stack never grows with our own.
        EXPECT_EQ(Count(out, kSaveUsersTitle), Count(out, kPutUsersTitleBack) + 1);
        // After Ctrl+Z there are two saves and one putting back; after SIGSTOP, one and none.
        // Either way one save is still open, as the editor is running.
        EXPECT_EQ(Count(out.substr(before), kPutUsersTitleBack), asked ? 1u : 0u);
        child->Send("\033f");
        ASSERT_TRUE(child->WaitForText("Exit"));
        child->Send("x");
        ASSERT_TRUE(child->WaitForExit());
        ExpectUsersTitleBack(out);
    }
}

// There the status line names the open saved game instead; where the title
// does, the line stays the desktop's.
TEST_F(ProgramTitle, NoneOnTheConsoleOrOnTerminalsThatTakeNoTitle) {
    for (const char* term : {"linux", "vt220", "vt100", "xterm-mono"}) {
        SCOPED_TRACE(term);
        auto child = Start(On(term));
        OpenSlotOne(*child);
        const int last = child->Screen().Rows() - 1;
        // Position 0 means the row begins with this text, its leading blank included.
        EXPECT_EQ(child->Screen().Row(last).find(" SAVE1.GAM - Ardan - Alpha"), 0u)
            << child->Screen().Text();
        child->Send("\033f");
        ASSERT_TRUE(child->WaitForText("Exit"));
        child->Send("x");
        ASSERT_TRUE(child->WaitForExit());
        const std::string& out = child->Output();
        // Checked after the exit, so the start, the opening of the slot and the way out are all
        // covered.
        EXPECT_EQ(out.find(kAnyTitle), std::string::npos);
        EXPECT_EQ(out.find(kSaveUsersTitle), std::string::npos);
        EXPECT_EQ(out.find(kPutUsersTitleBack), std::string::npos);
    }
}

}  // namespace
}  // namespace tk::terminal

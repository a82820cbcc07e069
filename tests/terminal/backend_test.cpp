// The terminal backend on a real pseudo-terminal: a small driver in a child
// process opens it, shows a frame and reports every event it receives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "terminal/describe.h"
#include "terminal/pty.h"
#include "toolkit/terminal/late_pointer.h"
#include "toolkit/terminal/terminal.h"

namespace tk::terminal {
namespace {

using testing::Count;
using testing::KeyLine;
using testing::MouseLine;
using testing::PtyProcess;
using namespace std::chrono_literals;

// The bytes a test looks for once the terminal has been given back: two keyboard modes restored,
// mouse reporting and bracketed paste off, colours reset, screen cleared, cursor shown, and the
// alternate screen left last. The tests search for it as one unbroken string, so finding it proves
// the order as well as the content.
constexpr std::string_view kRestore =
    "\x1b[?1039r\x1b[?1036r\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?2004l\x1b[0m\x1b[H\x1b[2J\x1b[?"
    "25h"
    "\x1b[?1049l";

// The frame the tests recognise the driver by. The title in the first row tells that drawing
// began. The corner in the last cell, which the emulated screen shows as U+2518, tells that it
// reached the end: with 25 rows in an 80 x 25 terminal it stands at column 79, row 24.
ScreenBuffer DriverFrame(int rows) {
    ScreenBuffer frame(rows);
    frame.Fill(Cell{0xB0, MakeAttr(kWhite, kBlue)});
    std::string_view title = "DRIVER";
    for (std::size_t i = 0; i < title.size(); ++i)
        frame.At(static_cast<int>(i), 0) = Cell{static_cast<std::uint8_t>(title[i]), 0x1E};
    frame.At(79, rows - 1) = Cell{0xD9, 0x1E};  // a corner in the last cell
    // One window as large as the grid: it fits only where the grid does.
    frame.activeArea = frame.wantedArea = Rect{0, 0, kScreenColumns, rows};
    return frame;
}

// Keys ask the driver to do things; everything else is reported.
void Throw() {
    throw std::runtime_error("nobody catches this");
}
// Being volatile, the pointer must be read at run time, so the compiler cannot assume that the
// call below ends in a throw and arrange the code around that.
void (*volatile g_thrower)() = Throw;
// An exception that tries to leave a noexcept function calls std::terminate, whatever handlers the
// callers have. With the default terminate handler that ends in abort, which is why the test of
// this command expects SIGABRT.
void ThrowPastNoexcept() noexcept {
    g_thrower();
}

// Its address is what counts: the driver's 'r' command installs it for SIGTERM and afterwards
// compares the handler in force with it. It has nothing to do when called.
void OthersHandler(int) {}

// A frame with every cell changed from the driver's first one.
ScreenBuffer DashFrame(int rows) {
    // The glyph and the colour both differ from those of DriverFrame, so on the screen a cell that
    // was not sent again can be told from one that was.
    ScreenBuffer frame(rows);
    frame.Fill(Cell{'-', MakeAttr(kYellow, kBlue)});
    frame.activeArea = frame.wantedArea = Rect{0, 0, kScreenColumns, rows};
    return frame;
}

// Frame `k` of a run in which every cell changes from one to the next, with
// letters that no run of one glyph shortens; only its last cell, where the
// writer ends it, holds '#' (k even) or '%' (k odd).
ScreenBuffer LetterFrame(int rows, int k) {
    ScreenBuffer frame(rows);
    // The letter moves on by one with the column, the row and k, so neighbours in a row differ and
    // so does the same cell in the next frame. Cell (0, 0) is 'a' in frame 0, 'b' in frame 1 and
    // 'a' again in frame 26.
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < kScreenColumns; ++col)
            frame.At(col, row) = Cell{static_cast<std::uint8_t>('a' + (col + row + k) % 26),
                                      MakeAttr(kWhite, kBlue)};
    // The two marks occur nowhere else in the frame. A byte '#' or '%' just before some other
    // sequence in the output therefore means that a frame had been written to its end.
    frame.At(kScreenColumns - 1, rows - 1).ch = k % 2 == 0 ? '#' : '%';
    // A cursor sequence after the last cell would part the mark from whatever follows the frame,
    // and the test looks at exactly the byte before the pointer sequence.
    frame.cursorCol = -1;  // no cursor placed after the last cell
    frame.activeArea = frame.wantedArea = Rect{0, 0, kScreenColumns, rows};
    return frame;
}

// The number also fixes what the screen shows at the end: the last frame is k = 59, and 59 % 26 =
// 7, so its first row begins with 'h', 'i', 'j'. A test expects those letters, so change both
// together.
constexpr int kLetterFrames = 60;

// Fills the terminal's output buffer, as a reader that stopped reading leaves it.
void FillOutput() {
    // Without O_NONBLOCK the write that finds the buffer full would block for good, as nobody is
    // reading. The other status flags are kept, and the new one is not taken off again here.
    fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    const std::string filler(512, '\0');  // NUL: the terminal shows nothing for it
    // The kernel moves bytes on towards the reader for a while: full means full for a time.
    for (int refused = 0; refused < 5;) {
        // A write that gets even a part of the filler out counts as progress and starts the count
        // of refusals over. The loop therefore ends after five refusals in a row, with a pause of
        // 20 ms after each, so about 100 ms in which nothing moved.
        if (write(STDOUT_FILENO, filler.data(), filler.size()) > 0) {
            refused = 0;
        } else {
            ++refused;
            std::this_thread::sleep_for(20ms);
        }
    }
}

int Driver() {
    std::string whyNot;
    std::unique_ptr<Backend> backend = Open(whyNot, "VEXLAN_ESC_DELAY");
    if (!backend) {
        PtyProcess::Report("refused: " + whyNot);
        return 3;
    }
    PtyProcess::Report("rows " + std::to_string(backend->Rows()));
    PtyProcess::Report("pid " + std::to_string(getpid()));
    backend->Present(DriverFrame(backend->Rows()));
    PtyProcess::Report("shown");  // the whole first frame is written
    for (;;) {
        InputEvent event = backend->WaitEvent();
        int ch = event.type == InputEvent::kKey ? event.key.ch : 0;
        if (ch == 'q') {
            backend.reset();
            PtyProcess::Report("bye");
            return 0;
        } else if (ch == 'i') {
            const char* program = std::getenv("DRIVER_PROGRAM");
            platform::Error error = backend->RunInteractive(program != nullptr ? program : "");
            PtyProcess::Report("ran, error " + std::to_string(error.SystemCode()));
        } else if (ch == 'n') {
            PtyProcess::Report(backend->InputPending() ? "input waits" : "no input waits");
        } else if (ch == 'b') {
            backend->Beep();
            PtyProcess::Report("beeped");
        } else if (ch == 'p') {
            // Work far quicker than the busy pointer's delay, as most is; timed
            // here, since a machine loaded enough might still stretch it.
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 3; ++i) {
                backend->SetPointerShape(4);
                backend->SetPointerShape(0);
            }
            bool quick = std::chrono::steady_clock::now() - start < late_pointer::kDelay;
            PtyProcess::Report(quick ? "work quick" : "work slow");
        } else if (ch == 'u') {
            backend->SetPointerShape(4);
            PtyProcess::Report("busy");
        } else if (ch == 'd') {
            backend->SetPointerShape(0);
            PtyProcess::Report("normal");
        } else if (ch == 'w') {
            // Work that keeps the program busy, as a slow read does.
            backend->SetPointerShape(4);
            std::this_thread::sleep_for(3 * late_pointer::kDelay);
            backend->SetPointerShape(0);
            PtyProcess::Report("worked");
        } else if (ch == 'm') {
            // Frames sent while busy, as a message box during the work is.
            backend->SetPointerShape(4);
            for (int k = 0; k < kLetterFrames; ++k)
                backend->Present(LetterFrame(backend->Rows(), k));
            backend->SetPointerShape(0);
            PtyProcess::Report("framed");
        } else if (ch == 'x') {
            ThrowPastNoexcept();
        } else if (ch == 'f') {
            FillOutput();
            backend->Present(DashFrame(backend->Rows()));  // stalls, then gives up
            PtyProcess::Report("stalled");
        } else if (ch == 'g') {
            ScreenBuffer frame = DashFrame(backend->Rows());
            frame.At(5, 5) = Cell{'+', MakeAttr(kYellow, kBlue)};
            backend->Present(frame);
            PtyProcess::Report("presented");
        } else if (ch == 'r') {
            // A handler someone installs after ours is theirs: removal leaves it.
            struct sigaction others {};
            others.sa_handler = OthersHandler;
            sigaction(SIGTERM, &others, nullptr);
            backend.reset();
            struct sigaction term {};
            struct sigaction hup {};
            sigaction(SIGTERM, nullptr, &term);
            sigaction(SIGHUP, nullptr, &hup);
            bool kept = term.sa_handler == OthersHandler;
            bool back = hup.sa_handler == SIG_DFL;
            PtyProcess::Report(std::string(kept ? "theirs kept" : "theirs lost") +
                               (back ? ", ours removed" : ", ours left"));
            return 0;
        } else {
            PtyProcess::Report(testing::Describe(event));
            if (event.type == InputEvent::kClosed) return 4;
        }
    }
}

PtyProcess::Options Terminal(int rows = 25, int columns = 80) {
    PtyProcess::Options options;
    options.rows = rows;
    options.columns = columns;
    // Driver passes this variable's name to Open. The value is short so that the tests, which wait
    // 150 ms after a lone Esc, are well past the delay. A test that replaces the whole
    // environment, as the one for refusals does, loses this setting.
    options.env["VEXLAN_ESC_DELAY"] = "30";
    return options;
}

// The driver's first frame, written whole: its report says so, and then the
// report is read before anything the test clears or counts.
bool WaitForFirstFrame(PtyProcess& child) {
    return child.WaitForReport("shown") && child.WaitForText("DRIVER");
}

// Call it once the child has exited. The search for the sequence is satisfied by its first
// occurrence, which after an interactive program or a stop may be an earlier handover. The modes
// and the state of the emulated screen are what prove the final one.
void ExpectRestored(PtyProcess& child) {
    EXPECT_TRUE(testing::SameModes(child.Modes(), child.ModesAtStart()));
    EXPECT_NE(child.Output().find(kRestore), std::string::npos) << "restore sequence sent";
    EXPECT_FALSE(child.Screen().AltScreen());
    EXPECT_TRUE(child.Screen().CursorVisible());
    EXPECT_EQ(child.Screen().MouseMode(), 0);
}

TEST(TerminalBackend, RefusesWithoutAUsableTerminal) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        bool stdinFromNull;
    };
    const Case cases[] = {
        {"TERM unset", {{"LANG", "C.UTF-8"}}, false},
        {"TERM dumb", {{"TERM", "dumb"}}, false},
        {"input not a terminal", {{"TERM", "xterm"}}, true},
    };
    for (const Case& c : cases) {
        PtyProcess::Options options = Terminal();
        // The whole environment is replaced, not added to, so that in the first case TERM is
        // really missing.
        options.env = c.env;
        bool fromNull = c.stdinFromNull;
        PtyProcess child(options, [fromNull] {
            // Runs in the child before the backend is opened, so the parent's own input stays as
            // it was. Output still goes to the pseudo-terminal, which leaves the input as the one
            // thing wrong.
            if (fromNull) dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
            return Driver();
        });
        ASSERT_TRUE(child.WaitForExit()) << c.name;
        EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 3)
            << c.name;
        ASSERT_EQ(child.Reports().size(), 1u) << c.name;
        EXPECT_TRUE(child.Reports()[0].starts_with("refused: ")) << c.name;
        // The prefix "refused: " takes 9 characters, so more than 12 means at least 4 characters
        // of reason.
        EXPECT_GT(child.Reports()[0].size(), 12u) << c.name << ": a reason is given";
        EXPECT_TRUE(testing::SameModes(child.Modes(), child.ModesAtStart())) << c.name;
        EXPECT_EQ(child.Output(), "") << c.name << ": nothing sent to the terminal";
    }
}

TEST(TerminalBackend, TakesTheTerminalAndGivesItBackAtTheEnd) {
    PtyProcess child(Terminal(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    struct termios raw = child.Modes();
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG)) << "raw, and Ctrl+C is a key";
    EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));
    EXPECT_TRUE(child.Screen().AltScreen());
    EXPECT_FALSE(child.Screen().CursorVisible());
    EXPECT_EQ(child.Screen().MouseMode(), 2) << "clicks and drags, not plain motion";
    EXPECT_NE(child.Output().find("\x1b[?2004h"), std::string::npos) << "bracketed paste";

    child.Send("q");
    ASSERT_TRUE(child.WaitForExit());
    EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 0);
    ExpectRestored(child);
    EXPECT_EQ(child.Output().rfind(kRestore), child.Output().size() - kRestore.size())
        << "nothing after the restore";
}

TEST(TerminalBackend, GridRowsAreChosenAtStartAndTheGridIsCentred) {
    struct Case {
        int rows;
        int columns;
        int gridRows;
    };
    for (auto [rows, columns, gridRows] : {Case{25, 80, 25},
                                           {30, 80, 25},
                                           {43, 80, 43},
                                           {49, 100, 43},
                                           {50, 80, 50},
                                           {61, 91, 50}}) {
        PtyProcess child(Terminal(rows, columns), Driver);
        ASSERT_TRUE(child.WaitForReport("rows " + std::to_string(gridRows))) << rows;
        // Spare room is halved and rounded down, which leaves the odd column or row on the right
        // or at the bottom. A terminal of 61 rows and 91 columns takes the 50-row grid with left =
        // 11 / 2 = 5 and top = 11 / 2 = 5. One of 49 rows gets the 43-row grid and top = 3.
        int left = (columns - 80) / 2;
        int top = (rows - gridRows) / 2;
        ASSERT_TRUE(child.WaitUntil([&] {
            return child.Screen().At(left + 79, top + gridRows - 1).glyph == U'\u2518';
        })) << rows
            << " rows: last cell\n"
            << child.Screen().Text();
        EXPECT_EQ(child.Screen().Row(top).substr(left, 6), "DRIVER") << rows;
        if (left > 0) {
            EXPECT_EQ(child.Screen().At(left - 1, top).back, -1) << "blank margin";
        }
    }
}

TEST(TerminalBackend, KeysMouseAndPasteArriveAsEvents) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"letter", "a", {KeyLine('A', 'a')}},
        {"ctrl c", "\x03", {KeyLine('C', 3, kCtrl)}},
        {"bare esc after its delay", "\x1b", {KeyLine(kKeyEscape)}},
        {"alt f",
         "\x1b"
         "f",
         {KeyLine('F', 0, kAlt)}},
        {"f10", "\x1b[21~", {KeyLine(kKeyF10)}},
        {"ctrl up", "\x1b[1;5A", {KeyLine(kKeyUp, 0, kCtrl)}},
        // The grid stands at column 10, row 2 of this 100 x 30 terminal.
        {"sgr click",
         "\x1b[<0;16;6M\x1b[<0;16;6m",
         {MouseLine(MouseEvent::kPress, 5, 3), MouseLine(MouseEvent::kRelease, 5, 3)}},
        {"click in the margin", "\x1b[<0;3;6M", {}},
        {"x10 click",
         std::string("\x1b[M ") + char(33 + 20) + char(33 + 12),
         {MouseLine(MouseEvent::kPress, 10, 10)}},
        {"paste", "\x1b[200~h\xc3\xa9\x1b[201~", {KeyLine('H', 'h'), KeyLine(231, 130)}},
        {"ctrl l repaints and is no key", "\x0c", {}},
    };
    PtyProcess child(Terminal(30, 100), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    for (const Case& c : cases) {
        child.ClearReports();
        child.Send(c.bytes);
        child.Drain(150ms);    // well past the Esc delay, so the marker is not taken as Alt
        child.Send("\x1b[Z");  // a marker: Shift+Tab
        ASSERT_TRUE(child.WaitForReport(KeyLine(kKeyTab, 0, kShift))) << c.name;
        std::vector<std::string> got(child.Reports().begin(), child.Reports().end() - 1);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(TerminalBackend, InputWaitsOnlyWhenWhatTheTerminalHoldsMakesAnEvent) {
    PtyProcess child(Terminal(), Driver);
    ASSERT_TRUE(child.WaitForReport("rows 25"));
    child.WaitForQuiet(100ms);
    struct Case {
        const char* name;
        std::string sent;  // after the asking key
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"nothing after it", "", {"no input waits"}},
        {"keys in the same write",
         "\x1b[Ba",
         {"input waits", KeyLine(kKeyDown), KeyLine('A', 'a')}},
        {"the first bytes of a key", "\x1b[", {"no input waits"}},
    };
    for (const Case& c : cases) {
        child.ClearReports();
        child.Send("n" + c.sent);
        ASSERT_TRUE(child.WaitForReport(c.reports.back())) << c.name;
        EXPECT_EQ(std::vector<std::string>(
                      child.Reports().begin(),
                      child.Reports().begin() + static_cast<std::ptrdiff_t>(c.reports.size())),
                  c.reports)
            << c.name;
        child.WaitForQuiet(100ms);  // a key's first bytes end as what they are
    }
    child.Send("q");
    EXPECT_TRUE(child.WaitForReport("bye"));
}

TEST(TerminalBackend, FramesAreSynchronizedOnlyAfterTheTerminalSaysItCan) {
    const struct {
        const char* answer;
        bool synchronized;
    } cases[] = {{"", false}, {"\x1b[?2026;0$y", false}, {"\x1b[?2026;2$y", true}};
    for (const auto& c : cases) {
        PtyProcess child(Terminal(), Driver);
        ASSERT_TRUE(child.WaitForReport("rows 25"));
        child.WaitForQuiet(100ms);
        EXPECT_NE(child.Output().find("\x1b[?2026$p"), std::string::npos) << "asked at start";
        EXPECT_EQ(child.Output().find("\x1b[?2026h"), std::string::npos) << "none before";
        std::size_t before = child.Output().size();
        child.Send(c.answer + std::string("m"));  // frames with changes
        ASSERT_TRUE(child.WaitForReport("framed")) << c.answer + 1;
        child.WaitForQuiet(100ms);
        std::string after = child.Output().substr(before);
        EXPECT_EQ(after.find("\x1b[?2026h") != std::string::npos, c.synchronized) << c.answer + 1;
        EXPECT_EQ(Count(after, "\x1b[?2026h"), Count(after, "\x1b[?2026l")) << c.answer + 1;
        child.Send("q");
        EXPECT_TRUE(child.WaitForReport("bye"));
    }
}

TEST(TerminalBackend, TooSmallTerminalShowsTheNoticeAndAResizeRedrawsAll) {
    PtyProcess child(Terminal(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    child.Resize(20, 60);
    ASSERT_TRUE(child.WaitForText("Please enlarge the terminal to 80 x 25"));
    ASSERT_TRUE(child.WaitForReport("resize"));
    EXPECT_EQ(child.Screen().Text().find("DRIVER"), std::string::npos);

    child.ClearReports();
    // A click or a key while the notice shows goes nowhere: nobody sees the windows.
    child.Send(
        "\x1b[<0;2;2Mx\x1b"
        "f");
    child.Resize(26, 82);
    ASSERT_TRUE(child.WaitForReport("resize"));
    ASSERT_TRUE(child.WaitForText("DRIVER"));
    EXPECT_EQ(child.Reports(), std::vector<std::string>{"resize"});
    EXPECT_EQ(child.Screen().Row(0).substr(1, 6), "DRIVER") << "centred in the new size";
    EXPECT_TRUE(child.WaitUntil([&] { return child.Screen().At(80, 24).glyph == U'\u2518'; }));
    EXPECT_EQ(child.Screen().Text().find("Please"), std::string::npos);
}

TEST(TerminalBackend, TooSmallAtStartShowsTheNoticeUntilLargeEnough) {
    PtyProcess child(Terminal(20, 60), Driver);
    ASSERT_TRUE(child.WaitForReport("rows 25"));
    ASSERT_TRUE(child.WaitForText("Please enlarge the terminal to 80 x 25 (it is 60 x 20)"));
    child.Resize(25, 80);
    ASSERT_TRUE(WaitForFirstFrame(child));
    EXPECT_TRUE(child.WaitUntil([&] { return child.Screen().At(79, 24).glyph == U'\u2518'; }));
}

TEST(TerminalBackend, SignalsAndCrashesRestoreTheTerminal) {
    const int signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                           SIGBUS,  SIGFPE, SIGILL, SIGABRT};
    for (int sig : signals) {
        PtyProcess child(Terminal(), Driver);
        ASSERT_TRUE(WaitForFirstFrame(child)) << strsignal(sig);
        child.Signal(sig);
        ASSERT_TRUE(child.WaitForExit()) << strsignal(sig);
        int status = child.ExitStatus();
        // The sanitizers may take a crash over and exit instead; either way the run ends.
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << strsignal(sig);
        if (sig == SIGTERM || sig == SIGHUP || sig == SIGINT || sig == SIGQUIT) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
                << strsignal(sig) << ": ends by the signal, as without the handler";
        }
        SCOPED_TRACE(strsignal(sig));
        ExpectRestored(child);
    }
}

TEST(TerminalBackend, UncaughtExceptionRestoresTheTerminal) {
    PtyProcess child(Terminal(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    child.Send("x");
    ASSERT_TRUE(child.WaitForExit());
    EXPECT_TRUE(WIFSIGNALED(child.ExitStatus()) && WTERMSIG(child.ExitStatus()) == SIGABRT);
    ExpectRestored(child);
}

// A stand-in for the command interpreter: notes its arguments, shows that it
// runs, and ends with the line it reads from the terminal.
std::string WriteProgram(const vexlan::support::TempDir& dir, const std::string& name,
                         const std::string& body, mode_t mode = 0755) {
    std::string path = (dir / name).string();
    // The stream is a temporary and is closed at the end of this statement, so the script is
    // complete on disk before its mode is set and before anything runs it.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    // chmod sets the mode exactly, where a mode given at creation would be cut down by the umask.
    // The default makes the script executable; a caller passes 0644 to get one that is not.
    chmod(path.c_str(), mode);
    return path;
}

// The files are named after $0, the path the script was started by, and so land beside it in the
// temporary directory. The read holds the program until the test sends a line, which gives the
// test time to look at the screen and the modes while the program has the terminal.
constexpr const char* kReadingProgram =
    "echo \"$#\" > \"$0.args\"\n"
    "echo INSIDE THE PROGRAM\n"
    "read line\n"
    "echo \"$line\" > \"$0.line\"\n";

TEST(TerminalBackend, AnInteractiveProgramGetsTheTerminalWhichIsThenTakenBack) {
    vexlan::support::TempDir dir;
    std::string program = WriteProgram(dir, "interpreter", kReadingProgram);
    struct Case {
        const char* name;
        std::string asked;
        std::string path;
    };
    for (const Case& c : {Case{"a path", program, ""},
                          {"a name along PATH", "interpreter", dir.Path().string() + ":/bin"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(program + ".line");
        PtyProcess::Options options = Terminal();
        options.env["DRIVER_PROGRAM"] = c.asked;
        if (!c.path.empty()) options.env["PATH"] = c.path;
        PtyProcess child(options, Driver);
        ASSERT_TRUE(WaitForFirstFrame(child));
        std::size_t before = child.Output().size();
        child.Send("i");
        ASSERT_TRUE(child.WaitForText("INSIDE THE PROGRAM")) << child.Screen().Text();
        EXPECT_NE(child.Screen().Text().find("Type exit to return."), std::string::npos);
        EXPECT_FALSE(child.Screen().AltScreen());
        EXPECT_TRUE(testing::SameModes(child.Modes(), child.ModesAtStart())) << "cooked again";
        EXPECT_EQ(child.Screen().MouseMode(), 0);
        child.Send("hello\r");
        ASSERT_TRUE(child.WaitForReport("ran, error 0"));
        ASSERT_TRUE(child.WaitForReport("redraw"));
        auto redrawnAfterRestore = [&] {
            std::string since = child.Output().substr(before);
            std::size_t restore = since.find(kRestore);
            std::size_t setup = since.find("\x1b[?1049h", restore);
            return restore != std::string::npos && setup != std::string::npos &&
                   since.find("DRIVER", setup) != std::string::npos;
        };
        ASSERT_TRUE(child.WaitUntil(redrawnAfterRestore)) << "given back, set up again, redrawn";
        EXPECT_TRUE(child.Screen().AltScreen());
        EXPECT_FALSE(child.Modes().c_lflag & ICANON);
        EXPECT_EQ(vexlan::support::ReadFile(program + ".args"), "0\n") << "no arguments";
        EXPECT_EQ(vexlan::support::ReadFile(program + ".line"), "hello\n");
        child.Send("q");
        ASSERT_TRUE(child.WaitForExit());
        ExpectRestored(child);
    }
}

TEST(TerminalBackend, AProgramThatCannotStartLeavesTheScreenAlone) {
    vexlan::support::TempDir dir;
    std::string notExecutable = WriteProgram(dir, "plain", "exit 0\n", 0644);
    std::string injected = (dir / "injected").string();
    struct Case {
        const char* name;
        std::string asked;
        int error;
    };
    const Case cases[] = {
        {"no such file", "/nonexistent/command", ENOENT},
        {"no such name along PATH", "no-such-interpreter-here", ENOENT},
        {"not executable", notExecutable, EACCES},
        // The name is a program, never a command line.
        {"a command line", "/bin/true; touch " + injected, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyProcess::Options options = Terminal();
        options.env["DRIVER_PROGRAM"] = c.asked;
        PtyProcess child(options, Driver);
        ASSERT_TRUE(WaitForFirstFrame(child));
        std::size_t before = child.Output().size();
        child.Send("i");
        ASSERT_TRUE(child.WaitForReport("ran, error " + std::to_string(c.error)));
        child.Send("\x1b[Z");  // a marker: Shift+Tab
        ASSERT_TRUE(child.WaitForReport(KeyLine(kKeyTab, 0, kShift)));
        EXPECT_EQ(child.Output().find(kRestore, before), std::string::npos) << "never given back";
        EXPECT_TRUE(child.Screen().AltScreen());
        EXPECT_FALSE(child.Modes().c_lflag & ICANON);
        EXPECT_EQ(std::count(child.Reports().begin(), child.Reports().end(), "redraw"), 0);
        EXPECT_FALSE(std::filesystem::exists(injected));
        child.Send("q");
        ASSERT_TRUE(child.WaitForExit());
    }
}

// The terminal sends interrupt and quit to everyone in its foreground: they
// end the program, and the driver, which was not asked, goes on.
TEST(TerminalBackend, InterruptAndQuitBelongToTheInteractiveProgram) {
    vexlan::support::TempDir dir;
    std::string program = WriteProgram(dir, "waiter", "echo WAITING\nexec sleep 60\n");
    for (const char* key : {"\x03", "\x1c"}) {
        SCOPED_TRACE(key[0] == 3 ? "ctrl c" : "ctrl backslash");
        PtyProcess::Options options = Terminal();
        options.env["DRIVER_PROGRAM"] = program;
        PtyProcess child(options, Driver);
        ASSERT_TRUE(WaitForFirstFrame(child));
        child.Send("i");
        ASSERT_TRUE(child.WaitForText("WAITING"));
        child.Send(key);
        ASSERT_TRUE(child.WaitForReport("ran, error 0"));
        ASSERT_TRUE(child.WaitForText("DRIVER"));
        child.Send("q");
        ASSERT_TRUE(child.WaitForExit());
        EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 0);
    }
}

TEST(TerminalBackend, StopsLikeAnyProgramAndComesBackRedrawn) {
    struct Case {
        const char* name;
        const char* key;  // sent to the terminal, else `sig` to the program
        int sig;
        const char* stopped;
    };
    const Case cases[] = {
        {"ctrl z", "\x1a", 0, "stopped, modes restored"},
        {"stop asked by a signal", nullptr, SIGTSTP, "stopped, modes restored"},
        // SIGSTOP cannot be caught: the shell resets the terminal and the return repairs it.
        {"stopped without asking", nullptr, SIGSTOP, "stopped, modes not restored"},
    };
    for (auto [name, key, sig, stopped] : cases) {
        PtyProcess::Options options = Terminal();
        options.jobControl = true;
        PtyProcess child(options, Driver);
        // Stopped half-way through its first frame, the program would finish it on
        // the shell's screen after the return; that is not what is tested here.
        ASSERT_TRUE(child.WaitForReport("shown")) << name;
        int pid = 0;
        for (const std::string& report : child.Reports())
            if (report.starts_with("pid ")) pid = std::stoi(report.substr(4));
        ASSERT_GT(pid, 0);
        if (key != nullptr)
            child.Send(key);
        else
            kill(pid, sig);
        ASSERT_TRUE(child.WaitForReport(stopped)) << name;
        EXPECT_TRUE(child.WaitUntil([&] { return !child.Screen().AltScreen(); })) << name;
        child.Signal(SIGUSR1);  // the job-control parent continues the job
        ASSERT_TRUE(child.WaitForReport("redraw")) << name;
        ASSERT_TRUE(child.WaitForText("DRIVER")) << name;
        EXPECT_TRUE(child.Screen().AltScreen()) << name;
        EXPECT_FALSE(child.Modes().c_lflag & ICANON) << name;
        child.Send("q");
        ASSERT_TRUE(child.WaitForExit()) << name;
        EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 0);
        ExpectRestored(child);
    }
}

TEST(TerminalBackend, BeepIsBel) {
    PtyProcess child(Terminal(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    child.Send("b");
    ASSERT_TRUE(child.WaitForReport("beeped"));
    ASSERT_TRUE(child.WaitUntil([&] { return child.Screen().Bells() == 1; }));
    child.Send("q");
    ASSERT_TRUE(child.WaitForExit());
}

// Operating system command 22 sets the shape of xterm's mouse pointer by the name of a cursor; the
// bell character ends the sequence.
constexpr std::string_view kBusyPointer = "\x1b]22;watch\a";
constexpr std::string_view kNormalPointer = "\x1b]22;xterm\a";

// XTERM_VERSION is the one difference from Terminal(), and it decides whether pointer shapes are
// sent: with it the tests expect the sequences, without it none at all.
PtyProcess::Options Xterm() {
    PtyProcess::Options xterm = Terminal();
    xterm.env["XTERM_VERSION"] = "XTerm(379)";
    return xterm;
}

TEST(TerminalBackend, QuickWorkSendsNoPointerShape) {
    PtyProcess child(Xterm(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    std::size_t before = child.Output().size();
    child.Send("p");
    ASSERT_TRUE(child.WaitUntil(
        [&] { return !child.Reports().empty() && child.Reports().back().starts_with("work "); }));
    // Well past the delay: a timer left running would have fired by now.
    child.Drain(3 * late_pointer::kDelay);
    std::string since = child.Output().substr(before);
    if (child.Reports().back() == "work quick") {
        EXPECT_EQ(since.find("\x1b]22;"), std::string::npos) << testing::Printable(since);
    } else {
        // The machine stretched the work past the delay: then it is shown and put back.
        EXPECT_LT(since.find(kBusyPointer), since.rfind(kNormalPointer));
    }
    child.Send("q");
    ASSERT_TRUE(child.WaitForExit());
}

TEST(TerminalBackend, TheBusyPointerShowsWhileWorkLastsAndOnlyWhereKnown) {
    PtyProcess child(Xterm(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    child.Send("u");
    ASSERT_TRUE(child.WaitForReport("busy"));
    ASSERT_TRUE(child.WaitUntil([&] { return Count(child.Output(), kBusyPointer) == 1; }));
    EXPECT_EQ(child.Output().find(kNormalPointer), std::string::npos) << "not while busy";
    child.Send("d");
    ASSERT_TRUE(child.WaitUntil([&] {
        return child.Output().find(kNormalPointer, child.Output().find(kBusyPointer)) !=
               std::string::npos;
    }));

    // The work keeps the program from everything else while it lasts.
    std::size_t before = child.Output().size();
    child.Send("w");
    ASSERT_TRUE(child.WaitForReport("worked"));
    ASSERT_TRUE(child.WaitUntil([&] {
        std::string_view since = std::string_view(child.Output()).substr(before);
        return since.find(kNormalPointer, since.find(kBusyPointer)) != std::string::npos;
    }));

    // Busy at the end: the restore puts the normal pointer back, and nothing follows it.
    child.Send("u");
    ASSERT_TRUE(child.WaitUntil([&] { return Count(child.Output(), kBusyPointer) == 3; }));
    child.Send("q");
    ASSERT_TRUE(child.WaitForExit());
    const std::string& out = child.Output();
    EXPECT_LT(out.rfind(kBusyPointer), out.rfind(kNormalPointer));
    EXPECT_LT(out.rfind(kNormalPointer), out.rfind(kRestore));
    EXPECT_EQ(out.rfind(kRestore), out.size() - kRestore.size()) << "nothing after the restore";

    PtyProcess plain(Terminal(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(plain));
    plain.Send("udwpq");
    ASSERT_TRUE(plain.WaitForExit());
    EXPECT_EQ(plain.Output().find("\x1b]22"), std::string::npos);
}

// The pointer's timer fires while a frame is being written: the frame goes
// out whole and the pointer after it.
TEST(TerminalBackend, TheBusyPointerNeverLandsInsideAFrame) {
    PtyProcess child(Xterm(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    ASSERT_TRUE(child.WaitForQuiet());
    std::size_t before = child.Output().size();
    child.Send("m");
    // Nothing is read meanwhile: the frames fill the terminal's buffer, and
    // the driver is held inside a write when its delay is up.
    std::this_thread::sleep_for(4 * late_pointer::kDelay);
    ASSERT_TRUE(child.WaitForReport("framed", 30s));
    ASSERT_TRUE(child.WaitUntil([&] { return child.Output().ends_with(kNormalPointer); }));
    std::string_view since = std::string_view(child.Output()).substr(before);
    ASSERT_EQ(Count(since, kBusyPointer), 1u) << testing::Printable(since);
    std::size_t busy = since.find(kBusyPointer);
    // Before the first frame, only when a loaded machine held the driver up that long.
    if (busy > 0) {
        EXPECT_TRUE(since[busy - 1] == '#' || since[busy - 1] == '%')
            << "after a frame's last cell: "
            << testing::Printable(since.substr(busy - std::min<std::size_t>(busy, 20), 40));
        std::string_view after = since.substr(busy + kBusyPointer.size());
        EXPECT_TRUE(after.starts_with("\x1b[H") || after == kNormalPointer)
            << "before the next frame: " << testing::Printable(after.substr(0, 20));
    }
    EXPECT_EQ(Count(since, kNormalPointer), 1u);
    EXPECT_EQ(child.Screen().Row(0).substr(0, 3), "hij") << "the last frame, whole";
    child.Send("q");
    ASSERT_TRUE(child.WaitForExit());
}

// Giving the terminal to another program ends the busy time; taking it back
// starts it over while the work goes on.
TEST(TerminalBackend, NoBusyPointerWhileTheTerminalIsGivenBack) {
    vexlan::support::TempDir dir;
    PtyProcess::Options options = Xterm();
    options.env["DRIVER_PROGRAM"] = WriteProgram(dir, "interpreter", kReadingProgram);
    PtyProcess child(options, Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    child.Send("ui");
    ASSERT_TRUE(child.WaitForText("INSIDE THE PROGRAM"));
    child.Drain(3 * late_pointer::kDelay);
    std::string_view out = child.Output();
    std::size_t givenBack = out.rfind(kRestore);
    ASSERT_NE(givenBack, std::string::npos);
    EXPECT_EQ(out.find(kBusyPointer, givenBack), std::string::npos) << "not to the program";
    child.Send("hello\r");
    ASSERT_TRUE(child.WaitForReport("ran, error 0"));
    ASSERT_TRUE(child.WaitUntil([&] {
        std::size_t setup = child.Output().find("\x1b[?1049h", givenBack);
        return setup != std::string::npos &&
               child.Output().find(kBusyPointer, setup) != std::string::npos;
    })) << "still busy once it is back";

    // Someone's SIGALRM still ends the program, the terminal given back first.
    child.Signal(SIGALRM);
    ASSERT_TRUE(child.WaitForExit());
    EXPECT_TRUE(WIFSIGNALED(child.ExitStatus()) && WTERMSIG(child.ExitStatus()) == SIGALRM);
    ExpectRestored(child);
}

// Each character a paste brings that the program beeps for would ring the
// bell once more: one paste rings it once, however long.
TEST(TerminalBackend, OnePasteRingsTheBellOnce) {
    PtyProcess child(Terminal(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    const auto beeped = [&](long times) {
        return child.WaitUntil([&] {
            return std::count(child.Reports().begin(), child.Reports().end(), "beeped") == times;
        });
    };
    child.Send("bb");
    ASSERT_TRUE(beeped(2));
    child.Send("\x1b[200~" + std::string(500, 'b') + "\x1b[201~");
    ASSERT_TRUE(beeped(502));
    child.Send("\x1b[200~bb\x1b[201~b");
    ASSERT_TRUE(beeped(505));
    child.Send("q");
    ASSERT_TRUE(child.WaitForExit());
    EXPECT_EQ(child.Screen().Bells(), 2 + 1 + 1 + 1);
}

long CpuTicks(pid_t pid) {
    const std::string text = vexlan::support::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The second field is the program's name in brackets and may itself hold blanks or brackets,
    // so counting starts after the last ')' and the blank behind it. The next field is then number
    // 3, and numbers 14 and 15 are the time spent in user and in system mode, in clock ticks.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

TEST(TerminalBackend, WaitingForInputUsesNoCpu) {
    PtyProcess child(Terminal(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    child.Send("\x1b[1;");  // a sequence cut short: its delay must not turn into a spin
    child.Drain(100ms);
    long before = CpuTicks(child.Pid());
    child.Drain(1000ms);
    long used = CpuTicks(child.Pid()) - before;
    EXPECT_LE(used, 3) << "clock ticks of CPU in a second of waiting";
}

TEST(TerminalBackend, AFrameLostToAStalledReaderIsSentWholeNextTime) {
    PtyProcess child(Terminal(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    ASSERT_TRUE(child.WaitForQuiet());
    child.Send("f");
    // Nothing is read meanwhile: the frame cannot get out and the writer gives up on it.
    std::this_thread::sleep_for(6s);
    ASSERT_TRUE(child.WaitForReport("stalled", 20s));
    ASSERT_TRUE(child.WaitForQuiet());
    EXPECT_EQ(child.Screen().Row(0).substr(0, 6), "DRIVER") << "the stalled frame was lost";
    child.Send("g");
    ASSERT_TRUE(child.WaitForReport("presented"));
    ASSERT_TRUE(child.WaitForQuiet());
    int wrong = 0;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            char32_t expected = col == 5 && row == 5 ? U'+' : U'-';
            wrong += child.Screen().At(col, row).glyph != expected;
        }
    EXPECT_EQ(wrong, 0) << child.Screen().Text();
    child.Send("q");
    ASSERT_TRUE(child.WaitForExit());
}

TEST(TerminalBackend, RemovingTheHandlersLeavesOnesInstalledAfterOurs) {
    PtyProcess child(Terminal(), Driver);
    ASSERT_TRUE(WaitForFirstFrame(child));
    child.Send("r");
    ASSERT_TRUE(child.WaitForExit());
    EXPECT_EQ(child.Reports().back(), "theirs kept, ours removed");
}

}  // namespace
}  // namespace tk::terminal

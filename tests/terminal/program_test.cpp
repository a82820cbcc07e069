// Whole-program runs of vexlan-editor on a pseudo-terminal, read back through
// a terminal emulator: the main window's glyphs and colours, the menus by
// keyboard and mouse, and the terminal given back at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "terminal/pty.h"
#include "toolkit/cp437.h"

namespace tk::terminal {
namespace {

using testing::Emulator;
using testing::PtyProcess;
using namespace std::chrono_literals;

// After xterm's Meta modes are put back (the console has none).
constexpr std::string_view kRestore =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?2004l\x1b[0m\x1b[H\x1b[2J\x1b[?25h"
    "\x1b[?1049l";
// In cells, with the frame included. In an 80-column grid this leaves 17 columns, so the window
// starts at column 8.
constexpr int kWindowWidth = 63;
constexpr int kWindowHeight = 22;
// ANSI palette indices of the PC colours the default scheme uses.
constexpr int kAnsiWhite = 7;
constexpr int kAnsiBlack = 0;
// A bright colour has the index of its plain one plus 8: white is 7, bright white 15.
constexpr int kAnsiBrightWhite = 15;

std::string Binary() {
    return std::string(VEXLAN_BINARY_DIR) + "/vexlan-editor";
}

// Start brings up a run and returns once its first frame stands. A test that then chooses Exit
// hands the child to ExpectRestoredAtEnd, which waits for the end and checks the terminal. Several
// tests start one run per case, all in the same scratch directory, so files left by one case are
// there for the next.
class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(Binary())) GTEST_SKIP() << Binary() << " is not built";
    }

    // The order of the waits matters: the caption shows that the program is up, then the question
    // about missing saved games is answered, and only then is the screen left to settle. Reading
    // cells any earlier could catch half a frame. The checks are EXPECT because the function
    // returns a value.
    std::unique_ptr<PtyProcess> Start(int rows, int columns = 80,
                                      const std::map<std::string, std::string>& env = {}) {
        PtyProcess::Options options;
        options.rows = rows;
        options.columns = columns;
        options.workingDirectory = scratch_.Path().string();
        // Added to the options' own environment: a name already there gets the new value, and the
        // others stay.
        for (auto& [name, value] : env) options.env[name] = value;
        auto child = std::make_unique<PtyProcess>(options, std::vector<std::string>{Binary()});
        EXPECT_TRUE(child->WaitForText("Vexlan Editor")) << child->Screen().Text();
        EXPECT_TRUE(testing::AnswerNoSavedGame(*child)) << child->Screen().Text();
        EXPECT_TRUE(child->WaitForQuiet()) << "the first frame arrives whole";
        return child;
    }

    // No saved games, no settings file: the default scheme shows.
    vexlan::support::TempDir scratch_;
};

// Gives the column first and then the row, both counted from 0. A column of -1 means the text is
// not on the screen.
std::pair<int, int> Find(const Emulator& screen, std::string_view utf8) {
    return screen.Find(utf8);
}

// Call it after Exit has been chosen, since it begins by waiting for the program to end. If that
// wait fails, the other checks are left out, as they only mean something for a finished run.
void ExpectRestoredAtEnd(PtyProcess& child) {
    ASSERT_TRUE(child.WaitForExit()) << child.Screen().Text();
    EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 0);
    EXPECT_TRUE(testing::SameModes(child.Modes(), child.ModesAtStart()));
    // Any place in the output will do here, so a restore made for the shell counts too. The
    // emulator's state, checked below, is what tells how the run ended.
    EXPECT_NE(child.Output().find(kRestore), std::string::npos);
    EXPECT_FALSE(child.Screen().AltScreen());
    EXPECT_TRUE(child.Screen().CursorVisible());
    EXPECT_EQ(child.Screen().MouseMode(), 0);
}

TEST_F(Program, MainWindowShowsWithItsGlyphsAndColoursAtEachHeight) {
    struct Case {
        int rows;
        int columns;
        // The rows the program draws on, which may be fewer than the terminal has: 56 rows hold a
        // grid of 50.
        int gridRows;
    };
    for (auto [rows, columns, gridRows] :
         {Case{25, 80, 25}, {43, 80, 43}, {50, 80, 50}, {56, 90, 50}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        auto child = Start(rows, columns);
        const Emulator& screen = child->Screen();
        // The grid is centred in a larger terminal. For 90 x 56, left is (90 - 80) / 2 = 5 and top
        // is (56 - 50) / 2 = 3; the other sizes give 0 for both.
        int left = (columns - 80) / 2;
        int top = (rows - gridRows) / 2;
        // The desktop: the light shade in white on black, from the first grid row to the last.
        for (int row : {top, top + gridRows - 1})
            for (int col = left; col < left + 80; ++col) {
                // ASSERT stops at the first wrong cell, so a wrong desktop gives one message and
                // not one for each of 160 cells.
                Emulator::Shown cell = screen.At(col, row);
                ASSERT_EQ(cell.glyph, U'\u2591') << col << "," << row;
                ASSERT_EQ(cell.fore, kAnsiWhite) << col << "," << row;
                ASSERT_EQ(cell.back, kAnsiBlack) << col << "," << row;
            }
        // Only the wide terminal has a margin; without one, left - 1 would lie off the screen.
        if (left > 0) {
            EXPECT_EQ(screen.At(left - 1, top).back, -1) << "the margin stays blank";
        }
        // The window is centred; its caption stands in its top frame line in the title colours.
        auto [titleCol, titleRow] = Find(screen, "Vexlan Editor");
        ASSERT_GE(titleRow, 0);
        // For 90 x 56 the window starts at column 5 + 17 / 2 = 13 and row 3 + 28 / 2 = 17. Halves
        // are rounded down: in 25 rows the spare 3 put the top at row 1.
        int windowLeft = left + (80 - kWindowWidth) / 2;
        int windowTop = top + (gridRows - kWindowHeight) / 2;
        EXPECT_EQ(titleRow, windowTop);
        Emulator::Shown title = screen.At(titleCol, titleRow);
        EXPECT_EQ(title.fore, kAnsiBrightWhite);
        EXPECT_EQ(title.back, kAnsiBlack);
        // Frame corners and edges are line-drawing glyphs.
        for (auto [col, row] : {std::pair{windowLeft, windowTop},
                                {windowLeft + kWindowWidth - 1, windowTop},
                                {windowLeft, windowTop + kWindowHeight - 1},
                                {windowLeft, windowTop + 5}}) {
            // The whole box-drawing block, U+2500 to U+257F, is accepted, so the test does not
            // depend on single or double lines. The fourth point lies on the left edge between the
            // corners.
            char32_t glyph = screen.At(col, row).glyph;
            EXPECT_TRUE(glyph >= U'\u2500' && glyph <= U'\u257F')
                << col << "," << row << " shows U+" << std::hex << int(glyph);
        }
        // The menu bar in the menu colours, the access key in its own colour.
        auto [fileCol, fileRow] = Find(screen, "File");
        ASSERT_EQ(fileRow, windowTop + 1);
        // F is the access key and the letter after it is not: both stand on white, but F is bright
        // white and the "i" black.
        EXPECT_EQ(screen.At(fileCol, fileRow).fore, kAnsiBrightWhite);
        EXPECT_EQ(screen.At(fileCol, fileRow).back, kAnsiWhite);
        EXPECT_EQ(screen.At(fileCol + 1, fileRow).fore, kAnsiBlack);
        EXPECT_EQ(screen.At(fileCol + 1, fileRow).back, kAnsiWhite);
        EXPECT_NE(Find(screen, "Write Changes").first, -1);
        // Has to match the screen letter for letter, spelling included.
        EXPECT_NE(Find(screen, "Enviroment").first, -1);
    }
}

TEST_F(Program, MenuOpensByAltFByF10AndByAClick) {
    struct Case {
        const char* name;
        // Chooses the way in: when true, the mouse report is built from the place of "File" and
        // keys is not used.
        bool click;
        const char* keys;
    };
    for (auto [name, click, keys] :
         {Case{"alt f", false,
               "\x1b"
               "f"},
          {"f10 takes the bar, down drops the first menu", false, "\x1b[21~\x1b[B"},
          {"click", true, ""}}) {
        SCOPED_TRACE(name);
        // A new run for each way, so a menu opened by one cannot make the next one pass.
        auto child = Start(25);
        // The item must be absent at first, or finding it later would not show that the menu
        // opened.
        ASSERT_EQ(Find(child->Screen(), "Shell to Dos").first, -1);
        if (click) {
            auto [col, row] = Find(child->Screen(), "File");
            ASSERT_GE(row, 0);
            // Mouse reports count cells from 1 and Find counts from 0. The second extra column
            // aims at the "i" of "File": with the word at column 10, row 2, the text is "12;3".
            std::string at = std::to_string(col + 2) + ";" + std::to_string(row + 1);
            // In an SGR mouse report 0 is the left button; a final M means pressed and m released.
            // Both go to the same cell, which makes a click.
            std::string press = "\x1b[<0;";
            press.append(at).append("M\x1b[<0;").append(at).append("m");
            child->Send(press);
        } else {
            child->Send(keys);
        }
        EXPECT_TRUE(child->WaitForText("Shell to Dos")) << child->Screen().Text();
        // The menu may arrive in pieces, so its other items are looked for only when output has
        // stopped.
        EXPECT_TRUE(child->WaitForQuiet());
        EXPECT_NE(Find(child->Screen(), "Save 1").first, -1);
        EXPECT_NE(Find(child->Screen(), "Exit").first, -1);
    }
}

TEST_F(Program, ExitEndsTheProgramWithTheTerminalRestored) {
    auto child = Start(25);
    child->Send(
        "\x1b"
        "f");
    ASSERT_TRUE(child->WaitForText("Exit"));
    child->Send("x");
    ExpectRestoredAtEnd(*child);
}

// Shell to Dos runs COMSPEC, else SHELL, else /bin/sh, directly and on the
// terminal given back, and the editor comes back drawn anew.
TEST_F(Program, ShellToDosRunsTheInterpreterAndComesBackRedrawn) {
    // Makes an interpreter that reads one line and evaluates it in itself, so $0 in that line is
    // the script's own path and $# the number of arguments it was given.
    auto script = [&](const std::string& name) {
        std::filesystem::path path = scratch_ / name;
        // The unnamed stream closes at the end of this statement. It must not stay open, as Linux
        // refuses to run a file that is open for writing.
        std::ofstream(path) << "#!/bin/sh\nread line\neval \"$line\"\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    };
    std::string comspec = script("command");
    std::string shell = script("shell");
    struct Case {
        const char* name;
        std::string comspec;
        std::string shell;
        std::string ran;
    };
    for (const Case& c : {Case{"comspec", comspec, shell, comspec},
                          {"shell without comspec", "", shell, shell},
                          {"neither", "", "", "/bin/sh"}}) {
        SCOPED_TRACE(c.name);
        // The cases share the directory, so the result of the one before must go, or it could be
        // read as this one's.
        std::filesystem::remove(scratch_ / "ran");
        auto child = Start(25, 80, {{"COMSPEC", c.comspec}, {"SHELL", c.shell}});
        child->Send(
            "\x1b"
            "f");
        ASSERT_TRUE(child->WaitForText("Shell to Dos"));
        child->Send("d");
        ASSERT_TRUE(child->WaitForText("Type exit to return.")) << child->Screen().Text();
        EXPECT_FALSE(child->Screen().AltScreen());
        EXPECT_TRUE(testing::SameModes(child->Modes(), child->ModesAtStart()));
        // Marks where the output stood with the shell running. The search below starts here, so it
        // cannot find the screen setup of the program's start.
        std::size_t back = child->Output().size();
        // Enter sends a carriage return; the terminal, back in its own line mode, turns it into
        // the newline that the reading shell waits for.
        child->Send("echo \"$0 $#\" > ran; exit\r");
        // The caption has to come after the new switch to the alternate screen, which shows a
        // fresh drawing and not text left from before.
        auto redrawn = [&] {
            std::size_t setup = child->Output().find("\x1b[?1049h", back);
            return setup != std::string::npos &&
                   child->Output().find("Vexlan Editor", setup) != std::string::npos;
        };
        ASSERT_TRUE(child->WaitUntil(redrawn)) << child->Screen().Text();
        ASSERT_TRUE(child->WaitForQuiet());
        EXPECT_TRUE(child->Screen().AltScreen());
        EXPECT_NE(Find(child->Screen(), "Write Changes").first, -1);
        EXPECT_EQ(Find(child->Screen(), "Shell to Dos").first, -1) << "the menu closed";
        // The 0 shows that the interpreter got no arguments. With neither variable naming one, the
        // file reads "/bin/sh 0".
        EXPECT_EQ(vexlan::support::ReadFile(scratch_ / "ran"), c.ran + " 0\n");
        child->Send(
            "\x1b"
            "fx");
        ExpectRestoredAtEnd(*child);
    }
}

TEST_F(Program, AsciiLocaleAndTermLinuxStayReadable) {
    {
        auto child = Start(25, 80, {{"LANG", "C"}});
        // At 80 x 25 the grid fills the terminal, so the corner cell belongs to the desktop.
        Emulator::Shown desktop = child->Screen().At(0, 0);
        EXPECT_EQ(desktop.glyph, U'.') << "the light shade";
        // The cast is needed where char is signed: a byte of 0x80 or more would be negative there
        // and pass the comparison.
        for (char byte : child->Output()) ASSERT_LT(static_cast<unsigned char>(byte), 0x80);
        child->Send(
            "\x1b"
            "fx");
        ExpectRestoredAtEnd(*child);
    }
    {
        // TERM=linux on a pseudo-terminal (tmux, ssh from a console) is not the
        // console: bright colours are sent as such, nothing blinks.
        auto child = Start(25, 80, {{"TERM", "linux"}});
        auto [col, row] = Find(child->Screen(), "Vexlan Editor");
        ASSERT_GE(row, 0);
        Emulator::Shown title = child->Screen().At(col, row);
        // Bright white is expected as colour 15 itself, not as white made bright by bold, which is
        // why bold has to be off as well.
        EXPECT_EQ(title.fore, kAnsiWhite + 8);
        EXPECT_FALSE(title.bold);
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c)
                ASSERT_FALSE(child->Screen().At(c, r).blink) << c << "," << r;
        child->Send(
            "\x1b"
            "fx");
        ExpectRestoredAtEnd(*child);
    }
}

// An access key is underlined where the terminal's own colours are sent
// (white and bright white may look alike there), not where the PC's are;
// NO_COLOR gives the monochrome screen, whose access keys are bold.
TEST_F(Program, AccessKeysShowInEveryColourMode) {
    struct Case {
        std::map<std::string, std::string> env;
        bool underlined;
        bool colours;
    };
    const Case cases[] = {
        {{{"TERM", "xterm"}}, true, true},
        {{{"TERM", "xterm-256color"}}, false, true},
        {{{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}}, false, false},
    };
    for (const Case& c : cases) {
        std::string context = c.env.at("TERM") + (c.env.contains("NO_COLOR") ? " NO_COLOR" : "");
        auto child = Start(25, 80, c.env);
        auto [col, row] = Find(child->Screen(), "File");
        ASSERT_GE(row, 0) << context;
        // The access key and the plain letter beside it are compared, so an underline across the
        // whole word would fail too.
        Emulator::Shown key = child->Screen().At(col, row);
        Emulator::Shown letter = child->Screen().At(col + 1, row);
        EXPECT_EQ(key.underline, c.underlined) << context;
        EXPECT_FALSE(letter.underline) << context;
        // A foreground of -1 is the terminal's own colour, meaning that the program sent none.
        EXPECT_EQ(key.fore != -1, c.colours) << context;
        if (!c.colours) {
            EXPECT_TRUE(key.bold) << context;
            EXPECT_EQ(key.back, -1) << context;
        }
        child->Send(
            "\x1b"
            "fx");
        ExpectRestoredAtEnd(*child);
    }
}

TEST_F(Program, RunsInsideTmuxWithKeysAndMouse) {
    if (system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    // A socket in the scratch directory gives the test a tmux server of its own, apart from one
    // the user may be running. With /dev/null as its configuration, the user's settings stay out
    // as well.
    std::string socket = (scratch_ / "tmux.sock").string();
    PtyProcess::Options options;
    options.rows = 26;  // the editor's 25 and tmux's status line
    options.workingDirectory = scratch_.Path().string();
    PtyProcess tmux(options, std::vector<std::string>{"/usr/bin/env", "tmux", "-S", socket, "-f",
                                                      "/dev/null", "new-session", Binary()});
    ASSERT_TRUE(tmux.WaitForText("Vexlan Editor")) << tmux.Screen().Text();
    ASSERT_TRUE(testing::AnswerNoSavedGame(tmux)) << tmux.Screen().Text();
    // tmux takes the mouse from its own terminal once the program inside asks for it.
    ASSERT_TRUE(tmux.WaitUntil([&] { return tmux.Screen().MouseMode() != 0; }));

    tmux.Send(
        "\x1b"
        "f");
    ASSERT_TRUE(tmux.WaitForText("Shell to Dos")) << tmux.Screen().Text();
    tmux.Send("\x1b");
    // tmux holds a lone Escape for a moment to see whether more of a key follows, so the test
    // waits for the menu to go and not just for quiet.
    ASSERT_TRUE(tmux.WaitUntil([&] { return Find(tmux.Screen(), "Shell to Dos").first == -1; }));

    ASSERT_TRUE(tmux.WaitForQuiet());
    auto [col, row] = Find(tmux.Screen(), "About");
    ASSERT_GE(row, 0);
    std::string at = std::to_string(col + 2) + ";" + std::to_string(row + 1);
    tmux.Send("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
    EXPECT_TRUE(tmux.WaitUntil([&] { return Find(tmux.Screen(), "Colors").first != -1; }))
        << tmux.Screen().Text();

    tmux.Send("\x1b");
    // The pause keeps this Escape apart from the one that begins Alt+F. Sent together, the two
    // could be read as one key.
    tmux.Drain(200ms);
    tmux.Send(
        "\x1b"
        "f");
    ASSERT_TRUE(tmux.WaitForText("Exit"));
    tmux.Send("x");
    ASSERT_TRUE(tmux.WaitForExit()) << "the session ends with the program";
    // Only the terminal modes are compared: the sequences that reach this terminal at the end are
    // tmux's own, not the editor's.
    EXPECT_TRUE(testing::SameModes(tmux.Modes(), tmux.ModesAtStart()));
    std::string kill = "tmux -S " + socket + " kill-server >/dev/null 2>&1";
    // Killing has to fail, as that means no server answered on the socket. If one was left, this
    // ends it and the check reports it.
    EXPECT_NE(system(kill.c_str()), 0) << "no tmux server left behind";
}

// A plain letter on the closed wallpaper list of the Control Panel picks a
// wallpaper; it never reaches the panel's OK ("o"), so no file is written.
TEST_F(Program, ALetterOnTheClosedWallpaperListWritesNoFile) {
    std::string stored;
    // Because the layout differs from the panel's, even a save that changed no value would alter
    // the bytes and be noticed.
    for (int value : {15, 7, 0, -1, 0, 0, 7, 176, 8, 7, 0, 0, 7, 7, 0, -1, 0, 15, 0})
        stored += std::to_string(value) + "\n";  // not as the panel writes it
    std::filesystem::path settings = scratch_.Path() / "VXLN2.INI";
    {
        // The block closes the stream, so the whole file is on disk before the program starts.
        std::ofstream out(settings, std::ios::binary);
        out << stored;
    }
    // Names alone show a file added or removed; changed contents are caught by comparing the
    // settings file.
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    };
    std::vector<std::string> before = listing();
    auto child = Start(25);
    child->Send(
        "\x1b"
        "a");
    ASSERT_TRUE(child->WaitForText("Colors")) << child->Screen().Text();
    child->Send("c");
    ASSERT_TRUE(child->WaitForText("Wallpaper:")) << child->Screen().Text();
    ASSERT_TRUE(child->WaitForQuiet());
    child->Send(
        "\x1b"
        "w");  // the focus to the wallpaper list
    ASSERT_TRUE(child->WaitForQuiet());
    // Waits for quiet before looking, so that a panel about to close has had its chance to.
    child->Send("o");
    ASSERT_TRUE(child->WaitForQuiet());
    EXPECT_NE(Find(child->Screen(), "Wallpaper:").first, -1) << "the panel is still open";
    // This letter does pick a wallpaper, which shows that keys reach the list and that the "o"
    // before was not simply lost.
    child->Send("d");
    EXPECT_TRUE(child->WaitForText("Dots")) << child->Screen().Text();
    EXPECT_EQ(vexlan::support::ReadFile(settings), stored);
    EXPECT_EQ(listing(), before);
    // Closed without saving, the file is still as it was.
    child->Send("\x1b");
    // With a wallpaper picked, Escape brings up a question first; "n" then closes the panel
    // without saving.
    ASSERT_TRUE(child->WaitForText("Yes")) << child->Screen().Text();
    child->Send("n");
    ASSERT_TRUE(child->WaitForQuiet());
    EXPECT_EQ(Find(child->Screen(), "Wallpaper:").first, -1);
    child->Send(
        "\x1b"
        "fx");
    ExpectRestoredAtEnd(*child);
    // Checked once more after the end, since a program could also write its settings on the way
    // out.
    EXPECT_EQ(vexlan::support::ReadFile(settings), stored);
    EXPECT_EQ(listing(), before);
}

}  // namespace
}  // namespace tk::terminal

// Whole-program runs of vexlan-editor on terminals as players have them:
// smaller than the screen (a view onto it), resized while running, Meta sent
// with the eighth bit, each colour mode, monochrome, and no alternate screen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "terminal/pty.h"

namespace tk::terminal {
namespace {

using testing::Emulator;
using testing::PtyProcess;
using namespace std::chrono_literals;

// The main window's size in terminal cells, frame included. The "enlarge" message in the resize
// test carries the same two numbers.
constexpr int kWindowWidth = 63;
constexpr int kWindowHeight = 22;
constexpr char32_t kTopLeft = U'\u2552';  // the main window's frame corners
constexpr char32_t kBottomRight = U'\u255B';

class ProgramView : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(testing::EditorBinary())) GTEST_SKIP() << "no editor built";
    }

    // Returns the editor with its first notice answered and its output settled. The checks here do
    // not end the test, since ASSERT cannot be used in a function that returns a value, so a child
    // that failed to start properly still reaches the caller.
    std::unique_ptr<PtyProcess> Start(int rows, int columns,
                                      const std::map<std::string, std::string>& env = {},
                                      bool alternateScreen = true) {
        PtyProcess::Options options;
        options.rows = rows;
        options.columns = columns;
        options.alternateScreen = alternateScreen;
        options.workingDirectory = scratch_.Path().string();
        // These are laid over the defaults in Options: a test that names only TERM still runs with
        // LANG set to C.UTF-8.
        for (auto& [name, value] : env) options.env[name] = value;
        auto child = std::make_unique<PtyProcess>(
            options, std::vector<std::string>{testing::EditorBinary()});
        EXPECT_TRUE(child->WaitForText("Vexlan Editor")) << child->Screen().Text();
        EXPECT_TRUE(testing::AnswerNoSavedGame(*child)) << child->Screen().Text();
        EXPECT_TRUE(child->WaitForQuiet());
        return child;
    }

    // A new directory for each test, as gtest builds a fixture per test. The editor runs in it and
    // finds no saved game, which the notice awaited in Start depends on.
    vexlan::support::TempDir scratch_;
};

// The main window's top-left corner on the terminal, when all of the window shows.
std::optional<std::pair<int, int>> WholeWindowAt(const Emulator& screen) {
    auto [titleCol, titleRow] = screen.Find("Vexlan Editor");
    if (titleRow < 0) return std::nullopt;
    for (int col = 0; col < titleCol; ++col) {
        if (screen.At(col, titleRow).glyph != kTopLeft) continue;
        int right = col + kWindowWidth - 1;
        int bottom = titleRow + kWindowHeight - 1;
        // A window at column 8, row 1 has its far corner at 8 + 63 - 1 = 70 and 1 + 22 - 1 = 22.
        // The bounds are tested before the cell is read, and a window cut off by the right or
        // bottom edge gives nothing.
        if (right < screen.Columns() && bottom < screen.Rows() &&
            screen.At(right, bottom).glyph == kBottomRight)
            return std::pair{col, titleRow};
    }
    return std::nullopt;
}

void Click(PtyProcess& child, int col, int row) {
    // SGR mouse reports count columns and rows from 1, while the emulator counts from 0: cell (0,
    // 0) goes out as 1;1. The final M is the press and m the release.
    std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
    child.Send("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
}

void ExitByMenu(PtyProcess& child) {
    // Esc and f are separate literals because a hex escape takes in every hex digit after it, and
    // f is one. Together they are Alt+F.
    child.Send(
        "\x1b"
        "f");
    ASSERT_TRUE(child.WaitForText("Exit")) << child.Screen().Text();
    child.Send("x");
    ASSERT_TRUE(child.WaitForExit());
    EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 0);
}

TEST_F(ProgramView, SmallTerminalsOpenOnTheWholeMainWindow) {
    struct Case {
        int columns;
        int rows;
        int left;  // where the window stands on the terminal
        int top;
    };
    // The 25-row screen's window stands at column 8, row 1; its shadow ends at row 23.
    // On 70 columns the view stays where the start's notice, 66 columns wide,
    // moved it to show that box whole.
    for (auto [columns, rows, left, top] :
         {Case{80, 24, 8, 1}, {80, 23, 8, 0}, {70, 24, 3, 1}, {66, 22, 1, 0}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        auto child = Start(rows, columns);
        auto at = WholeWindowAt(child->Screen());
        ASSERT_TRUE(at.has_value()) << child->Screen().Text();
        EXPECT_EQ(*at, (std::pair{left, top}));
        EXPECT_EQ(child->Screen().Find("Please").first, -1);
        // Keys act on what is shown.
        child->Send(
            "\x1b"
            "f");
        EXPECT_TRUE(child->WaitForText("Shell to Dos")) << child->Screen().Text();
        child->Send("\x1b");
        // The menu must be gone before ExitByMenu sends its own Esc, or the next keys could act on
        // an open menu.
        ASSERT_TRUE(
            child->WaitUntil([&] { return child->Screen().Find("Shell to Dos").first < 0; }));
        ExitByMenu(*child);
    }
}

TEST_F(ProgramView, AResizeMovesToTheViewAtOnce) {
    // 45 rows: the 43-row screen, its window at row 10, one blank row above the grid.
    auto child = Start(45, 80);
    Emulator& screen = child->Screen();
    ASSERT_EQ(WholeWindowAt(screen), (std::pair{8, 11})) << screen.Text();

    // The window now spans rows 2 to 23 and its shadow takes row 24, the last of 25. As the window
    // is at row 10 of the grid, the view begins at grid row 8.
    child->Resize(25, 80);
    ASSERT_TRUE(child->WaitUntil([&] {
        return WholeWindowAt(screen) == std::pair{8, 2};
    })) << "the view holds the window and its shadow\n"
        << screen.Text();
    EXPECT_EQ(screen.Find("Please").first, -1);
    child->Send(
        "\x1b"
        "f");
    EXPECT_TRUE(child->WaitForText("Shell to Dos")) << "keys still work\n" << screen.Text();
    child->Send("\x1b");
    ASSERT_TRUE(child->WaitUntil([&] { return screen.Find("Shell to Dos").first < 0; }));

    // Resize takes rows first, the message gives columns first. At 60 x 20 both sides are short of
    // 63 x 22, so no view can show the whole window.
    child->Resize(20, 60);
    ASSERT_TRUE(child->WaitForText("Please enlarge the terminal to 63 x 22 (it is 60 x 20)"))
        << screen.Text();
    child->Resize(45, 80);
    ASSERT_TRUE(child->WaitUntil([&] {
        return WholeWindowAt(screen) == std::pair{8, 11};
    })) << "centred as at the start\n"
        << screen.Text();
    EXPECT_EQ(screen.Find("Please").first, -1);
    ExitByMenu(*child);
}

TEST_F(ProgramView, AClickThroughAMovedViewLandsOnWhatIsShown) {
    // The view starts at grid row 1 (80 x 23) or column 3 (70 x 24).
    for (auto [rows, columns] : {std::pair{23, 80}, {24, 70}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        auto child = Start(rows, columns);
        auto [col, row] = child->Screen().Find("About");
        ASSERT_GE(row, 0);
        // Find gives cells of the terminal, and the click is sent in those. The editor has to add
        // the view's offset: on 80 x 23, terminal row 0 is grid row 1, and without the offset the
        // click would land a row too high.
        Click(*child, col, row);
        EXPECT_TRUE(child->WaitForText("Colors")) << child->Screen().Text();
        EXPECT_EQ(child->Screen().Find("Shell to Dos").first, -1) << "not the File menu";
        child->Send("\x1b");
        ASSERT_TRUE(child->WaitUntil([&] { return child->Screen().Find("Colors").first < 0; }));
        ExitByMenu(*child);
    }
}

TEST_F(ProgramView, MetaWithTheEighthBitIsAlt) {
    struct Case {
        const char* name;
        const char* lang;
        std::string altF;
    };
    // Meta sets bit 7 of the letter: f is 0x66, and 0x66 + 0x80 = 0xE6. In an 8-bit locale that
    // byte is sent as it is; in UTF-8 the character U+00E6 takes two bytes, C3 A6.
    for (const Case& c : {Case{"UTF-8", "C.UTF-8", "\xc3\xa6"}, Case{"8-bit", "C", "\xe6"}}) {
        SCOPED_TRACE(c.name);
        auto child = Start(25, 80, {{"LANG", c.lang}});
        // xterm is asked for Esc-prefixed Meta first, its own setting saved before.
        const std::string& out = child->Output();
        std::size_t saved = out.find("\x1b[?1036s");
        ASSERT_NE(saved, std::string::npos);
        EXPECT_LT(saved, out.find("\x1b[?1036h"));
        child->Send(c.altF);
        EXPECT_TRUE(child->WaitForText("Shell to Dos")) << child->Screen().Text();
        child->Send("x");
        ASSERT_TRUE(child->WaitForExit());
        // WaitForExit has read up to the hang-up, so a sequence written just before the end is
        // already in the output.
        EXPECT_NE(child->Output().rfind("\x1b[?1036r"), std::string::npos) << "put back at the end";
    }
}

TEST_F(ProgramView, ColoursAsTheTerminalShowsThem) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        int titleFore;  // palette index; -2 RGB
        int menuBack;
        std::uint32_t menuBackRgb;
    };
    // The menu's grey is 0xAAAAAA. On the 256-colour palette, entry 248 of the grey ramp is 8 + 10
    // * 16 = 168 (0xA8), close to 170; with 16 colours it is entry 7.
    const Case cases[] = {
        {"256 colours", {{"TERM", "xterm-256color"}}, 231, 248, 0},
        {"true colour",
         {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}},
         231,
         -2,
         0xAAAAAA},
        {"xterm as it ships", {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}}, 231, 248, 0},
        {"overridden", {{"TERM", "xterm-256color"}, {"VEXLAN_COLORS", "16"}}, 15, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto child = Start(25, 80, c.env);
        auto [titleCol, titleRow] = child->Screen().Find("Vexlan Editor");
        ASSERT_GE(titleRow, 0);
        EXPECT_EQ(child->Screen().At(titleCol, titleRow).fore, c.titleFore);
        auto [fileCol, fileRow] = child->Screen().Find("File");
        Emulator::Shown menu = child->Screen().At(fileCol + 1, fileRow);
        EXPECT_EQ(menu.back, c.menuBack);
        if (c.menuBack == -2) {
            EXPECT_EQ(menu.backRgb, c.menuBackRgb);
        }
        ExitByMenu(*child);
    }
}

TEST_F(ProgramView, AMonochromeTerminalShowsTheHighlightByReverseVideo) {
    auto child = Start(25, 80, {{"TERM", "vt220"}});
    Emulator const& screen = child->Screen();
    child->Send(
        "\x1b"
        "f");
    ASSERT_TRUE(child->WaitForText("Shell to Dos"));
    // The text can be on the screen before the rest of the frame arrives, and the checks below
    // read attributes cell by cell.
    ASSERT_TRUE(child->WaitForQuiet());
    // With no saved game the interpreter's item is the one highlighted.
    auto [shellCol, shellRow] = screen.Find("Shell to Dos");
    auto [exitCol, exitRow] = screen.Find("Exit");
    auto [saveCol, saveRow] = screen.Find("Save 1");
    // The menu's items are drawn reversed, so the highlighted one is marked by normal video.
    EXPECT_FALSE(screen.At(shellCol + 1, shellRow).reverse) << "the highlight stands out";
    EXPECT_TRUE(screen.At(exitCol, exitRow).reverse) << "the other items on the menu";
    EXPECT_TRUE(screen.At(saveCol, saveRow).reverse);
    EXPECT_TRUE(screen.At(saveCol, saveRow).underline) << "a disabled item";
    EXPECT_FALSE(screen.At(exitCol, exitRow).underline);
    EXPECT_TRUE(screen.At(exitCol + 1, exitRow).bold) << "the access key";
    EXPECT_FALSE(screen.At(exitCol + 1, exitRow).reverse) << "out of the menu's reverse video";
    auto [titleCol, titleRow] = screen.Find("Vexlan Editor");
    EXPECT_TRUE(screen.At(titleCol, titleRow).bold);
    EXPECT_FALSE(screen.At(titleCol, titleRow).reverse);
    EXPECT_EQ(screen.At(titleCol, titleRow).fore, -1) << "no colour is sent";
    child->Send("x");
    ASSERT_TRUE(child->WaitForExit());
}

TEST_F(ProgramView, WithoutAnAlternateScreenNoFrameIsLeftBehind) {
    auto child = Start(25, 80, {}, false);
    // With no alternate screen to switch away from, the editor has to clear its own frame.
    // ExitByMenu reads to the hang-up, so the screen taken below is the final one.
    ExitByMenu(*child);
    std::string left = child->Screen().Text();
    EXPECT_EQ(left.find("Vexlan"), std::string::npos) << left;
    EXPECT_EQ(left.find("\u2591"), std::string::npos) << "no desktop either";
    EXPECT_EQ(child->Screen().CursorRow(), 0) << "the prompt comes at the top";
}

}  // namespace
}  // namespace tk::terminal

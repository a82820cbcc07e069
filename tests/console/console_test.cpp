// The release program on a real Linux console: Debian's kernel booted in
// QEMU from a small initramfs (tools/console-test.sh builds it), keys typed
// through the monitor, every check made on the pixels of a screen dump.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/machine.h"
#include "toolkit/utf8.h"

namespace console_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kBlack = 0;
constexpr int kCyan = 3;
constexpr int kMagenta = 5;
constexpr int kWhite = 7;
constexpr int kGrey = 8;
constexpr int kBrightWhite = 15;
constexpr int kGreen = 2;

// Where things stand on a screen, read from the window dumps the window tests
// compare with (so a layout change moves both).
class Layout {
  public:
    Layout(const std::string& scene, int rows) {
        std::ifstream in(std::string(VEXLAN_SOURCE_DIR) + "/tests/editor/golden/" + scene + "-" +
                         std::to_string(rows) + ".txt");
        std::string line;
        for (int row = 0; row < rows && std::getline(in, line); ++row) {
            std::u32string text;
            for (std::string_view rest = line; !rest.empty();) {
                tk::Utf8Char read = tk::DecodeUtf8(rest);
                text.push_back(read.status == tk::Utf8Char::kValid ? read.ch : U'?');
                rest.remove_prefix(read.length);
            }
            rows_.push_back(text);
        }
    }
    bool Loaded() const { return !rows_.empty(); }
    // The first cell of `text` at or after (col, row), reading row by row.
    std::pair<int, int> Find(std::u32string_view text, int fromRow = 0, int fromCol = 0) const {
        for (int row = fromRow; row < static_cast<int>(rows_.size()); ++row) {
            std::size_t at = rows_[row].find(text, row == fromRow ? fromCol : 0);
            if (at != std::u32string::npos) return {static_cast<int>(at), row};
        }
        return {-1, -1};
    }

  private:
    std::vector<std::u32string> rows_;
};

struct Scenario {
    const char* name;
    const char* font;    // a console-setup font, "" for the kernel's own
    const char* append;  // more of the kernel command line
    int rows;
    bool eightBackgrounds;
};

std::ostream& operator<<(std::ostream& out, const Scenario& scenario) {
    return out << scenario.name;
}

const Scenario kScenarios[] = {
    {"BuiltInFont25", "", "", 25, false},
    {"Lat15Fixed16", "Lat15-Fixed16", "", 25, false},
    {"Uni2Vga16With512Glyphs", "Uni2-VGA16", "", 25, true},
    {"BuiltInFont50", "", "fbcon=font:VGA8x8", 50, false},
};

// The prompts of the shell the initramfs runs, which start with a green blank.
int Prompts(const ScreenImage& screen) {
    int count = 0;
    for (int row = 0; row < screen.Rows(); ++row) count += screen.Back(0, row) == kGreen;
    return count;
}

class RealConsole : public testing::TestWithParam<Scenario> {
  protected:
    void SetUp() override {
        const char* kernel = std::getenv("VEXLAN_CONSOLE_KERNEL");
        const char* initrd = std::getenv("VEXLAN_CONSOLE_INITRD");
        ASSERT_TRUE(kernel && initrd) << "run through tools/console-test.sh";
        const Scenario& s = GetParam();
        // A folder of this run's own: another run of the test may share the machine.
        std::string folder = (std::filesystem::temp_directory_path() /
                              ("vexlan-console-" + std::string(s.name) + "-XXXXXX"))
                                 .string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        work_ = folder;
        std::string append = "console=tty1 quiet consoleblank=0 vga=0x300 ";
        append += s.append;
        if (*s.font != '\0') append += std::string(" vexlan.font=") + s.font;
        auto start = Clock::now();
        machine_ = std::make_unique<Machine>(Machine::Options{kernel, initrd, append, work_});
        ASSERT_TRUE(machine_->Started());
        ASSERT_TRUE(machine_->WaitFor(
            s.rows, [](const ScreenImage& screen) { return Prompts(screen) > 0; }, 90s, &screen_))
            << "no shell prompt";
        std::cout << s.name << ": booted to the prompt in "
                  << std::chrono::duration<double>(Clock::now() - start).count() << " s\n";
    }

    void TearDown() override {
        // What the console showed when a check failed, for a person to look at.
        if (HasFailure() && machine_ && machine_->Started()) SaveScreen("failed");
        machine_.reset();
        std::filesystem::remove_all(work_);
    }

    // Waits until the shell has run a command: a marker line on magenta at the top.
    void ClearWithMarker() {
        machine_->Type("clear; printf '\\033[45m BEFORE\\033[0m\\n'\n");
        ASSERT_TRUE(WaitForBack(0, 0, kMagenta)) << "the marker before the program";
    }

    // Waits for the cell to show this background.
    bool WaitForBack(int col, int row, int colour, std::chrono::milliseconds timeout = 20s) {
        return machine_->WaitFor(
            GetParam().rows,
            [&](const ScreenImage& screen) { return screen.Back(col, row) == colour; }, timeout,
            &screen_);
    }

    void SaveScreen(const std::string& name) {
        // Left beside the test for a person to look at (tools/console-test.sh keeps them).
        const char* keep = std::getenv("VEXLAN_CONSOLE_SCREENS");
        if (keep == nullptr) return;
        std::string file = std::string(keep) + "/" + GetParam().name + "-" + name + ".ppm";
        machine_->Monitor("screendump " + file);
    }

    std::filesystem::path work_;
    std::unique_ptr<Machine> machine_;
    ScreenImage screen_;
};

TEST_P(RealConsole, FocusHighlightsPaletteTheShellAndAWorkingPromptAfterExit) {
    const Scenario& s = GetParam();
    Layout main("main", s.rows);
    Layout menu("main-file-menu", s.rows);
    Layout panel("control-panel", s.rows);
    ASSERT_TRUE(main.Loaded() && menu.Loaded() && panel.Loaded());
    auto [titleCol, titleRow] = main.Find(U"Vexlan Editor");
    auto [fileCol, fileRow] = main.Find(U"File");

    // What the console showed before stays for after the program.
    ClearWithMarker();
    auto started = Clock::now();
    machine_->Type("vexlan-editor\n");
    ASSERT_TRUE(WaitForBack(fileCol, fileRow, kWhite, 30s)) << "the main window";
    std::cout << s.name << ": the editor showed "
              << std::chrono::duration<double>(Clock::now() - started).count()
              << " s after Enter\n";

    // Save 1 open: the leaders in the focused list, the colonies in the other.
    machine_->Key("alt-f");
    machine_->Key("1");
    auto [ardanCol, ardanRow] = main.Find(U"Ardan");
    auto [alphaCol, alphaRow] = main.Find(U"Alpha");
    auto [castorCol, castorRow] = main.Find(U"Castor");
    ASSERT_TRUE(WaitForBack(alphaCol + 20, alphaRow, kGrey)) << "the colonies' selection";
    SaveScreen("main");
    const ScreenImage& shown = screen_;

    // The focus cue: the focused list's frame looks unlike the other list's,
    // corner and edge, and the active window's frame unlike the lists' frames.
    auto [focusedCol, focusedRow] = main.Find(U"╔");
    auto [plainCol, plainRow] = main.Find(U"┌", focusedRow);
    ASSERT_EQ(plainRow, focusedRow);
    EXPECT_NE(shown.Look(focusedCol, focusedRow), shown.Look(plainCol, plainRow));
    EXPECT_NE(shown.Look(focusedCol + 1, focusedRow), shown.Look(plainCol + 1, plainRow));
    EXPECT_NE(shown.Look(titleCol - 3, titleRow), shown.Look(plainCol + 1, plainRow));
    EXPECT_EQ(shown.Look(focusedCol + 1, focusedRow), shown.Look(focusedCol + 2, focusedRow));

    // The highlights: the focused list's selection white on black, the other
    // list's unlike it and unlike its unselected items; bright backgrounds as
    // such, or (eight backgrounds) a full block of the colour beside the text.
    EXPECT_EQ(shown.Back(ardanCol, ardanRow), kBlack);
    EXPECT_EQ(shown.Fore(ardanCol, ardanRow), kBrightWhite);
    std::vector<int> selected = shown.Colours(alphaCol, alphaRow);
    EXPECT_NE(selected, shown.Colours(ardanCol, ardanRow));
    EXPECT_NE(selected, shown.Colours(castorCol, castorRow));
    EXPECT_EQ(shown.Fore(alphaCol, alphaRow), kBrightWhite);
    EXPECT_EQ(shown.Back(alphaCol, alphaRow), s.eightBackgrounds ? kWhite : kGrey);
    EXPECT_EQ(shown.Colours(alphaCol + 20, alphaRow), std::vector<int>{kGrey});

    // Shift+Tab goes back: the keymap sends it as Tab, the kernel's shift
    // state tells. From the leaders it goes round to Write Changes, not on to
    // the colonies; Tab comes back.
    const std::string focusedLook = shown.Look(focusedCol, focusedRow);
    const std::string plainLook = shown.Look(plainCol, plainRow);
    machine_->Key("shift-tab");
    ASSERT_TRUE(machine_->WaitFor(
        s.rows,
        [&](const ScreenImage& screen) {
            return screen.Look(focusedCol, focusedRow) != focusedLook;
        },
        20s, &screen_))
        << "Shift+Tab moved the focus";
    EXPECT_EQ(screen_.Look(plainCol, plainRow), plainLook) << "not on to the colonies";
    machine_->Key("tab");
    ASSERT_TRUE(machine_->WaitFor(
        s.rows,
        [&](const ScreenImage& screen) {
            return screen.Look(focusedCol, focusedRow) == focusedLook;
        },
        20s, &screen_))
        << "Tab from Write Changes comes round to the leaders";

    // The menu: the selected item in the selected-item colours, the others in the menu's.
    machine_->Key("alt-f");
    auto [save1Col, save1Row] = menu.Find(U"Save 1");
    auto [save2Col, save2Row] = menu.Find(U"Save 2");
    auto [lastCol, lastRow] = menu.Find(U"Last");
    ASSERT_TRUE(WaitForBack(save1Col, save1Row, kBlack)) << "the open File menu";
    SaveScreen("menu");
    EXPECT_EQ(screen_.Fore(save1Col, save1Row), kWhite);
    EXPECT_EQ(screen_.Back(save2Col, save2Row), kWhite);
    EXPECT_EQ(screen_.Fore(save2Col, save2Row), kBlack);
    EXPECT_EQ(screen_.Fore(lastCol, lastRow), kGrey) << "a greyed item";
    machine_->Key("esc");

    // The Control Panel: the drop-down's triangle unlike the scroll bar's arrow,
    // and sixteen palette cells of sixteen looks, each showing its colour.
    machine_->Key("alt-a");
    machine_->Key("c");
    auto [paletteCol, paletteRow] = panel.Find(U"┌┐");  // the marks of cell 15
    ASSERT_GE(paletteRow, 0);
    paletteCol -= 14;
    paletteRow -= 2;
    ASSERT_TRUE(WaitForBack(paletteCol + 1, paletteRow + 1, kBlack)) << "the Control Panel";
    ASSERT_TRUE(WaitForBack(paletteCol, paletteRow + 2, kGrey));
    SaveScreen("panel");
    auto [triangleCol, triangleRow] = panel.Find(U"▼");
    auto [arrowCol, arrowRow] = panel.Find(U"↓");
    ASSERT_GE(triangleRow, 0);
    ASSERT_GE(arrowRow, 0);
    EXPECT_EQ(screen_.Colours(triangleCol, triangleRow).size(), 2U);
    EXPECT_NE(screen_.Look(triangleCol, triangleRow), screen_.Look(arrowCol, arrowRow));
    std::set<std::string> looks;
    for (int cell = 0; cell < 16; ++cell) {
        int col = paletteCol + 2 * (cell % 8);
        int row = paletteRow + 2 * (cell / 8);
        std::string look;
        std::set<int> colours;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                look += screen_.Look(col + dx, row + dy);
                for (int colour : screen_.Colours(col + dx, row + dy)) colours.insert(colour);
            }
        looks.insert(look);
        EXPECT_TRUE(colours.count(cell)) << "palette cell " << cell;
        if (cell != 15) {
            EXPECT_EQ(colours.size(), 1U) << "palette cell " << cell;
        }
    }
    EXPECT_EQ(looks.size(), 16U);

    // Shell to Dos: the console as it was while the shell runs, the editor back after it.
    machine_->Key("esc");
    machine_->Key("alt-f");
    machine_->Key("d");
    ASSERT_TRUE(machine_->WaitFor(
        s.rows, [](const ScreenImage& screen) { return Prompts(screen) >= 2; }, 20s, &screen_))
        << "no prompt of the shell";
    EXPECT_EQ(screen_.Back(0, 0), kMagenta) << "what the console showed before, under the shell";
    machine_->Type("exit\n");
    ASSERT_TRUE(WaitForBack(fileCol, fileRow, kWhite)) << "the main window after the shell";

    // Exit: the console as it was, and a shell that takes a command.
    machine_->Key("alt-f");
    machine_->Key("x");
    ASSERT_TRUE(machine_->WaitFor(
        s.rows, [](const ScreenImage& screen) { return Prompts(screen) >= 2; }, 20s, &screen_))
        << "no prompt after the program";
    EXPECT_EQ(screen_.Back(0, 0), kMagenta) << "what the console showed before";
    machine_->Type("printf '\\033[46m AFTER\\033[0m\\n'\n");
    EXPECT_TRUE(machine_->WaitFor(
        s.rows,
        [](const ScreenImage& screen) {
            for (int row = 0; row < screen.Rows(); ++row)
                if (screen.Back(0, row) == kCyan) return true;
            return false;
        },
        20s, &screen_))
        << "the shell did not run the command";
    SaveScreen("after");
}

using Cell = std::pair<int, int>;

// The cells whose pixels differ between two dumps.
std::vector<Cell> Changed(const ScreenImage& was, const ScreenImage& now) {
    std::vector<Cell> cells;
    for (int row = 0; row < now.Rows(); ++row)
        for (int col = 0; col < 80; ++col)
            if (was.Look(col, row) != now.Look(col, row)) cells.emplace_back(col, row);
    return cells;
}

// The kernel draws gpm's pointer by flipping the low three bits of a cell's
// colours, fore and back, and takes it away again on the console's next
// write: the cell's own pixels with every colour turned round, nothing else.
bool TurnedRound(const ScreenImage& was, const ScreenImage& now, Cell cell) {
    std::string from = was.Look(cell.first, cell.second);
    std::string to = now.Look(cell.first, cell.second);
    if (from.size() != to.size()) return false;
    for (std::size_t i = 0; i < from.size(); ++i) {
        int colour = from[i] - 1;  // Look keeps a colour as its number plus one
        if (colour < 0 || to[i] - 1 != (colour ^ 7)) return false;
    }
    return true;
}

std::string Describe(const std::vector<Cell>& cells) {
    std::string text;
    for (auto [col, row] : cells)
        text += " (" + std::to_string(col) + "," + std::to_string(row) + ")";
    return text.empty() ? " none" : text;
}

class RealConsoleMouse : public RealConsole {
  protected:
    // gpm without acceleration (-a 1) keeps what falls short of a cell and
    // moves a cell for every 10 units across and 20 down at 80 x 25; QEMU
    // sends a move as PS/2 packets of at most 127 units and holds back what
    // does not fit its queue of four, to go out merged with the next command.
    // So every move here is whole cells, fits one packet, and is sent only
    // once the last one shows: nothing is merged, rounded or lost.
    static constexpr int kUnitsAcross = 10;
    static constexpr int kUnitsDown = 20;
    static constexpr int kStepAcross = 12;
    static constexpr int kStepDown = 6;
    static constexpr auto kMoveShows = 60s;

    // The screen once the editor has stopped drawing: two dumps in a row alike.
    ScreenImage Settled() {
        ScreenImage was = machine_->Screen(GetParam().rows);
        auto deadline = Clock::now() + 60s;
        for (;;) {
            ScreenImage now = machine_->Screen(GetParam().rows);
            if (Changed(was, now).empty() || Clock::now() >= deadline) return now;
            was = now;
        }
    }

    // Moves gpm's pointer by whole cells and waits until the kernel draws it
    // where it must land: the screen as the editor left it (`drawn`) but for
    // that cell turned round, and maybe the cells it stood on since `drawn`
    // was taken (`stood`, as drawn or still turned round: whether gpm or
    // the editor drew last is theirs to decide). Without a known start, the
    // one cell turned round is where it landed.
    void Move(const ScreenImage& drawn, const std::vector<Cell>& stood, int across, int down) {
        machine_->Monitor("mouse_move " + std::to_string(across * kUnitsAcross) + " " +
                          std::to_string(down * kUnitsDown));
        std::optional<Cell> expected;
        if (pointer_) {
            expected = Cell{std::clamp(pointer_->first + across, 0, 79),
                            std::clamp(pointer_->second + down, 0, GetParam().rows - 1)};
        }
        std::vector<Cell> seen;
        bool shown = machine_->WaitFor(
            GetParam().rows,
            [&](const ScreenImage& screen) {
                seen = Changed(drawn, screen);
                std::vector<Cell> turned;
                for (Cell cell : seen) {
                    bool stoodHere = std::find(stood.begin(), stood.end(), cell) != stood.end();
                    if (stoodHere && TurnedRound(drawn, screen, cell)) continue;
                    if (!TurnedRound(drawn, screen, cell)) return false;
                    turned.push_back(cell);
                }
                if (turned.size() != 1 || (expected && turned.front() != *expected)) return false;
                pointer_ = turned.front();
                return true;
            },
            kMoveShows);
        ASSERT_TRUE(shown) << "the pointer moved by (" << across << "," << down << ") from "
                           << Describe(pointer_ ? std::vector<Cell>{*pointer_}
                                                : std::vector<Cell>{})
                           << " did not show where it must; cells changed:" << Describe(seen);
    }

    // Brings gpm's pointer onto a cell in steps that each fit a packet.
    void PointAt(int col, int row) {
        ScreenImage drawn = Settled();
        if (!pointer_) {
            ASSERT_NO_FATAL_FAILURE(Move(drawn, {}, 1, 0)) << "gpm's pointer nowhere to be seen";
        }
        std::vector<Cell> stood = {*pointer_};
        while (*pointer_ != Cell{col, row}) {
            int across = std::clamp(col - pointer_->first, -kStepAcross, kStepAcross);
            int down = std::clamp(row - pointer_->second, -kStepDown, kStepDown);
            ASSERT_NO_FATAL_FAILURE(Move(drawn, stood, across, down));
            stood.push_back(*pointer_);
        }
    }

    // Press and release: two packets, which the queue, empty once the last
    // move showed, holds.
    void Click() {
        machine_->Monitor("mouse_button 1");
        machine_->Monitor("mouse_button 0");
    }

    // Holds the button and moves right a cell at a time until `moved` holds.
    // The kernel's /dev/input/mice adds a move to the press's packet while
    // gpm has not read it yet, and gpm drops the move of a packet whose
    // buttons changed. Nothing shows when gpm has read a press, so another
    // cell goes only when the last showed nothing within a while; on a slow
    // machine that moves the window a cell further, never less far.
    bool DragRight(const std::function<bool(const ScreenImage&)>& moved) {
        machine_->Monitor("mouse_button 1");
        Settled();  // time for gpm to read the press, mostly
        bool done = false;
        for (int cell = 0; cell < 6 && !done; ++cell) {
            machine_->Monitor("mouse_move " + std::to_string(kUnitsAcross) + " 0");
            done = machine_->WaitFor(GetParam().rows, moved, 2s, &screen_);
        }
        machine_->Monitor("mouse_button 0");
        pointer_.reset();  // a cell or more further: nobody counts
        return done;
    }

    // Where gpm's pointer stands, once a move has shown it.
    std::optional<Cell> pointer_;
};

TEST_P(RealConsoleMouse, ClicksDragsAndTheWheelReachTheProgramThroughGpm) {
    const Scenario& s = GetParam();
    Layout main("main", s.rows);
    Layout menu("main-file-menu", s.rows);
    auto [fileCol, fileRow] = main.Find(U"File");
    auto [titleCol, titleRow] = main.Find(U"Vexlan Editor");
    ClearWithMarker();
    machine_->Type("vexlan-editor\n");
    ASSERT_TRUE(WaitForBack(fileCol, fileRow, kWhite, 30s)) << "the main window";

    // A click on the menu title opens the menu, one on an item chooses it.
    PointAt(fileCol, fileRow);
    Click();
    auto [save1Col, save1Row] = menu.Find(U"Save 1");
    ASSERT_TRUE(WaitForBack(save1Col, save1Row, kBlack)) << "the File menu after a click";
    PointAt(save1Col + 2, save1Row);
    Click();
    auto [alphaCol, alphaRow] = main.Find(U"Alpha");
    ASSERT_TRUE(WaitForBack(alphaCol + 20, alphaRow, kGrey)) << "Save 1 chosen by a click";

    // The wheel scrolls the list under the pointer, down and back up.
    auto [typeCol, typeRow] = main.Find(U"Arid");
    PointAt(typeCol + 2, typeRow);
    ScreenImage before = machine_->Screen(s.rows);
    machine_->Monitor("mouse_move 0 0 -1");
    EXPECT_TRUE(machine_->WaitFor(
        s.rows,
        [&](const ScreenImage& screen) {
            return screen.Look(typeCol, typeRow) != before.Look(typeCol, typeRow);
        },
        10s))
        << "the wheel turned down";
    machine_->Monitor("mouse_move 0 0 1");
    EXPECT_TRUE(machine_->WaitFor(
        s.rows,
        [&](const ScreenImage& screen) {
            return screen.Look(typeCol, typeRow) == before.Look(typeCol, typeRow);
        },
        10s))
        << "the wheel turned up";

    // A drag on the title bar moves the window.
    int behindTitle = titleCol + static_cast<int>(std::u32string_view(U"Vexlan Editor").size());
    ASSERT_NE(screen_.Back(behindTitle + 1, titleRow), kBlack);
    PointAt(titleCol + 2, titleRow);
    EXPECT_TRUE(DragRight([&](const ScreenImage& screen) {
        return screen.Back(behindTitle + 1, titleRow) == kBlack;
    })) << "the window moved right";
    SaveScreen("mouse");

    machine_->Key("alt-f");
    machine_->Key("x");
    EXPECT_TRUE(machine_->WaitFor(
        s.rows, [](const ScreenImage& screen) { return Prompts(screen) >= 2; }, 20s))
        << "no prompt after the program";
}

// A stop sent from outside (as a job-control shell or a supervisor sends it,
// not the Ctrl+Z key), fg, then a resize, all while gpm serves the program:
// the stop gives the console back, fg brings the editor back, and the resize
// is the editor's own to handle: it repaints the whole screen and lives on.
TEST_P(RealConsoleMouse, AStopFromOutsideFgAndAResizeWithGpmLeaveTheEditorRunning) {
    const Scenario& s = GetParam();
    Layout main("main", s.rows);
    Layout menu("main-file-menu", s.rows);
    auto [fileCol, fileRow] = main.Find(U"File");
    auto [save1Col, save1Row] = menu.Find(U"Save 1");
    ClearWithMarker();
    machine_->Type("(sleep 6; kill -TSTP $(pidof vexlan-editor)) & vexlan-editor\n");
    ASSERT_TRUE(WaitForBack(fileCol, fileRow, kWhite, 30s)) << "the main window";
    ASSERT_TRUE(machine_->WaitFor(
        s.rows, [](const ScreenImage& screen) { return Prompts(screen) >= 2; }, 30s, &screen_))
        << "no prompt after the stop";
    EXPECT_EQ(screen_.Back(0, 0), kMagenta) << "what the console showed before, while stopped";
    SaveScreen("stopped");

    // Paint over the menu bar from outside, then resize: only a full repaint
    // takes the paint away.
    const std::string paintAt =
        std::to_string(fileRow + 1) + ";" + std::to_string(fileCol + 1) + "H";
    machine_->Type("(sleep 5; printf '\\033[" + paintAt +
                   "\\033[46m  ' >/dev/tty1; sleep 2; kill -WINCH $(pidof vexlan-editor)) & "
                   "fg %vexlan\n");
    ASSERT_TRUE(WaitForBack(fileCol, fileRow, kWhite, 30s)) << "the main window after fg";
    ASSERT_TRUE(WaitForBack(fileCol, fileRow, kCyan, 30s)) << "the paint from outside";
    EXPECT_TRUE(WaitForBack(fileCol, fileRow, kWhite, 30s)) << "the repaint after the resize";
    SaveScreen("resized");

    machine_->Key("alt-f");
    ASSERT_TRUE(WaitForBack(save1Col, save1Row, kBlack)) << "the File menu after the resize";
    machine_->Key("x");
    EXPECT_TRUE(machine_->WaitFor(
        s.rows, [](const ScreenImage& screen) { return Prompts(screen) >= 3; }, 20s))
        << "no prompt after the program";
}

INSTANTIATE_TEST_SUITE_P(BuiltInFont, RealConsoleMouse, testing::Values(kScenarios[0]),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Fonts, RealConsole, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace console_test

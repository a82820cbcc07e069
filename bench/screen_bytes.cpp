// The bytes the editor sends for what a player does most, counted from the
// key (or click) to the quiet screen on a pseudo-terminal of 80 x 25 with a
// saved game in slot 3: the Down in the colony list, opening the Control
// Panel, a one-column drag of the main window by its title, and a wallpaper
// change; in 16, 256 and true colour, without REP and where REP is allowed
// (xterm, told by XTERM_VERSION). ECH follows xterm-256color's terminfo.
//
// Every screen is read through a terminal emulator and checked against the
// whole screen drawn again (Ctrl+L): what was sent short must show the same.
// Then keys that come faster than frames: 100 Downs in one write, against
// one Down, and a flood of Downs with the editor's CPU time per key.
//
// Usage: bench_screen_bytes GAMES_DIR [DUMP_DIR]   (GAMES_DIR with SAVE3.GAM in
// it; with DUMP_DIR, each counted stream is written there to be read)
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "terminal/emulator.h"
#include "terminal/pty.h"

namespace {

using tk::terminal::testing::Emulator;
using tk::terminal::testing::PtyProcess;
using namespace std::chrono_literals;

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Scenario {
    const char* name;
    // Keys sent first, each answered before the next, and not counted.
    std::vector<std::string> before;
    // Sent one after another and counted, each answered before the next.
    std::vector<std::string> counted;
    const char* shown;  // a text the screen shows afterwards
};

struct Mode {
    const char* name;
    const char* colors;
    bool repeat;
};

// What a cell shows: a blank only its background.
bool SameLook(const Emulator::Shown& a, const Emulator::Shown& b) {
    if (a.glyph != b.glyph || a.back != b.back || a.backRgb != b.backRgb ||
        a.underline != b.underline)
        return false;
    if (a.glyph == U' ') return true;
    return a.fore == b.fore && a.foreRgb == b.foreRgb && a.bold == b.bold && a.blink == b.blink;
}

std::vector<Emulator::Shown> Snapshot(const Emulator& screen) {
    std::vector<Emulator::Shown> cells;
    for (int row = 0; row < screen.Rows(); ++row)
        for (int col = 0; col < screen.Columns(); ++col) cells.push_back(screen.At(col, row));
    return cells;
}

int Differences(const std::vector<Emulator::Shown>& a, const std::vector<Emulator::Shown>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += !SameLook(a[i], b[i]);
    return count;
}

// The CPU time the process has run, from the scheduler's own count.
std::chrono::nanoseconds CpuTime(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = -1;
    stat >> ns;
    return std::chrono::nanoseconds(ns);
}

std::string Downs(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += "\x1b[B";
    return keys;
}

struct Measured {
    std::size_t bytes = 0;
    int changedCells = 0;
    int wrongCells = -1;  // against the screen drawn again; -1 when it did not run
    std::string failure;
};

Measured Run(const Scenario& scenario, const Mode& mode, const std::string& games,
             const std::string& dump) {
    PtyProcess::Options options;
    options.rows = kRows;
    options.columns = kColumns;
    options.workingDirectory = games;
    options.env["TERM"] = "xterm-256color";
    options.env["VEXLAN_COLORS"] = mode.colors;
    if (mode.repeat) options.env["XTERM_VERSION"] = "XTerm(379)";
    PtyProcess editor(options, std::vector<std::string>{tk::terminal::testing::EditorBinary()});
    Measured measured;
    auto answered = [&editor] { return editor.WaitForQuiet(150ms, 5s); };
    if (!editor.WaitForText("Vexlan Editor") || !answered()) {
        measured.failure = "no first frame";
        return measured;
    }
    for (const std::string& keys : scenario.before) {
        editor.Send(keys);
        answered();
    }
    std::vector<Emulator::Shown> start = Snapshot(editor.Screen());
    std::size_t sent = editor.Output().size();
    for (const std::string& keys : scenario.counted) {
        editor.Send(keys);
        answered();
    }
    measured.bytes = editor.Output().size() - sent;
    if (!dump.empty()) {
        std::ofstream out(dump + "/" + scenario.name + " - " + mode.name, std::ios::binary);
        out << editor.Output().substr(sent);
    }
    std::vector<Emulator::Shown> shown = Snapshot(editor.Screen());
    measured.changedCells = Differences(start, shown);
    if (editor.Screen().Find(scenario.shown).first < 0) {
        measured.failure = std::string("never showed \"") + scenario.shown + "\"";
        return measured;
    }
    editor.Send("\x0c");  // Ctrl+L: the whole screen again
    answered();
    measured.wrongCells = Differences(shown, Snapshot(editor.Screen()));
    editor.Signal(SIGTERM);
    editor.WaitForExit(5s);
    return measured;
}

// Downs sent as fast as the terminal takes them, the output read meanwhile,
// into the colony list of slot 3 (opened by `before`), back up to the top
// between rounds so the list keeps moving.
void Flood(const std::vector<std::string>& before, const std::string& games) {
    PtyProcess::Options options;
    options.rows = kRows;
    options.columns = kColumns;
    options.workingDirectory = games;
    options.env["TERM"] = "xterm-256color";
    PtyProcess editor(options, std::vector<std::string>{tk::terminal::testing::EditorBinary()});
    if (!editor.WaitForText("Vexlan Editor") || !editor.WaitForQuiet(150ms, 5s)) return;
    for (const std::string& keys : before) {
        editor.Send(keys);
        editor.WaitForQuiet(150ms, 5s);
    }
    constexpr int kRounds = 200;
    constexpr int kKeysPerWrite = 500;
    const std::string down = Downs(kKeysPerWrite);
    const std::string home = "\x1b[H";
    std::size_t sent = editor.Output().size();
    std::chrono::nanoseconds cpu = CpuTime(editor.Pid());
    auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        editor.Send(down);
        editor.Send(home);
        editor.Drain(0ms);
    }
    // Done when the editor has used no CPU for a while: keys still waiting
    // may send nothing for up to a frame's time.
    std::chrono::nanoseconds used = CpuTime(editor.Pid());
    auto lastBusy = std::chrono::steady_clock::now();
    for (;;) {
        editor.Drain(100ms);
        std::chrono::nanoseconds now = CpuTime(editor.Pid());
        if (now == used) break;
        used = now;
        lastBusy = std::chrono::steady_clock::now();
    }
    auto took = lastBusy - started;
    cpu = used - cpu;
    const double keys = double(kRounds) * (kKeysPerWrite + 1);
    std::printf(
        "A flood of %.0f keys (%d writes of %d Downs and a Home) into the colony list:\n"
        "  %.2f us of the editor's CPU a key, %.3f bytes sent a key, within %.0f ms\n",
        keys, kRounds, kKeysPerWrite, double(cpu.count()) / 1000.0 / keys,
        double(editor.Output().size() - sent) / keys,
        std::chrono::duration<double, std::milli>(took).count());
    editor.Signal(SIGTERM);
    editor.WaitForExit(5s);
}

}  // namespace

int main(int argc, char** argv) {
    std::error_code error;
    if ((argc != 2 && argc != 3) ||
        std::filesystem::file_size(std::filesystem::path(argv[1]) / "SAVE3.GAM", error) == 0) {
        (void)std::fprintf(
            stderr, "Usage: %s GAMES_DIR [DUMP_DIR] (with a saved game in SAVE3.GAM)\n", argv[0]);
        return 2;
    }
    std::string games = argv[1];
    std::string dump = argc == 3 ? argv[2] : "";
    // Slot 3 open, the focus in the colony list.
    const std::vector<std::string> slotThree = {
        "\x1b"
        "f",
        "3",
        "\x1b"
        "c"};
    std::vector<std::string> panel = slotThree;
    panel.insert(panel.end(), {"\x1b"
                               "a",
                               "c",
                               "\x1b"
                               "w"});
    const Scenario scenarios[] = {
        {"Down in the colony list", slotThree, {"\x1b[B"}, "Colonies"},
        {"100 Downs in one write", slotThree, {Downs(100)}, "Colonies"},
        {"Opening the Control Panel",
         {"\x1b"
          "f",
          "3",
          "\x1b"
          "a"},
         {"c"},
         "Wallpaper:"},
        // Pressed on the title, moved one column to the right, released.
        {"One-column drag by the title",
         slotThree,
         {"\x1b[<0;30;2M", "\x1b[<32;31;2M", "\x1b[<0;31;2m"},
         "Colonies"},
        {"Wallpaper Default to Shading 1", panel, {"\x1b[B"}, "Shading 1"},
    };
    const Mode modes[] = {
        {"16", "16", false},      {"16 REP", "16", true},       {"256", "256", false},
        {"256 REP", "256", true}, {"true", "truecolor", false}, {"true REP", "truecolor", true},
    };
    std::printf(
        "Bytes from the key to the quiet screen, 80 x 25, slot 3 open (TERM=xterm-256color;\n"
        "REP: XTERM_VERSION set). Per changed cell in brackets.\n");
    std::printf("  %-32s", "");
    for (const Mode& mode : modes) std::printf(" %14s", mode.name);
    std::printf("\n");
    int status = 0;
    std::vector<std::size_t> oneDown;
    for (const Scenario& scenario : scenarios) {
        std::printf("  %-32s", scenario.name);
        std::string notes;
        for (const Mode& mode : modes) {
            Measured m = Run(scenario, mode, games, dump);
            if (&scenario == &scenarios[0]) oneDown.push_back(m.bytes);
            if (!m.failure.empty()) {
                std::printf(" %14s", "failed");
                notes += std::string(" ") + mode.name + ": " + m.failure + ";";
                status = 1;
                continue;
            }
            char cell[32];
            (void)std::snprintf(cell, sizeof cell, "%zu (%.2f)", m.bytes,
                                m.changedCells > 0 ? double(m.bytes) / m.changedCells : 0.0);
            std::printf(" %14s", cell);
            if (m.wrongCells != 0) {
                notes += std::string(" ") + mode.name + ": " + std::to_string(m.wrongCells) +
                         " cells differ from the screen drawn again;";
                status = 1;
            }
            if (&mode == &modes[0])
                notes += " " + std::to_string(m.changedCells) + " cells changed;";
            auto index = static_cast<std::size_t>(&mode - &modes[0]);
            if (&scenario == &scenarios[1] && index < oneDown.size() && oneDown[index] > 0) {
                (void)std::snprintf(cell, sizeof cell, " %s: %.1f x one Down;", mode.name,
                                    double(m.bytes) / double(oneDown[index]));
                notes += cell;
            }
        }
        std::printf("\n   %s\n", notes.c_str());
    }
    Flood(slotThree, games);
    return status;
}

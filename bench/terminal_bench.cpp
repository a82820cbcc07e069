// What the terminal layer sends and how long it takes: the main window's first
// full frame and one Down key in a list, at 80 x 25 and 80 x 50, with the
// bytes per changed cell; and the time from start to the first frame on a
// pseudo-terminal.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/forms.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless.h"
#include "toolkit/placement.h"
#include "toolkit/vt/frame_writer.h"

namespace {

using tk::PlaceGrid;
using tk::terminal::FrameWriter;

// The main window as the editor shows it, with the focus in the planet-type list.
struct MainWindow {
    explicit MainWindow(int rows) : backend(rows), app(backend) {
        vexlan::RegisterWindows(app, state);
        app.Load("frmMain");
        app.Show("frmMain");
        app.DoEvents();  // the first frame, as the loop would present it
        app.Find("frmMain")->operator()("List1", 2).SetFocus();
    }
    const tk::ScreenBuffer& Frame() { return app.Compose(); }
    void Press(int keyCode) { app.Dispatch(tk::InputEvent::Key(keyCode)); }

    tk::HeadlessBackend backend;
    vexlan::AppState state;
    tk::App app;
};

int ChangedCells(const tk::ScreenBuffer& a, const tk::ScreenBuffer& b) {
    int changed = 0;
    for (int row = 0; row < a.Rows(); ++row)
        for (int col = 0; col < a.Columns(); ++col) changed += !(a.At(col, row) == b.At(col, row));
    return changed;
}

void FirstFullFrame(benchmark::State& state) {
    int rows = static_cast<int>(state.range(0));
    MainWindow window(rows);
    tk::ScreenBuffer frame = window.Frame();
    auto where = PlaceGrid(80, rows, rows);
    FrameWriter writer;
    std::size_t bytes = 0;
    for (auto _ : state) {
        writer.Invalidate();
        std::string sent = writer.Render(frame, where);
        bytes = sent.size();
        benchmark::DoNotOptimize(sent);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["cells"] = 80.0 * rows;
    state.counters["bytes_per_cell"] = static_cast<double>(bytes) / (80.0 * rows);
}
BENCHMARK(FirstFullFrame)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

// Down moves the selection one item: two rows of the list change colour.
// The second argument is the colour mode (0 16 colours, 2 256 colours, 3 true colour).
void DownKeyInAList(benchmark::State& state) {
    int rows = static_cast<int>(state.range(0));
    auto colors = static_cast<tk::terminal::ColorMode>(state.range(1));
    MainWindow window(rows);
    window.Press(tk::kKeyDown);  // an item selected, so the next Down moves the selection
    tk::ScreenBuffer before = window.Frame();
    window.Press(tk::kKeyDown);
    tk::ScreenBuffer after = window.Frame();
    auto where = PlaceGrid(80, rows, rows);
    tk::terminal::TerminalTraits options{.colors = colors};
    options.shiftRows = true;  // as xterm's terminfo has it: every changed row is tried for a shift
    FrameWriter writer(options);
    (void)writer.Render(before, where);
    int changed = ChangedCells(before, after);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string down = writer.Render(after, where);
        bytes = down.size();
        benchmark::DoNotOptimize(down);
        std::string back = writer.Render(before, where);  // and up again, for the next round
        benchmark::DoNotOptimize(back);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["changed_cells"] = changed;
    state.counters["bytes_per_changed_cell"] =
        changed > 0 ? static_cast<double>(bytes) / changed : 0.0;
}
BENCHMARK(DownKeyInAList)
    ->ArgsProduct({{25, 50},
                   {static_cast<int>(tk::terminal::ColorMode::kSixteen),
                    static_cast<int>(tk::terminal::ColorMode::kIndexed256),
                    static_cast<int>(tk::terminal::ColorMode::kTrueColor)}})
    ->Unit(benchmark::kMicrosecond);

std::string EditorBinary() {
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "vexlan-editor").string();
}

// From fork to the first frame fully received on a pseudo-terminal: process
// start, loading the windows and the settings, composing and sending.
void StartToFirstFrame(benchmark::State& state) {
    std::string binary = EditorBinary();
    if (!std::filesystem::exists(binary)) {
        state.SkipWithError(("not built: " + binary).c_str());
        return;
    }
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / "vexlan-bench";
    std::filesystem::create_directories(scratch);
    int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        struct winsize size {};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = 80;
        int master = -1;
        auto started = std::chrono::steady_clock::now();
        pid_t child = forkpty(&master, nullptr, nullptr, &size);
        if (child == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            if (chdir(scratch.c_str()) != 0) _exit(126);
            execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The first frame clears the screen (after the setup's own clear, which
        // does not reset the colours first) and ends by setting the cursor's visibility.
        std::string received;
        std::size_t clear = std::string::npos;
        for (;;) {
            pollfd ready{master, POLLIN, 0};
            if (poll(&ready, 1, 5000) <= 0) break;
            char bytes[16384];
            ssize_t count = read(master, bytes, sizeof bytes);
            if (count <= 0) break;
            received.append(bytes, static_cast<std::size_t>(count));
            if (clear == std::string::npos) clear = received.find("\x1b[0m\x1b[H\x1b[2J");
            if (clear != std::string::npos && received.find("\x1b[?25", clear) != std::string::npos)
                break;
        }
        auto shown = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - started).count());
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        close(master);
        if (clear == std::string::npos) {
            state.SkipWithError("no frame arrived");
            break;
        }
        state.counters["bytes"] = static_cast<double>(received.size());
    }
    std::filesystem::remove_all(scratch);
}
BENCHMARK(StartToFirstFrame)
    ->Arg(25)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

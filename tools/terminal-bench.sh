#!/usr/bin/env bash
# Measures the Release build against what a player might run instead, side by
# side from one run. First, start to first frame and peak memory of a static
# floor program built here that only sets raw mode and writes the editor's
# own first frame, of the editor (slot 3 opened, a Down in the colony list,
# the Control Panel open), and of hexedit on a saved game when it is
# installed, as ratios so a busy machine does not mislead, and the start once
# more through tools/pty-first-frame.py, which shares no code with the
# harness, so the two can be set side by side. Then the bytes of
# the Down in the colony list, opening the Control Panel, a one-column drag
# and a wallpaper change in 16, 256 and true colour, without and with REP;
# the terminal benchmark (first full frame, one Down key in a list: compose
# and encode); and the same two main-window frames through curses with both
# byte counts side by side.
# Usage: tools/terminal-bench.sh   (BUILD=dir chooses the build directory,
# RUNS=n the interleaved runs per program and screen size, 30 unless told)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build-bench}
runs=${RUNS:-30}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXLAN_BENCH=ON >/dev/null
cmake --build "$build" -j8 --target bench_terminal_bench bench_start_and_memory \
  bench_screen_bytes vexlan-editor vexlan-sample-saves >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/games"
sample=$build/vexlan-sample-saves
[ -x "$sample" ] || sample=$build/tools/vexlan-sample-saves
"$sample" "$work/games" >/dev/null
# A saved game in slot 3, where the measured keys open one.
cp "$work/games/SAVE1.GAM" "$work/games/SAVE3.GAM"
# Each program is started from a copy written from start to end, as an
# installer writes it: a file the linker wrote piece by piece is mapped by
# the kernel in more, smaller page faults, which here cost up to a tenth of
# a millisecond at start, more for the larger program.
cp "$build/vexlan-editor" "$work/vexlan-editor"
editor=$work/vexlan-editor

# The least a terminal program does to show the same first frame: raw mode,
# the editor's own first bytes in one write, then wait for q. Linked statically.
cat >"$work/floor.c" <<'EOF'
#include <termios.h>
#include <unistd.h>

#include "frame.h"

int main(void) {
    struct termios saved, raw;
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    if (write(STDOUT_FILENO, frame, sizeof frame) < 0) return 1;
    for (char key; read(STDIN_FILENO, &key, 1) == 1 && key != 'q';) {
    }
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return 0;
}
EOF
for rows in 25 50; do
  mkdir "$work/floor$rows"
  "$build/bench/bench_start_and_memory" --first-frame "$rows" "$work/games" "$editor" \
    >"$work/floor$rows/bytes"
  {
    echo 'static const unsigned char frame[] = {'
    od -An -tu1 -v "$work/floor$rows/bytes" | tr -s ' \n' ',' | sed 's/^,//; s/,$//'
    echo '};'
  } >"$work/floor$rows/frame.h"
  cc -O2 -static -I"$work/floor$rows" "$work/floor.c" -o "$work/floor$rows/linked"
  cp "$work/floor$rows/linked" "$work/floor$rows/floor"
done

echo "vexlan-editor: $(ldd "$editor" 2>&1 | tr -s ' \t\n' ' ')"
# Ratios hold up on a busy machine, differences in milliseconds less so.
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs"
others=(-- vexlan-editor '\ef,3,\ec,\e[B,\ea,c' "Control Panel" "$editor")
if command -v hexedit >/dev/null; then
  others+=(-- hexedit '\e[B,\e[B' SAVE1.GAM hexedit SAVE1.GAM)
else
  echo "(hexedit is not installed; with it, it is measured alongside)"
fi
for rows in 25 50; do
  "$build/bench/bench_start_and_memory" "$rows" "$runs" "$work/games" \
    "same frame" - - "$work/floor$rows/floor" "${others[@]}"
done
# The same start-up measured by a harness that shares none of that code.
if command -v python3 >/dev/null; then
  for rows in 25 50; do
    python3 tools/pty-first-frame.py "$rows" "$runs" "$work/games" "$work/floor$rows/floor" "$editor"
  done
else
  echo "(python3 is not installed; with it, an outside harness measures the start too)"
fi
echo

"$build/bench/bench_screen_bytes" "$work/games"
echo

"$build/bench/bench_terminal_bench"

cat >"$work/compare.cpp" <<'EOF'
// The same frames through our writer and through curses (newterm on a file).
#define _XOPEN_SOURCE_EXTENDED 1
#include <ncursesw/curses.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "app/forms.h"
#include "toolkit/application.h"
#include "toolkit/cp437.h"
#include "toolkit/headless/headless.h"
#include "toolkit/vt/frame_writer.h"

namespace {

constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
int Ansi(int pc) { return kAnsi[pc & 7] + (pc & 8); }

void Draw(const tk::ScreenBuffer& frame) {
    for (int row = 0; row < frame.Rows(); ++row)
        for (int col = 0; col < frame.Columns(); ++col) {
            const tk::Cell& cell = frame.At(col, row);
            wchar_t glyph[2] = {static_cast<wchar_t>(tk::Cp437ToUnicode(cell.ch)), 0};
            cchar_t shown;
            setcchar(&shown, glyph, A_NORMAL, static_cast<short>(cell.attr + 1), nullptr);
            mvadd_wch(row, col, &shown);
        }
}

long CursesBytes(FILE* out, const tk::ScreenBuffer& frame) {
    long before = ftell(out);
    Draw(frame);
    refresh();
    fflush(out);
    return ftell(out) - before;
}

void Compare(int rows) {
    tk::HeadlessBackend backend(rows);
    vexlan::AppState state;
    tk::App app(backend);
    vexlan::RegisterWindows(app, state);
    app.Load("frmMain");
    app.Show("frmMain");
    app.DoEvents();
    app.Find("frmMain")->operator()("List1", 2).SetFocus();
    app.Dispatch(tk::InputEvent::Key(tk::kKeyDown));
    tk::ScreenBuffer before = app.Compose();
    app.Dispatch(tk::InputEvent::Key(tk::kKeyDown));
    tk::ScreenBuffer after = app.Compose();
    before.cursorVisible = after.cursorVisible = false;

    tk::terminal::FrameWriter writer;
    auto where = tk::PlaceGrid(80, rows, rows);
    std::size_t oursFull = writer.Render(before, where).size();
    std::size_t oursDown = writer.Render(after, where).size();

    setenv("LINES", std::to_string(rows).c_str(), 1);
    setenv("COLUMNS", "80", 1);
    FILE* out = tmpfile();
    FILE* in = fopen("/dev/null", "r");
    SCREEN* screen = newterm("xterm-256color", out, in);
    set_term(screen);
    start_color();
    curs_set(0);
    leaveok(stdscr, TRUE);
    for (int attr = 0; attr < 256; ++attr)
        init_extended_pair(attr + 1, Ansi(attr & 15), Ansi(attr >> 4));
    long cursesFull = CursesBytes(out, before);
    long cursesDown = CursesBytes(out, after);
    endwin();
    delscreen(screen);
    fclose(out);
    fclose(in);

    int changed = 0;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 80; ++col) changed += !(before.At(col, row) == after.At(col, row));
    std::printf("80 x %d  first frame: ours %zu bytes, curses %ld bytes\n", rows, oursFull,
                cursesFull);
    std::printf("80 x %d  Down in a list (%d cells changed): ours %zu bytes (%.2f per cell), "
                "curses %ld bytes (%.2f per cell)\n",
                rows, changed, oursDown, double(oursDown) / changed, cursesDown,
                double(cursesDown) / changed);
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "C.UTF-8");
    Compare(25);
    Compare(50);
}
EOF
mapfile -t libs < <(find "$build" -name 'lib*.a' -not -path '*/_deps/*')
g++ -std=c++20 -O2 -I. "$work/compare.cpp" -o "$work/compare" \
  -Wl,--start-group "${libs[@]}" -Wl,--end-group -lncursesw
echo
"$work/compare"

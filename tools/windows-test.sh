#!/usr/bin/env bash
# Builds the Windows test programs in the cross build (build-windows/, or
# BUILD_DIR) and runs them under Wine through CTest's emulator, then the
# real program inside tmux (tools/windows-smoke.sh), in a throw-away Wine
# prefix.
#   tools/windows-test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh windows-test
build=${1:-build-windows}
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVEXLAN_WERROR=ON -DVEXLAN_TESTS=ON >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"

# A prefix of its own, made afresh (wineboot) and without a display, so that
# Wine's consoles are the terminal kind whatever the caller's desktop.
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# The server kept running, and Wine's own services started once with their
# output away from CTest's pipes: otherwise they inherit the first test's
# output and CTest waits for them until its timeout.
wineserver -p
wineboot -i >/dev/null 2>&1
wine cmd /c exit >/dev/null 2>&1
# Under load Wine now and then ends a program at once, before the test in it
# has run or said anything; such a test is run once more. One that fails
# when it runs still fails.
ctest --test-dir "$build" --output-on-failure -j"${JOBS:-$(nproc)}" --repeat until-pass:2
tools/windows-smoke.sh "$build"

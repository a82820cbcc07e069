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
#
# wineserver serves a prefix from /tmp/wine-*/server-DEV-INODE, named after
# the prefix folder's device and inode, and works in that folder, so a
# removed prefix's inode is free again while its server still runs:
# `wineserver -k` returns before the server has ended. A new prefix that
# gets that inode would have its programs talk to a server on its way out,
# which ends them at once, before they run or say anything. So a prefix
# whose name a running server has is not used (it stays until the end, to
# keep its inode taken), and ours is removed only once its server has gone.
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
serverName() { stat -c 'server-%D' "$1" | tr -d '\n'; printf -- '-%x' "$(stat -c %i "$1")"; }
serversOf() {
  local name=$1 cwd proc
  for proc in /proc/[0-9]*; do
    cwd=$(readlink "$proc/cwd" 2>/dev/null) || continue
    [[ $cwd == */"$name" ]] && echo "${proc#/proc/}"
  done
  return 0
}
taken=()
for _ in 1 2 3 4 5; do
  WINEPREFIX=$(mktemp -d)
  [ -z "$(serversOf "$(serverName "$WINEPREFIX")")" ] && break
  taken+=("$WINEPREFIX")
done
export WINEPREFIX
name=$(serverName "$WINEPREFIX")
cleanup() {
  wineserver -k 2>/dev/null || true
  local pid
  for pid in $(serversOf "$name"); do
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; fi
  done
  rm -rf "$WINEPREFIX" "${taken[@]}" /tmp/wine-*/"$name"
}
trap cleanup EXIT
# The server kept running, and Wine's own services started once with their
# output away from CTest's pipes: otherwise they inherit the first test's
# output and CTest waits for them until its timeout.
wineserver -p
wineboot -i >/dev/null 2>&1
wine cmd /c exit >/dev/null 2>&1
ctest --test-dir "$build" --output-on-failure -j"${JOBS:-$(nproc)}"
tools/windows-smoke.sh "$build"

#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64 (installing it and Wine
# where missing, as root; otherwise it says what to install), warnings as
# errors, into build-windows/ (or BUILD_DIR).
#   tools/windows-build.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh windows
build=${1:-build-windows}
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVEXLAN_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

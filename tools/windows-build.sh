#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64 (installing it and Wine
# where missing, as root; otherwise it says what to install), warnings as
# errors, into build-windows/ (or BUILD_DIR), and packs them into the zip:
#   BUILD_DIR/vexlan-editor.exe, BUILD_DIR/tools/vexlan-sample-saves.exe (extras\ in the zip),
#   BUILD_DIR/vexlan-editor-<version>-windows-x86_64.zip
#   tools/windows-build.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh windows
build=${1:-build-windows}
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVEXLAN_WERROR=ON >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"
rm -f "$build"/vexlan-editor-*-windows-x86_64.zip
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(ls "$build"/vexlan-editor-*-windows-x86_64.zip)
contents=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
[ "$contents" = "README.txt START.txt extras/vexlan-sample-saves.exe vexlan-editor.exe " ] || {
  echo "windows-build: unexpected files in $zip: $contents" >&2
  exit 1
}
# The exe carries its resources: icon, version information, manifest.
x86_64-w64-mingw32-objdump -h "$build/vexlan-editor.exe" | grep -q '\.rsrc' || {
  echo "windows-build: $build/vexlan-editor.exe has no resource section" >&2
  exit 1
}
echo "windows-build: $build/vexlan-editor.exe and $zip"

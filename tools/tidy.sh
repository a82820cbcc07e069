#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy, every finding an error) over
# every source file of the tree, with the compile commands of a configured
# build (default build-test/, as ./test.sh leaves it). Given the Windows
# cross build (build-windows/, as tools/windows-build.sh leaves it), over
# what only that build compiles, with the mingw-w64 headers.
#   tools/tidy.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh lint
build=${1:-build-test}
[ -f "$build/compile_commands.json" ] || { echo "tidy.sh: configure $build first (./test.sh)" >&2; exit 2; }
# Only the tree's own files; the include roots are links back into it.
# The compile commands are g++'s: clang need not know every warning option.
files="$PWD/(platform|toolkit|editor|appearance|about|app|tests|tools|bench)/"
extra=(-extra-arg=-Wno-unknown-warning-option)
if grep -q '^CMAKE_TOOLCHAIN_FILE:.*mingw-w64' "$build/CMakeCache.txt"; then
  compiler=x86_64-w64-mingw32-g++-posix  # as cmake/mingw-w64-x86_64.cmake names it
  files="$PWD/(platform/windows|toolkit/windows|app/screen/windows|tests/windows_console|tests/platform/windows_|tests/app/windows_)"
  extra+=(-extra-arg=--target=x86_64-w64-mingw32 -extra-arg=-nostdinc++)
  # Its C++ library and the Windows headers; clang brings its own intrinsics.
  while read -r dir; do
    [[ -f $dir/immintrin.h || $dir == */include-fixed ]] && continue
    extra+=(-extra-arg=-isystem -extra-arg="$dir")
  done < <("$compiler" -E -x c++ - -v </dev/null 2>&1 |
    sed -n '/#include <...> search starts here:/,/End of search list/p' | sed -n 's/^ //p')
fi
run-clang-tidy-16 -p "$build" -j"$(nproc)" -quiet "${extra[@]}" "$files" >"$build/tidy.log" 2>&1 || {
  grep -E '(error|warning):' "$build/tidy.log" | sort -u >&2
  echo "tidy: findings above (whole log in $build/tidy.log)" >&2
  exit 1
}
echo "tidy: clean"

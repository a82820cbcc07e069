#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy, every finding an error) over
# every source file of the tree, with the compile commands of a configured
# build (default build-test/, as ./test.sh leaves it).
#   tools/tidy.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh lint
build=${1:-build-test}
[ -f "$build/compile_commands.json" ] || { echo "tidy.sh: configure $build first (./test.sh)" >&2; exit 2; }
# Only the tree's own files; the include roots are links back into it.
# The compile commands are g++'s: clang need not know every warning option.
run-clang-tidy-16 -p "$build" -j"$(nproc)" -quiet -extra-arg=-Wno-unknown-warning-option \
  "$PWD/(platform|toolkit|editor|appearance|about|app|tests|tools|bench)/" >"$build/tidy.log" 2>&1 || {
  grep -E '(error|warning):' "$build/tidy.log" | sort -u >&2
  echo "tidy: findings above (whole log in $build/tidy.log)" >&2
  exit 1
}
echo "tidy: clean"

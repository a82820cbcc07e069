#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one
# for the given number of seconds (default 600).
#   tools/fuzz.sh [seconds] [target ...]
#     targets: savegame_reading settings_reading input_decoder terminfo_reading
# New inputs go to build-fuzz/corpus/<target>/; the kept corpus in
# tests/fuzz/corpus/<target>/ is read, never written. A finding is saved as
# build-fuzz/findings/<target>/crash-* and ends the script with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(savegame_reading settings_reading input_decoder terminfo_reading)
tools/deps.sh fuzz
build=${VEXLAN_FUZZ_BUILD:-build-fuzz}
compiler=${CXX_FUZZ:-clang++-14}
command -v "$compiler" >/dev/null || { echo "fuzz.sh: $compiler not found (apt-get install clang-14 libclang-rt-14-dev)" >&2; exit 1; }

# The project itself, with the fuzz targets on and only what they need built.
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXLAN_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz -j"$(nproc)" >/dev/null

# A memory file system keeps the per-input file writes cheap.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# The saved game's leader table lies past 57,000 bytes; let inputs reach it.
declare -A max_len=([savegame_reading]=66000 [settings_reading]=8192 [terminfo_reading]=8192)
status=0
for target in "${targets[@]}"; do
  program="$build/fuzz_$target"
  [ -x "$program" ] || { echo "fuzz.sh: unknown target $target" >&2; exit 2; }
  work="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$work" "$findings"
  echo "== $target for ${seconds}s"
  if ! "$program" -max_total_time="$seconds" -max_len="${max_len[$target]:-4096}" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" "tests/fuzz/corpus/$target"; then
    echo "== $target: finding saved in $findings" >&2
    status=1
  fi
done
exit $status

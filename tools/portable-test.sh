#!/usr/bin/env bash
# Builds the program and its tests with only what every POSIX system has
# (VEXLAN_PORTABLE_POSIX: none of Linux's own calls, no console, no gpm),
# here on Linux, with the sanitizers and warnings as errors, into
# build-portable/ (or BUILD_DIR), and runs the tests:
#   tools/portable-test.sh [BUILD_DIR]
# JOBS sets how many compile and test at once (the machine's cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
build=${1:-build-portable}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVEXLAN_TESTS=ON -DVEXLAN_WERROR=ON \
  -DVEXLAN_SANITIZE=ON -DVEXLAN_PORTABLE_POSIX=ON >/dev/null
cmake --build "$build" -j"$jobs"
# Nothing of Linux's own reached the program: no gpm, no console requests.
if nm -C "$build/vexlan-editor" | grep -E ' U (Gpm_|gpm_|timer_create|getrandom|pipe2)' >&2; then
  echo "portable-test: the portable program calls Linux's own functions (above)" >&2
  exit 1
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j"$jobs"

#!/usr/bin/env bash
# Builds the test build (sanitizers on, warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh test
build=build-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVEXLAN_TESTS=ON -DVEXLAN_BENCH=ON \
  -DVEXLAN_WERROR=ON -DVEXLAN_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

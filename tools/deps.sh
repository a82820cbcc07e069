#!/usr/bin/env bash
# Checks for what the build, the tests and the benchmarks need; installs what
# is missing when run as root, otherwise prints the apt-get line and fails.
# Usage: tools/deps.sh [build|test|fuzz|package|lint|console|windows|windows-test|all]
set -euo pipefail
mode=${1:-test}
if [ "$mode" = all ]; then
  # What CI needs, installed once before its lanes run side by side.
  for each in lint build test fuzz package console windows windows-test; do "$0" "$each"; done
  exit 0
fi

# package:probe  (a probe is a command on PATH or a file that must exist)
required=(
  "cmake:cmd:cmake"
  "g++:cmd:g++"
  "make:cmd:make"
  # gpm's client library, for the mouse on the Linux console
  "libgpm-dev:file:/usr/include/gpm.h"
)
if [ "$mode" = fuzz ]; then
  required+=(
    "clang-14:cmd:clang++-14"
    "libclang-rt-14-dev:file:/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a"
  )
fi
if [ "$mode" = package ]; then
  required+=(
    "dpkg-dev:cmd:dpkg-shlibdeps"  # CPack computes the package's dependencies with it
    "man-db:cmd:man"
    "groff-base:cmd:groff"
    "binutils:cmd:readelf"
    "lintian:cmd:lintian"
  )
fi
# The format check uses the clang-format the tree is formatted with; clang-tidy
# 16 is the first in Debian 12 with misc-const-correctness.
if [ "$mode" = lint ]; then
  required+=(
    "clang-format-14:cmd:clang-format-14"
    "clang-tidy-16:cmd:clang-tidy-16"
  )
fi
# The real-console test: a virtual PC with Debian's kernel and a busybox initramfs.
if [ "$mode" = console ]; then
  required+=(
    "qemu-system-x86:cmd:qemu-system-x86_64"
    "linux-image-amd64:file:/boot"
    "busybox-static:cmd:busybox"
    "cpio:cmd:cpio"
    "ncurses-base:file:/lib/terminfo/l/linux"
  )
fi
# The Windows programs, cross-built with mingw-w64 and run under Wine.
if [ "$mode" = windows ] || [ "$mode" = windows-test ]; then
  required+=(
    "g++-mingw-w64-x86-64-posix:cmd:x86_64-w64-mingw32-g++-posix"
    "wine:cmd:wine"
    "wine64:file:/usr/lib/wine/wine64"
    "unzip:cmd:unzip"  # looks into the zip
  )
fi
if [ "$mode" = windows-test ]; then
  required+=(
    "googletest:file:/usr/src/googletest/CMakeLists.txt"  # built for Windows from source
    "tmux:cmd:tmux"
    "util-linux:cmd:script"
  )
fi
if [ "$mode" = test ]; then
  required+=(
    "nlohmann-json3-dev:file:/usr/include/nlohmann/json.hpp"  # reads --list --json back
    "groff-base:cmd:groff"                                    # checks the manual pages
    "libgtest-dev:file:/usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake"
    "libgmock-dev:file:/usr/include/gmock/gmock.h"
    "libbenchmark-dev:file:/usr/include/benchmark/benchmark.h"
    "libvterm-dev:file:/usr/include/vterm.h"
    "tmux:cmd:tmux"
    # curses: our reading of terminfo checked against its own; the benchmark's comparison
    "libncurses-dev:file:/usr/include/ncursesw/curses.h"
    "e2fsprogs:cmd:chattr"
    "util-linux:cmd:script"
  )
fi

missing=()
for entry in "${required[@]}"; do
  pkg=${entry%%:*}
  rest=${entry#*:}
  kind=${rest%%:*}
  probe=${rest#*:}
  # The package database decides where there is one; the probe elsewhere.
  if command -v dpkg-query >/dev/null 2>&1; then
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$pkg")
    continue
  fi
  case $kind in
    cmd) command -v "$probe" >/dev/null 2>&1 || missing+=("$pkg") ;;
    file) [ -e "$probe" ] || missing+=("$pkg") ;;
  esac
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Another installer may hold the package database for a while: wait for it.
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Install them (as root, or with sudo) with:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# Builds the release build and starts the editor: on the demo saved games in
# build/demo (written the first time), or in DIR when one is given.
# Usage: ./run.sh [DIR]
set -euo pipefail
if [ $# -gt 1 ]; then
  echo "Usage: ./run.sh [DIR]" >&2
  exit 2
fi
dir=
if [ $# -eq 1 ]; then
  if [ ! -d "$1" ]; then
    echo "run.sh: $1 is not a directory" >&2
    exit 2
  fi
  dir=$(cd "$1" && pwd)
fi
cd "$(dirname "$0")"
root=$(pwd)
tools/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target vexlan-editor vexlan-sample-saves
if [ -z "$dir" ]; then
  dir=$root/build/demo
  if [ ! -d "$dir" ]; then
    # Written aside and moved in, so an interrupted first run is redone.
    rm -rf "$dir.new"
    mkdir -p "$dir.new"
    build/tools/vexlan-sample-saves "$dir.new" >/dev/null
    mv "$dir.new" "$dir"
    echo "Sample saved games written to build/demo"
  fi
fi
cd "$dir"
exec "$root/build/vexlan-editor"

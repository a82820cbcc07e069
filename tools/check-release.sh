#!/usr/bin/env bash
# Builds what ships (the Release configuration, warnings as errors) into
# build-release/, installs it into a temporary prefix and runs the installed
# program's --version, which must name the project's version.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh build
build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXLAN_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
version=$(sed -n 's/^project(VexlanEditor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
said=$("$prefix/bin/vexlan-editor" --version)
if [ "$said" != "vexlan-editor $version" ]; then
  echo "check-release: the installed program says \"$said\", expected \"vexlan-editor $version\"" >&2
  exit 1
fi
echo "release: built, installed and run: $said"

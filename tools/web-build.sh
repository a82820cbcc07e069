#!/usr/bin/env bash
# Builds the page into build-web/site/, a static folder any web server can
# serve: the editor's program for the web (emscripten), xterm.js from npm,
# the page and the sample saves. Installs what is missing first.
# usage: tools/web-build.sh [--tests]   (--tests: the node test programs too)
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
[[ "${1:-}" == "--tests" ]] && tests=ON

need=()
command -v em++ >/dev/null || need+=(emscripten)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
if ((${#need[@]})); then
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
# em++ runs its JS tools with node and needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
(cd web && npm ci --no-audit --no-fund --loglevel=error)

cmake --preset web -DVEXLAN_TESTS=$tests >/dev/null
targets=(vexlan-editor vexlan-sample-saves)
[[ $tests == ON ]] && targets+=(test_platform test_savegame test_toolkit test_vt test_editor test_appearance test_about)
cmake --build build-web/cmake -j"${VEXLAN_JOBS:-4}" --target "${targets[@]}"

site=build-web/site
rm -rf "$site"
mkdir -p "$site/xterm" "$site/samples"
cp web/index.html web/page.js web/style.css "$site/"
cp build-web/cmake/vexlan-editor.js build-web/cmake/vexlan-editor.wasm "$site/"
cp web/node_modules/@xterm/xterm/lib/xterm.js web/node_modules/@xterm/xterm/css/xterm.css \
   web/node_modules/@xterm/addon-fit/lib/addon-fit.js "$site/xterm/"
# The Node of Debian 12's emscripten era: without this flag Node 20's fetch
# takes the place of the file reading the generated loader expects.
node --no-experimental-fetch build-web/cmake/tools/vexlan-sample-saves.js "$site/samples" >/dev/null
# What the page copies into its own storage for "Try the sample saves".
(cd "$site/samples" && ls | grep -v '^list\.txt$' >list.txt)
echo "built $site"

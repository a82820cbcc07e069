#!/usr/bin/env bash
# The page's tests: builds the site and the test programs in one emscripten
# build (tools/web-build.sh --tests), runs the test programs under node,
# then the site in Debian's Chromium, headless, against a loopback server
# (web/test/).
# VEXLAN_SCREENSHOT=FILE.png keeps a picture of the page after the edit.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v chromium >/dev/null; then
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        chromium fonts-dejavu-core
fi
tools/web-build.sh --tests
ctest --test-dir build-web/cmake --output-on-failure -j"${VEXLAN_JOBS:-4}"
cd web
node --test test/page.test.js

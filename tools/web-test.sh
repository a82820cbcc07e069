#!/usr/bin/env bash
# The page's tests: builds the site (tools/web-build.sh) and runs it in
# Debian's Chromium, headless, against a loopback server (web/test/).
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
tools/web-build.sh
cd web
node --test test/page.test.js

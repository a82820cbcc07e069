#!/usr/bin/env bash
# The page's figures (doc/PERFORMANCE.md): bytes loaded gzipped, navigation
# to the first frame against a static page that writes the same frame, and
# key to frame, in Debian's headless Chromium. Builds the site first.
# usage: tools/web-bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/web-build.sh >/dev/null
cd web
node bench/bench.js ../build-web/site "${1:-7}"

#!/usr/bin/env bash
# Serves the built page (tools/web-build.sh) on this machine only, for a
# local try: http://127.0.0.1:8033/ unless a port is given.
# usage: tools/web-serve.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -f build-web/site/index.html ]] || { echo "no site: run tools/web-build.sh first" >&2; exit 1; }
exec node web/serve.js build-web/site "${1:-8033}"

#!/usr/bin/env bash
# Formats each manual page (source or .gz) with every groff warning on, and
# through man as a reader would; any warning fails.
# Usage: tools/man-lint.sh PAGE...
set -euo pipefail
status=0
for page in "$@"; do
  text() { if [[ $page == *.gz ]]; then gzip -dc -- "$page"; else cat -- "$page"; fi; }
  warnings=$(text | LC_ALL=C.UTF-8 groff -ww -z -man -Tutf8 2>&1 || echo "groff failed")
  if command -v man >/dev/null 2>&1; then
    more=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -- "$page" 2>&1 >/dev/null ||
      echo "man failed")
    warnings=$(printf '%s\n%s' "$warnings" "$more")
  fi
  if [ -n "${warnings//$'\n'/}" ]; then
    printf '%s:\n%s\n' "$page" "$warnings" >&2
    status=1
  fi
done
exit $status

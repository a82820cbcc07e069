#!/usr/bin/env bash
# Runs a Windows test program under Wine with a console of its own, as the
# emulator of the tests that need one. Wine gives a program a console only
# when it runs on a terminal, so this one runs on a pseudo-terminal of
# 100 x 30 (script). Its standard output goes to a file, read back
# afterwards, so that what Wine draws of the console on that terminal stays
# out of it; its standard error stays on the terminal (and is lost), as Wine
# learns the console's size from whichever of the two is the terminal.
set -uo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# script's own input stays open and silent until the program has ended: at
# the end of its input, script types the terminal's end-of-file character,
# which Wine would pass on to the program as a key.
mkfifo "$work/input"
sleep 3600 >"$work/input" &
quiet=$!
printf -v command '%q ' wine "$@"
printf -v out '%q' "$work/out"
printf -v status '%q' "$work/status"
script -qc "stty cols 100 rows 30; $command >$out; echo \$? >$status; kill $quiet" /dev/null \
  <"$work/input" >/dev/null
kill "$quiet" 2>/dev/null
cat "$work/out" 2>/dev/null
exit "$(cat "$work/status" 2>/dev/null || echo 1)"

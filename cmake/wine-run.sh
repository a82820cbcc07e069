#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, as CTest's emulator:
# Wine's own chatter off, the program's status passed on. WINEPREFIX is the
# caller's (tools/windows-test.sh makes a throw-away one).
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"

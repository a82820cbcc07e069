#!/usr/bin/env bash
# The real vexlan-editor.exe under Wine inside tmux, typed at as a user
# would: the main window drawn, Alt+F and 3 open slot 3 with its leaders,
# a changed factories value written (only that word of the file differs from
# a copy, and --list shows it), File -> Exit ends it with status 0; started
# in a folder without saved games, the game's folder is chosen in the folder
# window and slot 3 opened there; then once more ended by Ctrl+C, which Wine
# raises as a console control event. Each time the terminal is as it was and
# takes commands. Run by
# tools/windows-test.sh, in its Wine prefix.
#   tools/windows-smoke.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")
editor=$build/vexlan-editor.exe
samples=$build/tools/vexlan-sample-saves.exe
[ -f "$editor" ] && [ -f "$samples" ] || { echo "windows-smoke: build $build first" >&2; exit 2; }

work=$(mktemp -d)
socket=$work/tmux.sock
tmux_() { tmux -S "$socket" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "windows-smoke: $*" >&2
  echo "--- the screen:" >&2
  tmux_ capture-pane -p >&2 || true
  exit 1
}
screen() { tmux_ capture-pane -p; }
# Waits up to 30 s for the screen to show `text`.
await() {
  for _ in $(seq 300); do
    grep -qF -- "$1" <<<"$(screen)" && return 0
    sleep 0.1
  done
  fail "waited in vain for: $1"
}

game=$work/game
wine "$samples" "$game" >/dev/null
cp "$game/SAVE1.GAM" "$game/SAVE3.GAM"  # the sample set leaves slot 3 empty
cp "$game/SAVE3.GAM" "$work/SAVE3.copy"
wine "$editor" --list "$game" >"$work/list.before"

# A plain shell on a terminal of 100 x 30, with no prompt to get in the way.
tmux_ -f /dev/null new-session -d -x 100 -y 30 "env PS1= bash --norc --noprofile"
tmux_ set-option -g status off
tmux_ send-keys "cd '$game' && stty -a >'$work/stty.before'" Enter
# Wine's console host gives the terminal its modes back as it ends, a second
# or more after the program: the shell waits for it before it says the
# program's status, or it would take the modes of the console for its own.
tmux_ send-keys "ended() { local s=\$?; while ps -t \"\$(tty)\" -o comm= | grep -q conhost; do sleep 0.1; done; echo \"status=\$s\"; }" Enter
run() {
  tmux_ send-keys "clear; wine '$editor' --no-backup; ended" Enter
  await "Vexlan Editor"
  await "File  About"
}
# The terminal after the program: its modes as before, and a command runs.
check_terminal() {
  # Quoted apart, so the typed line itself is never taken for the answer.
  tmux_ send-keys "clear; stty -a >'$work/stty.after'; echo 'terminal'' takes commands'" Enter
  await "terminal takes commands"
  cmp -s "$work/stty.before" "$work/stty.after" ||
    fail "the terminal's modes changed: $(diff "$work/stty.before" "$work/stty.after")"
}

run
tmux_ send-keys M-f
await "Save 3"
tmux_ send-keys 3
await "Ardent"  # the first leader of the sample game
# Colonists, then Tab to Factories (its whole text selected), a new value, Write Changes.
tmux_ send-keys M-o Tab 4 3 2 1
await "[4321"
tmux_ send-keys M-w
sleep 1
wine "$editor" --list "$game" >"$work/list.after"
changed=$(diff "$work/list.before" "$work/list.after" | grep -c '^[<>]' || true)
[ "$changed" = 2 ] || fail "--list shows other changes than one colony's:
$(diff "$work/list.before" "$work/list.after")"
grep -q ' 4321 ' <(diff "$work/list.before" "$work/list.after" | grep '^>') ||
  fail "the factories value is not 4321 in --list"
# Only the word of factories differs from the copy.
bytes=$(cmp -l "$work/SAVE3.copy" "$game/SAVE3.GAM" | awk '{print $1}' | tr '\n' ' ' || true)
set -- $bytes
{ [ $# -ge 1 ] && [ $# -le 2 ] && { [ $# = 1 ] || [ $(($2 - $1)) = 1 ]; }; } ||
  fail "other bytes than one word differ: $bytes"
[ "$(stat -c %s "$game/SAVE3.GAM")" = "$(stat -c %s "$work/SAVE3.copy")" ] || fail "the size changed"

tmux_ send-keys M-f
await "Exit"
tmux_ send-keys x
await "status=0"
check_terminal

# Started where there is no saved game, as a double-click starts it: the
# notice offers Choose Folder, whose window goes up to the parent with ..
# and chooses the game's folder, marked as holding saved games, with Enter.
mkdir "$work/elsewhere"
tmux_ send-keys "clear; cd '$work/elsewhere' && wine '$editor' --no-backup; ended" Enter
await "Choose Folder"
tmux_ send-keys Right Enter
await "Choose the Game's Folder"
tmux_ send-keys . Enter
await "saved games"
tmux_ send-keys g Enter
tmux_ send-keys M-f
await "Save 3"
tmux_ send-keys 3
await "Ardent"
tmux_ send-keys M-f
await "Exit"
tmux_ send-keys x
await "status=0"
tmux_ send-keys "cd '$game'" Enter
check_terminal

# Ctrl+C: Wine makes a control event of it, even with Ctrl+C processing off.
run
tmux_ send-keys C-c
await "status="
echo "windows-smoke: after Ctrl+C: $(screen | grep -o "status=[0-9]*")"
grep -q "Vexlan Editor" <<<"$(screen)" && fail "the editor's screen stayed after Ctrl+C"
check_terminal
echo "windows-smoke: the editor opened slot 3, wrote one word, found the game's folder from elsewhere, and left the terminal as it was"

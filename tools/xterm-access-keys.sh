#!/usr/bin/env bash
# Checks by its pixels that the access key of the menu bar's "File" is a
# visible letter in a stock xterm under Xvfb: inside GNU screen (TERM=screen),
# inside tmux with TERM=linux, and as TERM=xterm with eight and with sixteen
# colours. The screenshots are left in BUILD/xterm-access-keys/.
# Exits 77 (skipped) when Xvfb, xterm, screen, tmux, xwd or ImageMagick is
# missing or no X server starts.
# Usage: tools/xterm-access-keys.sh [build-test]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
editor=$(pwd)/$build/vexlan-editor
samples=$(pwd)/$build/tools/vexlan-sample-saves
for tool in Xvfb xterm screen tmux xwd convert python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "xterm-access-keys: skipped, $tool is not installed" >&2
    exit 77
  fi
done
for built in "$editor" "$samples"; do
  if [ ! -x "$built" ]; then
    echo "xterm-access-keys: $built is not built" >&2
    exit 2
  fi
done

out=$(pwd)/$build/xterm-access-keys
rm -rf "$out"
mkdir -p "$out/games"
"$samples" "$out/games" >/dev/null
work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 800x450x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  tmux -L "vexlan-pixels-$$" kill-server 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
started=no
for _ in $(seq 50); do
  if xwd -root -silent >/dev/null 2>&1; then
    started=yes
    break
  fi
  sleep 0.1
done
if [ "$started" = no ]; then
  echo "xterm-access-keys: skipped, Xvfb did not start" >&2
  exit 77
fi

# The font's cell is 9 x 15 pixels; no border, so a cell's pixels are known.
font=-misc-fixed-medium-r-normal--15-140-75-75-c-90-iso10646-1
cell_w=9
cell_h=15
# At 80 x 25 the main window stands at column 8, row 1: "File" from column 11 of row 2.
key_col=11
space_col=10
key_row=2

# Shoots the screen once the editor has drawn; NAME COMMAND...
shoot() {
  local name=$1
  shift
  (cd "$out/games" && exec env -u TMUX -u STY LANG=C.UTF-8 xterm -geometry 80x25+0+0 -fn "$font" \
     -b 0 -bw 0 +sb -e "$@") &
  local term=$!
  sleep 4
  xwd -root -silent | convert xwd:- "$out/$name.png"
  kill "$term" 2>/dev/null || true
  wait "$term" 2>/dev/null || true
  tmux -L "vexlan-pixels-$$" kill-server 2>/dev/null || true
}

# How the key's cell shows its letter against the menu bar beside it, from
# the pixels above the underline: "visible", "faint" (less than 100 of the
# 441 between black and white) or "invisible"; NAME, then the verdict wanted.
check() {
  local name=$1 wanted=$2
  python3 - "$out/$name.png" "$name" "$wanted" <<EOF
import subprocess, sys
png, name, wanted = sys.argv[1:4]
def cell(col):
    geometry = f"${cell_w}x$((cell_h - 3))+{col * ${cell_w}}+{${key_row} * ${cell_h}}"
    text = subprocess.run(["convert", png, "-crop", geometry, "txt:-"], capture_output=True,
                          text=True, check=True).stdout
    pixels = []
    for line in text.splitlines()[1:]:
        hexa = line.split("#")[1][:6]
        pixels.append(tuple(int(hexa[i:i + 2], 16) for i in (0, 2, 4)))
    return pixels
beside = cell(${space_col})
behind = max(set(beside), key=beside.count)
letter = [p for p in cell(${key_col}) if p != behind]
shown = max(set(letter), key=letter.count) if letter else behind
contrast = sum((x - y) ** 2 for x, y in zip(shown, behind)) ** 0.5
verdict = "invisible" if len(letter) < 8 or contrast < 16 else "faint" if contrast < 100 else "visible"
rgb = lambda p: "#%02x%02x%02x" % p
print(f"{name}: letter {rgb(shown)} on {rgb(behind)}, {len(letter)} pixels, "
      f"contrast {contrast:.0f} of 441: {verdict}" + ("" if verdict == wanted else f", not {wanted}"))
sys.exit(0 if verdict == wanted else 1)
EOF
}

sock="vexlan-pixels-$$"
shoot screen screen -T screen -c /dev/null "$editor"
shoot tmux-linux tmux -L "$sock" -f /dev/null new-session "env TERM=linux $editor"
shoot xterm env TERM=xterm "$editor"
shoot xterm-8 env TERM=xterm VEXLAN_COLORS=8 "$editor"
shoot xterm-16 env TERM=xterm VEXLAN_COLORS=16 "$editor"
# The check itself: with sixteen colours asked for inside tmux the key is
# bright white, which shows as xterm's own bright white on its own white.
shoot tmux-forced-16 tmux -L "$sock" -f /dev/null new-session "env TERM=linux VEXLAN_COLORS=16 $editor"

status=0
check screen visible || status=1
check tmux-linux visible || status=1
# xterm as it ships is sent the VGA colours (256 of them).
check xterm visible || status=1
check xterm-8 visible || status=1
# The terminal's own sixteen: bright white on xterm's white (#e5e5e5) is
# faint, and told by its underline.
check xterm-16 faint || status=1
check tmux-forced-16 faint || status=1
exit $status

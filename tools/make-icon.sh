#!/usr/bin/env bash
# Draws the program's icon and writes it as a Windows .ico: one 32 x 32
# image, 32 bits a pixel, in the editor's own colours - a grey window with
# a double frame and a blue title bar over the shaded blue desktop, a yellow
# planet with a cyan ring inside. Drawn here, so no art is taken from anywhere.
#   tools/make-icon.sh OUT.ico
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tools/make-icon.sh OUT.ico" >&2; exit 2; }

size=32
# The text-mode palette's colours, as blue green red.
desktop="AA 00 00" desktop_light="FF 55 55" grey="AA AA AA" white="FF FF FF"
title="AA 00 00" yellow="55 FF FF" cyan="AA AA 00" shadow="00 00 00"

# What colour the pixel at column x, row y (from the top) is.
pixel() {
  local x=$1 y=$2
  # The planet, then its ring across it, inside the window.
  local dx=$((x - 16)) dy=$((y - 18))
  if ((dx * dx + dy * dy <= 30)); then echo "$yellow"; return; fi
  local rx=$((dx * 10)) ry=$((dy * 30))
  local ring=$((rx * rx + ry * ry))
  if ((ring >= 9000 && ring <= 14000 && x >= 6 && x <= 26)); then echo "$cyan"; return; fi
  # The window: 5..26 wide, 5..27 high; its shadow one pixel down and right.
  if ((x >= 5 && x <= 26 && y >= 5 && y <= 27)); then
    if ((y == 5 || y == 27 || x == 5 || x == 26 || y == 7 || x == 7 && y > 7 || x == 24 && y > 7 || y == 25)); then
      echo "$white"; return
    fi
    if ((y == 6)); then echo "$title"; return; fi
    echo "$grey"; return
  fi
  if ((x >= 6 && x <= 27 && y >= 6 && y <= 28)); then echo "$shadow"; return; fi
  # The desktop's shade: every other pixel lighter, as the fill character shows it.
  if (((x + y) % 2 == 0)); then echo "$desktop_light"; else echo "$desktop"; fi
}

le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

pixels=$((size * size * 4))
mask=$((size * 4))  # one bit a pixel, rows padded to 32 bits: all shown, the alpha decides
image=$((40 + pixels + mask))
{
  # ICONDIR and its one entry, then the image's BITMAPINFOHEADER (twice the
  # height: the colours and the mask).
  printf "$(le16 0)$(le16 1)$(le16 1)"
  printf '\x20\x20\x00\x00'"$(le16 1)$(le16 32)$(le32 $image)$(le32 22)"
  printf "$(le32 40)$(le32 $size)$(le32 $((size * 2)))$(le16 1)$(le16 32)$(le32 0)"
  printf "$(le32 $((pixels + mask)))$(le32 0)$(le32 0)$(le32 0)$(le32 0)"
  # Rows from the bottom up, each pixel blue green red alpha.
  for ((y = size - 1; y >= 0; y--)); do
    row=""
    for ((x = 0; x < size; x++)); do
      read -r b g r <<<"$(pixel $x $y)"
      row+="\\x$b\\x$g\\x$r\\xff"
    done
    printf "$row"
  done
  for ((i = 0; i < mask; i++)); do printf '\x00'; done
} >"$1"

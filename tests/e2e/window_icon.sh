#!/usr/bin/env bash
# The title window and the play window carry the game's icon for the task bar: a 256 x 256
# _NET_WM_ICON with the badge's transparent corners and an opaque middle.
# Usage: window_icon.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
start_xvfb
start_game "$1" "$2"

# expect_icon WINDOW WHAT: the property holds width, height, then a pixel per cardinal as
# ARGB, rows from the top. (xprop draws this property as a picture unless told its format.)
expect_icon() {
  local values
  values=$(xprop -id "$1" -notype -len 99999999 -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON *= *//; s/, */ /g')
  read -r width height _ <<<"$values"
  [[ "$width" == 256 && "$height" == 256 ]] || fail "the $2 has no 256 px icon: ${values:0:80}"
  awk -v what="$2" '{
      if (NF != 2 + 256 * 256) { print "the " what "'\''s icon holds " NF " values"; exit 1 }
      corner = $3; middle = $(3 + 128 * 256 + 128)
      if (corner >= 2^24) { print "the " what "'\''s icon has an opaque corner"; exit 1 }
      if (middle < 255 * 2^24) { print "the " what "'\''s icon is not opaque in the middle"; exit 1 }
    }' <<<"$values" >"$work/icon.err" || fail "$(cat "$work/icon.err")"
}

wait_title
expect_icon "$(wait_window 404 536)" "title window"
click_at $((x + 8 + 37)) $((y + 504 + 12))
expect_icon "$(wait_window "$E2E_WIDTH" "$E2E_HEIGHT")" "play window"
echo "window icon: ok"

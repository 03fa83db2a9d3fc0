#!/usr/bin/env bash
# On a 640 x 480 display the 404 x 536 title window is centred across and lies with its bottom
# on the screen's bottom edge, so Start can be clicked; it opens the intro on the whole screen.
# Usage: small_title.sh GAME_DIR GAME_BINARY
E2E_WIDTH=640 E2E_HEIGHT=480
source "$(dirname "$0")/lib.sh"
start_xvfb
start_game "$1" "$2"
wait_title
[[ "$x" == 118 && "$y" == -56 ]] || fail "title window at ($x, $y), not at (118, -56)"
# Start's face, grey, lies wholly on the screen.
wait_pixel $((x + TITLE_START[0])) $((y + TITLE_START[1] - 8)) 212,208,200 "Start's face"
click_start
wait_window 640 480 >/dev/null
wait_not_pixel 320 240 0,0,0 "intro frame"
echo "small title: ok"

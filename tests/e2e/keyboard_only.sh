#!/usr/bin/env bash
# A player with the keyboard alone: Tab and Return choose Start on the title, Return moves on
# from the intro into the battle, Escape goes back to the title, and Start and Return lead
# into the battle once more, where F11 gives a window that shows the whole picture.
# Usage: keyboard_only.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
start_xvfb
start_game "$1" "$2"

# The intro's red line at row 100 shows, and the battle's black band then covers it.
into_battle() {
  wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
  wait_pixel 5 100 255,0,0 "the intro's red line"
  xdotool key Return
  wait_pixel 5 100 0,0,0 "the battle's black band"
}

wait_title
# Tab to Exit, the memo and round to Start, which Return presses.
xdotool key Tab Tab Tab Return
into_battle
xdotool key Escape
wait_title
xdotool key Return
into_battle
[[ "$E2E_WIDTH x $E2E_HEIGHT" == "1920 x 1080" ]] || fail "this test wants a 1920 x 1080 display"
xdotool key F11
wait_window 1366 768 >/dev/null
echo "keyboard only: ok"

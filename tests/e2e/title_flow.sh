#!/usr/bin/env bash
# The title window is 404 x 536 and centred; Start shows the full-screen play screen; a click
# there moves on to the battle, whose black band covers the intro's red line; Escape there
# brings the title window back.
# Usage: title_flow.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
start_xvfb
start_game "$1" "$2"

wait_title
[[ "$x" == $(( (E2E_WIDTH - 404) / 2 )) && "$y" == $(( (E2E_HEIGHT - 536) / 2 )) ]] \
  || fail "title window at ($x, $y), not centred"

wait_pixel $((x + 200)) $((y + 300)) 255,255,255 "instruction text box background"
expect_pixel wait $((x + 2)) $((y + 520)) 0,0,0 "black title window"

click_start
wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
# The play window is black until the intro paints its first frame.
wait_not_pixel $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2)) 0,0,0 "intro frame"

click_at $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2))
# The battle's black top band covers row 100, where the intro draws its red line.
wait_pixel 5 100 0,0,0 "battle band over the intro's red line"

# Escape leaves the play screen; the title watchdog then brings the title window back.
list_windows | awk '$2 == 404 && $3 == 536' | grep -q . && fail "the title window shows during the battle"
xdotool key Escape
wait_window 404 536 >/dev/null
echo "title flow: ok"

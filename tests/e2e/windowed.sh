#!/usr/bin/env bash
# F11 and Alt+Return switch the battle between full screen and a window: the window is two
# thirds of the display, or 1366 x 768 where that is more and fits, and centred (the sizes on
# smaller displays and with a frame are display_rules_test's and window_manager.sh's); the
# game draws to the width the window has from its next tick (the score moves with the right edge when the window is resized, also below 640 x 480),
# a click on a module icon in the window starts that module, and F11 brings full screen back.
# --windowed opens the play screens in the window for its run only; the mode the player
# switched to is what the next start opens with.
# Usage: windowed.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
W=$E2E_WIDTH H=$E2E_HEIGHT

# wait_colour X Y WIDTH HEIGHT "#RRGGBB" MIN WHAT: waits until a screenshot shows at least MIN
# pixels of the colour in the region.
wait_colour() {
  local n=0 deadline=$((SECONDS + E2E_PATIENCE))
  while ((SECONDS < deadline)); do
    screenshot wait
    n=$(colour_count wait "$3x$4+$1+$2" "$5")
    ((n >= $6)) && return 0
    game_running || fail "the game ended while waiting for $7"
    sleep 0.1
  done
  fail "$7: $n pixels of $5 in $3x$4+$1+$2"
}

# score_at X Y: the white score shows with its left end at (X, Y) on the screen.
score_at() {
  wait_colour "$1" "$2" 100 48 "#FFFFFF" 20 "score at ($1, $2)"
}

start_xvfb
start_game "$1" "$2"
wait_title
click_start
wait_window "$W" "$H" >/dev/null
wait_not_pixel $((W / 2)) $((H / 2)) 0,0,0 "intro frame"
click_at $((W / 2)) $((H / 2))
wait_pixel 5 100 0,0,0 "battle band over the intro's red line"
score_at $((W - 200)) 10

xdotool key F11
ww=$((W * 2 / 3)) wh=$((H * 2 / 3))
if ((W >= 1366 && H >= 768)); then
  ((ww < 1366)) && ww=1366
  ((wh < 768)) && wh=768
fi
play=$(wait_window "$ww" "$wh")
read -r px py < <(window_pos "$play")
[[ "$px" == $(((W - ww) / 2)) && "$py" == $(((H - wh) / 2)) ]] || fail "window at ($px, $py), not centred"
score_at $((px + ww - 200)) $((py + 10))

xdotool windowsize "$play" 900 500
wait_window 900 500 >/dev/null
score_at $((px + 900 - 200)) $((py + 10))

# The guns' icon lies 100 pixels from the left and 120 above the bottom; once they run, their
# box blinks teal, on every other tick of their cycle. Each look clicks the icon (which starts
# the guns again once a cycle is over) and pauses the battle: the paused picture redraws the
# display as the tick it stopped on left it, and stays so for a slow screenshot. A pause on a
# tick without the box is resumed, for a random few ticks so that the next pause may fall on
# either phase of the blink, and the next look pauses again. The box's bottom edge is read:
# the pause's card of keys may cover its top.
looks=0 teal=""
guns_box_shown() {
  click_at $((px + 130)) $((py + 500 - 90))
  xdotool key p
  screenshot guns
  xdotool key p
  looks=$((looks + 1))
  teal=$(colour_count guns "65x1+$((px + 100))+$((py + 500 - 120 + 64))" "#008080")
  ((teal >= 30)) || { sleep "0.$((RANDOM % 10))"; return 1; }
}
# A failed wait says what the last look saw, and keeps its screenshot.
guns_box_or_say() {
  guns_box_shown && return 0
  ((SECONDS < guns_deadline)) && return 1
  cp "$work/guns.png" "${TMPDIR:-/tmp}/talvek-e2e-windowed-guns.png" 2>/dev/null || true
  fail "the guns' teal box: $looks looks, the last with ${teal:-no} teal pixels in the row;" \
    "its row: $(convert "$work/guns.png" -crop "65x1+$((px + 100))+$((py + 500 - 120 + 64))" \
      -format %c histogram:info: | sort -rn | head -n 3 | tr -s ' \n' ' ')"
}
guns_deadline=$((SECONDS + E2E_PATIENCE - 2))
wait_for "the guns' teal box" guns_box_or_say

xdotool windowsize "$play" 400 300
wait_window 400 300 >/dev/null
score_at $((px + 400 - 200)) $((py + 10))
kill -0 "$game_pid" || fail "the game ended in a 400 x 300 window"

xdotool key F11
wait_window "$W" "$H" >/dev/null
read -r fx fy < <(window_pos "$play")
[[ "$fx" == 0 && "$fy" == 0 ]] || fail "full screen at ($fx, $fy)"
score_at $((W - 200)) 10

# Alt+Return switches too, back to the window the player last had.
xdotool key alt+Return
wait_window 400 300 >/dev/null
xdotool key alt+Return
wait_window "$W" "$H" >/dev/null
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
rm -rf "$XDG_CONFIG_HOME"
settings_file="$XDG_CONFIG_HOME/talvek/settings.toml"

# play_then_exit CHECK: Start, the check of the play window, then Escape and Exit.
play_then_exit() {
  wait_title
  click_start
  "$@"
  xdotool key Escape
  wait_title
  click_exit
  wait_exit
}

in_window() {
  play=$(wait_window "$ww" "$wh")
  read -r px py < <(window_pos "$play")
  wait_not_pixel $((px + ww / 2)) $((py + wh / 2)) 0,0,0 "intro frame in the window"
}
full_then_window() {
  wait_window "$W" "$H" >/dev/null
  wait_not_pixel $((W / 2)) $((H / 2)) 0,0,0 "intro frame"
  xdotool key F11
  wait_window "$ww" "$wh" >/dev/null
}

start_game "$1" "$2" --windowed
play_then_exit in_window
! grep -q '^window = "windowed"' "$settings_file" 2>/dev/null || fail "--windowed outlasted its run"

start_game "$1" "$2"
play_then_exit full_then_window
grep -q '^window = "windowed"' "$settings_file" || fail "the window mode was not remembered"
start_game "$1" "$2"
play_then_exit in_window
echo "windowed: ok"

#!/usr/bin/env bash
# The Windows game from its zip, under Wine, started from another working folder than its own
# (it finds its data beside its executable): the title window is 404 x 536 and centred, Start
# shows the intro full screen, a click there the battle, Escape brings the title window back,
# and Exit ends the game with status 0. What it prints is CR-free, and from a console it
# prints there.
# Usage: title_flow.sh WINE_TEMPLATE ZIP
source "$(dirname "$0")/lib.sh"
start_desktop "$1" "$2"
mkdir -p "$work/elsewhere"
start_wine_game "$work/elsewhere" "$game_folder/talvek.exe" --verbose

wait_title
[[ "$x" == $(((E2E_WIDTH - 404) / 2)) && "$y" == $(((E2E_HEIGHT - 536) / 2)) ]] \
  || fail "title window at ($x, $y), not centred"
expect_pixel wait $((x + 2)) $((y + 520)) 0,0,0 "black title window"

click_start
wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
wait_not_pixel $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2)) 0,0,0 "intro frame"
click_at $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2))
wait_pixel 5 100 0,0,0 "battle band over the intro's red line"

xdotool key Escape
wait_title
click_exit
wait_exit
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status"
grep -q "presenting through the window's framebuffer" "$work/game.err" \
  || fail "frames did not go through the window's framebuffer"
expect_no_cr "$work/game.err" "the game's standard error"

# Started from a console (cmd, in a terminal of its own), the program of the desktop prints
# there; the console's own control sequences are taken out.
(cd "$game_folder" && script -qec 'wine cmd /c "talvek.exe --help"' /dev/null </dev/null) |
  sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' >"$work/console.out"
grep -q -- "--frame-hashes" "$work/console.out" || fail "--help printed nothing into the console"
echo "wine title flow: ok"

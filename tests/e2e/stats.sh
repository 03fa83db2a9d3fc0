#!/usr/bin/env bash
# --stats over a run that visits the intro twice (title, intro, battle, back to the title by
# Escape, and once more): the time between the two visits is no late tick, so the intro's
# largest "tick start - period" stays well below that time.
# Usage: stats.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"

game_dir=$1 game_binary=$2
start_xvfb
start_game "$game_dir" "$game_binary" --stats
start_battle
left=$(date +%s%N)  # the intro's last tick of its first visit came before this
xdotool key Escape
# Into the intro again: its first tick of the second visit comes after this.
wait_title
back=$(date +%s%N)
click_start
wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
wait_not_pixel $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2)) 0,0,0 "intro frame, second visit"
click_at $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2))
wait_pixel 5 100 0,0,0 "the battle's black band, second visit"
xdotool key Escape
wait_title
click_exit
wait_exit
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status"

# The intro's row: name, client, frames, shown, then p50 p99 max of the handler, and of the
# tick start - period.
row=$(grep -E '^intro ' "$work/game.out") || fail "no intro row in: $(cat "$work/game.out")"
read -r _ _ frames _ _ _ _ _ _ start_max _ <<<"$row"
((frames >= 2)) || fail "the intro ticked $frames times: $row"
gap=$(((back - left) / 1000000))
awk -v m="$start_max" -v g="$gap" 'BEGIN {exit !(m < g / 2)}' \
  || fail "the intro's largest tick start - period is $start_max ms, the visits ${gap} ms apart: $row"
echo "stats: intro visited twice, ${gap} ms apart; largest tick start - period $start_max ms"

#!/usr/bin/env bash
# Level 2 reached by a replay (of a journal saved three seconds into its battle, after level 1
# won and the level-complete click), whose end hands the game over; then Escape: the title
# window comes back and the sound stops with it; the disk audio recording is
# silent from then on.
# Usage: leave_from_level_2.sh GAME_DIR GAME_BINARY JOURNAL
# A smaller screen than the other tests use: what is checked holds at any size, and the
# machine is shared.
E2E_WIDTH=1280 E2E_HEIGHT=720
source "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
start_xvfb
start_game "$1" "$2" --replay "$3" --fast

wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
handed_over() { grep -q "the game is yours" "$work/game.err"; }
wait_for "the replay to reach the end of its journal" handed_over
wait_pixel 5 100 0,0,0 "the battle's black band"
wait_recorded 1500  # the battle music plays

escape_at=$(stat -c %s "$work/out.raw")
start_ns=$(date +%s%N)
xdotool key Escape
# How soon the title is back is measured, not asserted: a busy machine decides that.
wait_window 404 536 >/dev/null
elapsed_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
shown_at=$(stat -c %s "$work/out.raw")
list_windows | awk -v w="$E2E_WIDTH" '$2 == w' | grep -q . && fail "the play window still shows"

wait_recorded 1500
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
# Before Escape the battle sounded; from a tenth of a second after the title came back (what
# the mixer had already handed the driver), nothing does.
before=$(recording $((escape_at - 176400)) 176400 | amplitude 'RMS +amplitude')
awk -v r="${before:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "the battle of level 2 was silent (RMS $before)"
after=$(recording $((shown_at + 35280)) | amplitude 'Maximum amplitude')
[[ -n "$after" ]] || fail "nothing recorded after Escape"
awk -v m="$after" 'BEGIN { exit !(m < 0.001) }' || fail "sound after Escape (maximum amplitude $after)"
echo "leave from level 2: ok (recorded $(( (shown_at - escape_at) * 10 / 3528 )) ms from Escape to the title) (title after $elapsed_ms ms; RMS $before before, maximum $after after)"

#!/usr/bin/env bash
# After Start the title music sounds: SDL's disk audio driver records what the game plays,
# and the recording is not silent.
# Usage: title_music.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
start_xvfb
start_game "$1" "$2"
wait_title
wait_recorded 500  # the silent title, as the driver records it
before=$(recorded_bytes)
click_start
wait_recorded 3000
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
# Only what was recorded after Start.
rms=$(recording "$before" | amplitude 'RMS +amplitude')
[[ -n "$rms" ]] || fail "nothing recorded"
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || fail "recording after Start is silent (RMS $rms)"
silent_before=$(recording 0 "$before" | amplitude 'Maximum amplitude')
awk -v m="${silent_before:-0}" 'BEGIN { exit !(m < 0.001) }' || fail "the title screen was not silent before Start"
echo "title music: ok (RMS $rms)"

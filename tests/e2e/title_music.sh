#!/usr/bin/env bash
# After Start the title music sounds: SDL's disk audio driver records what the game plays,
# and the recording is not silent.
# Usage: title_music.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
start_xvfb
start_game "$1" "$2"
title=$(wait_window 404 536)
read -r x y < <(window_pos "$title")
wait_pixel $((x + 200)) $((y + 300)) 255,255,255 "instruction text box"
sleep 0.5
before=$(stat -c %s "$work/out.raw")
click_at $((x + 8 + 37)) $((y + 504 + 12))
sleep 3
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
# Only what was recorded after Start; the mixer plays 32-bit float stereo at 44100 Hz.
tail -c +$((before + 1)) "$work/out.raw" >"$work/after.raw"
rms=$(sox -t raw -r 44100 -e floating-point -b 32 -c 2 "$work/after.raw" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
[[ -n "$rms" ]] || fail "nothing recorded"
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || fail "recording after Start is silent (RMS $rms)"
silent_before=$(head -c "$before" "$work/out.raw" | sox -t raw -r 44100 -e floating-point -b 32 -c 2 - -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
awk -v m="${silent_before:-0}" 'BEGIN { exit !(m < 0.001) }' || fail "the title screen was not silent before Start"
echo "title music: ok (RMS $rms)"

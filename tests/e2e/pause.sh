#!/usr/bin/env bash
# P in the battle pauses it: the picture stands still under "Paused" and the sound stops where
# it is (the disk audio recording is silent); P again moves the battle and its sound on.
# Escape from a paused battle still reaches the title.
# Usage: pause.sh GAME_DIR GAME_BINARY
# A smaller screen than the other tests use: what is checked holds at any size, and the
# machine is shared.
E2E_WIDTH=1280 E2E_HEIGHT=720
source "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
start_xvfb
start_game "$1" "$2"

differing() {  # differing SHOT SHOT: how many pixels differ
  { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; } | awk '{printf "%d\n", $1}'
}
white_pixels() {  # white_pixels SHOT WxH+X+Y
  convert "$work/$1.png" -crop "$2" +repage txt:- | grep -c '#FFFFFF ' || true
}
bytes() { stat -c %s "$work/out.raw"; }

start_battle
sleep 1

# "Paused" lies across the middle of the screen, just above it.
middle="400x120+$((E2E_WIDTH / 2 - 200))+$((E2E_HEIGHT / 2 - 90))"
xdotool key p
for _ in $(seq 50); do
  screenshot paused
  [[ $(white_pixels paused "$middle") -gt 200 ]] && break
  sleep 0.1
done
[[ $(white_pixels paused "$middle") -gt 200 ]] || fail "no \"Paused\" on the screen after P"
sleep 0.2  # what the mixer had already handed the driver
paused_at=$(bytes)
screenshot first
sleep 1
screenshot second
[[ $(differing first second) == 0 ]] || fail "the paused picture moved: $(differing first second) pixels"
silent=$(recording "$paused_at" $(($(bytes) - paused_at)) | amplitude 'Maximum amplitude')
[[ -n "$silent" ]] || fail "nothing recorded while paused"
awk -v m="$silent" 'BEGIN { exit !(m < 0.001) }' || fail "sound while paused (maximum amplitude $silent)"

xdotool key p
sleep 1
screenshot resumed
[[ $(differing second resumed) -gt 1000 ]] || fail "the battle stood still after P again"
[[ $(white_pixels resumed "$middle") -lt 200 ]] || fail "\"Paused\" stays after P again"
resumed_at=$(bytes)
sleep 1
sounding=$(recording "$resumed_at" $(($(bytes) - resumed_at)) | amplitude 'RMS +amplitude')
awk -v r="${sounding:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "silent after P again (RMS $sounding)"

xdotool key p
sleep 0.3
xdotool key Escape
wait_window 404 536 >/dev/null
echo "pause: ok (maximum amplitude $silent paused, RMS $sounding resumed)"

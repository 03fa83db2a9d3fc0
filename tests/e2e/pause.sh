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
  colour_count "$1" "$2" "#FFFFFF"
}
bytes() { stat -c %s "$work/out.raw"; }

start_battle
wait_recorded 1000  # the battle plays and sounds for a second

# "Paused" lies across the middle of the screen, just above it.
middle="400x120+$((E2E_WIDTH / 2 - 200))+$((E2E_HEIGHT / 2 - 90))"
paused_shows() {
  screenshot paused
  [[ $(white_pixels paused "$middle") -gt 200 ]]
}
xdotool key p
wait_for "\"Paused\" on the screen after P" paused_shows
# What the mixer had already handed the driver when the pause came is still to be recorded:
# the paused part starts a fifth of a second of recording later.
wait_recorded 200
paused_at=$(bytes)
screenshot first
sleep 1
screenshot second
[[ $(differing first second) == 0 ]] || fail "the paused picture moved: $(differing first second) pixels"
silent=$(recording "$paused_at" $(($(bytes) - paused_at)) | amplitude 'Maximum amplitude')
[[ -n "$silent" ]] || fail "nothing recorded while paused"
awk -v m="$silent" 'BEGIN { exit !(m < 0.001) }' || fail "sound while paused (maximum amplitude $silent)"

xdotool key p
resumed_moves() {
  screenshot resumed
  [[ $(differing second resumed) -gt 1000 ]]
}
wait_for "the battle to move on after P again" resumed_moves
[[ $(white_pixels resumed "$middle") -lt 200 ]] || fail "\"Paused\" stays after P again"
resumed_at=$(bytes)
wait_recorded 1000
sounding=$(recording "$resumed_at" $(($(bytes) - resumed_at)) | amplitude 'RMS +amplitude')
awk -v r="${sounding:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "silent after P again (RMS $sounding)"

# Paused once more, and Escape from the pause reaches the title.
xdotool key p
wait_for "\"Paused\" on the screen before Escape" paused_shows
xdotool key Escape
wait_window 404 536 >/dev/null
echo "pause: ok (maximum amplitude $silent paused, RMS $sounding resumed)"

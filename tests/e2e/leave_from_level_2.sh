#!/usr/bin/env bash
# Level 1 won (the launcher starts the game with the first boss nearly destroyed), a click on
# to the battle of level 2, then Escape: the title window is back within a second and the
# sound stops with it; the disk audio recording is silent from then on.
# Usage: leave_from_level_2.sh GAME_DIR LAUNCHER_BINARY
# A smaller screen than the other tests use: what is checked holds at any size, and the
# machine is shared.
E2E_WIDTH=1280 E2E_HEIGHT=720
source "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
start_xvfb
start_game "$1" "$2"

# white_pixels SHOT WxH+X+Y: how many pure white pixels the region holds.
white_pixels() {
  convert "$work/$1.png" -crop "$2" +repage txt:- | grep -c '#FFFFFF ' || true
}
# The level-complete screen writes "Level 1 Complete!" in white at its top left, where the
# battle's top band is black.
wait_white() {  # wait_white MORE|NONE WHAT
  for _ in $(seq 100); do
    screenshot wait
    local n
    n=$(white_pixels wait 200x30+0+0)
    [[ "$1" == MORE && "$n" -gt 20 ]] && return 0
    [[ "$1" == NONE && "$n" == 0 ]] && return 0
    sleep 0.1
  done
  fail "$2"
}
# recording FROM_BYTE [BYTES]: that part of the recording (16-bit stereo at 44100 Hz).
recording() {
  dd if="$work/out.raw" iflag=skip_bytes,count_bytes skip="$1" ${2:+count="$2"} status=none
}
amplitude() {  # amplitude 'RMS +amplitude'|'Maximum amplitude'
  sox -t raw -r 44100 -e signed -b 16 -c 2 - -n stat 2>&1 | awk -v what="$1" '$0 ~ what {print $3}'
}

title=$(wait_window 404 536)
read -r x y < <(window_pos "$title")
wait_pixel $((x + 200)) $((y + 300)) 255,255,255 "instruction text box"
click_at $((x + 8 + 37)) $((y + 504 + 12))
wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
wait_not_pixel $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2)) 0,0,0 "intro frame"
click_at $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2))
wait_white MORE "no level-complete screen after the boss fell"
# Elsewhere than the last click: a move to where the pointer already is never completes.
click_at $((E2E_WIDTH / 2 + 100)) $((E2E_HEIGHT / 2))
wait_white NONE "the level-complete click did not lead into a battle"
wait_pixel 5 100 0,0,0 "the battle's black band"
sleep 1.5  # the battle music plays

escape_at=$(stat -c %s "$work/out.raw")
start_ns=$(date +%s%N)
xdotool key Escape
for _ in $(seq 100); do
  list_windows | awk '$2 == 404 && $3 == 536' | grep -q . && break
  sleep 0.02
done
elapsed_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
list_windows | awk '$2 == 404 && $3 == 536' | grep -q . || fail "no title window after Escape"
[[ "$elapsed_ms" -lt 1000 ]] || fail "the title window took $elapsed_ms ms"
shown_at=$(stat -c %s "$work/out.raw")
list_windows | awk -v w="$E2E_WIDTH" '$2 == w' | grep -q . && fail "the play window still shows"

sleep 1.5
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
# Before Escape the battle sounded; from a tenth of a second after the title came back (what
# the mixer had already handed the driver), nothing does.
before=$(recording $((escape_at - 88200)) 88200 | amplitude 'RMS +amplitude')
awk -v r="${before:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "the battle of level 2 was silent (RMS $before)"
after=$(recording $((shown_at + 17640)) | amplitude 'Maximum amplitude')
[[ -n "$after" ]] || fail "nothing recorded after Escape"
awk -v m="$after" 'BEGIN { exit !(m < 0.001) }' || fail "sound after Escape (maximum amplitude $after)"
echo "leave from level 2: ok (recorded $(( (shown_at - escape_at) / 176 )) ms from Escape to the title) (title after $elapsed_ms ms; RMS $before before, maximum $after after)"

#!/usr/bin/env bash
# A run recorded with --record under Xvfb (the title, Start, the intro, a battle with keys
# held, Escape, Exit) replays headless frame for frame: the two --frame-hashes streams are
# equal. Damaged journals are refused with their reason and status 2.
# Usage: journal.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
start_xvfb
(cd "$1" && SDL_AUDIODRIVER=dummy exec "$2" --record "$work/run.tvj" --frame-hashes \
  >"$work/live.txt" 2>"$work/game.err") &
game_pid=$!

title=$(wait_window 404 536)
read -r x y < <(window_pos "$title")
wait_pixel $((x + 200)) $((y + 300)) 255,255,255 "instruction text box"
click_at $((x + 8 + 37)) $((y + 504 + 12))
wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
wait_not_pixel $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2)) 0,0,0 "intro frame"
click_at $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2))
wait_pixel 5 100 0,0,0 "battle band"
for key in Up Right F1 Down; do
  xdotool keydown "$key"
  sleep 0.4
  xdotool keyup "$key"
done
xdotool key Escape
title=$(wait_window 404 536)
read -r x y < <(window_pos "$title")
click_at $((x + 320 + 37)) $((y + 504 + 12))
wait_exit
[[ "$exit_status" == 0 ]] || fail "the recorded run ended with status $exit_status"
frames=$(wc -l <"$work/live.txt")
[[ "$frames" -gt 50 ]] || fail "only $frames frames shown while recording"

status=0
"$2" --replay "$work/run.tvj" --headless --fast --frame-hashes >"$work/replay.txt" 2>"$work/replay.err" || status=$?
[[ "$status" == 0 ]] || fail "the replay ended with status $status: $(cat "$work/replay.err")"
cmp -s "$work/live.txt" "$work/replay.txt" ||
  fail "the replay's frames differ from the run's: $(diff "$work/live.txt" "$work/replay.txt" | head -n 4)"

# Damaged journals: each one is refused with status 2 and says what is wrong.
size=$(stat -c %s "$work/run.tvj")
head -c $((size / 2)) "$work/run.tvj" >"$work/truncated.tvj"
cp "$work/run.tvj" "$work/flipped.tvj"
printf '\xff' | dd of="$work/flipped.tvj" bs=1 seek=$((size * 2 / 3)) conv=notrunc status=none
: >"$work/empty.tvj"
echo "not a journal at all" >"$work/text.tvj"
for case in "truncated:is cut short" "flipped:is damaged" "empty:is empty" \
            "text:is not a Talvek journal" "missing:cannot be read"; do
  name=${case%%:*}
  status=0
  "$2" --replay "$work/$name.tvj" --headless --fast >/dev/null 2>"$work/$name.err" || status=$?
  [[ "$status" == 2 ]] || fail "$name journal: status $status, not 2"
  grep -qF "${case#*:}" "$work/$name.err" || fail "$name journal: $(cat "$work/$name.err")"
done
echo "journal: ok ($frames frames, $size bytes)"

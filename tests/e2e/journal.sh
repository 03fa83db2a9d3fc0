#!/usr/bin/env bash
# A run recorded with --record under Xvfb (the title, Start, the intro, a battle with keys
# held, Escape, Exit) replays frame for frame, headless and in the windows: the --frame-hashes
# streams are equal. Escape stops a replay in the windows. Damaged journals are refused with
# their reason and status 2.
# Usage: journal.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
start_xvfb
(cd "$1" && SDL_AUDIODRIVER=dummy exec "$2" --record "$work/run.tvj" --frame-hashes \
  >"$work/live.txt" 2>"$work/game.err") &
game_pid=$!

start_battle
for key in Up Right F1 Down; do
  xdotool keydown "$key"
  sleep 0.4
  xdotool keyup "$key"
done
xdotool key Escape
wait_title
click_exit
wait_exit
[[ "$exit_status" == 0 ]] || fail "the recorded run ended with status $exit_status"
frames=$(wc -l <"$work/live.txt")
[[ "$frames" -gt 50 ]] || fail "only $frames frames shown while recording"

status=0
"$2" --replay "$work/run.tvj" --headless --fast --frame-hashes >"$work/replay.txt" 2>"$work/replay.err" || status=$?
[[ "$status" == 0 ]] || fail "the replay ended with status $status: $(cat "$work/replay.err")"
cmp -s "$work/live.txt" "$work/replay.txt" ||
  fail "the replay's frames differ from the run's: $(diff "$work/live.txt" "$work/replay.txt" | head -n 4)"

# In the windows, with the sound driver recording: the same frames, and the music heard.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/replay.raw"
status=0
(cd "$1" && exec "$2" --replay "$work/run.tvj" --fast --frame-hashes >"$work/shown.txt" \
  2>"$work/shown.err") || status=$?
[[ "$status" == 0 ]] || fail "the replay in the windows ended with status $status: $(cat "$work/shown.err")"
cmp -s "$work/live.txt" "$work/shown.txt" ||
  fail "the shown replay's frames differ from the run's: $(diff "$work/live.txt" "$work/shown.txt" | head -n 4)"
peak=$(recording 0 | amplitude 'Maximum amplitude')
awk -v m="${peak:-0}" 'BEGIN { exit !(m > 0.01) }' || fail "the replay in the windows was silent"

# At the recorded pace, Escape stops it: the title goes away and the game ends at once.
(cd "$1" && exec "$2" --replay "$work/run.tvj" >/dev/null 2>"$work/stopped.err") &
game_pid=$!
wait_window 404 536 >/dev/null
xdotool key Escape
wait_exit
[[ "$exit_status" == 0 ]] || fail "the stopped replay ended with status $exit_status"
grep -q "stopped before its end" "$work/stopped.err" || fail "the stopped replay: $(cat "$work/stopped.err")"
export SDL_AUDIODRIVER=dummy

# Damaged journals: each one is refused with status 2 and says what is wrong.
size=$(stat -c %s "$work/run.tvj")
# Cut inside the last compressed frame (its checksum): a cut between two frames is where a
# crash journal ends, which replays to that point.
head -c $((size - 1)) "$work/run.tvj" >"$work/truncated.tvj"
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

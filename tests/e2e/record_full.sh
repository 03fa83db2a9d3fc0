#!/usr/bin/env bash
# A --record whose file cannot grow (a file size limit stands in for a full disk) says so on
# standard error and ends the run with status 1; the file holds the run up to its last whole
# frame and replays to its end.
# Usage: record_full.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
start_xvfb
# 4 KiB: the header and a few seconds of the intro.
(cd "$1" && ulimit -f 4 && SDL_AUDIODRIVER=dummy exec "$2" --record "$work/run.tvj" \
  >/dev/null 2>"$work/game.err") &
game_pid=$!
wait_title
click_start
for _ in $(seq 1200); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game played on with its recording lost"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ "$status" == 1 ]] || fail "the run whose recording failed ended with status $status"
grep -qF "cannot write the journal \"$work/run.tvj\": File too large; it holds the run up to there" \
  "$work/game.err" || fail "no word of the failed recording"
size=$(stat -c %s "$work/run.tvj")
[[ "$size" -le 4096 ]] || fail "the journal is $size bytes, past the limit"

status=0
"$2" --replay "$work/run.tvj" --headless --fast >/dev/null 2>"$work/replay.err" || status=$?
[[ "$status" == 0 ]] || fail "the journal kept does not replay (status $status): $(cat "$work/replay.err")"
echo "record_full: ok ($size bytes kept)"

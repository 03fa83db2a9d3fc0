#!/usr/bin/env bash
# The table of best runs, as a player meets it: --scores on a fresh account says where it will
# be kept; a run played to its defeat with the keyboard (the guns held on F1, the ship left
# where it starts) shows where it stands on the defeat screen and a new line of --scores;
# --scores --verify proves it by replaying its journal, finds an edited score out, and calls a
# run whose journal is gone unproven; and a game started again shows the same table.
# Usage: best_runs.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
table="$work/data/talvek/scores.toml"
scores() { "$2" --scores "${@:3}" >"$work/scores.out" 2>"$work/scores.err"; }
game_dir=$1
binary=$2

scores "$game_dir" "$binary" || fail "--scores on a fresh account failed"
grep -qx "No runs yet: the best 10 will be kept in $table" "$work/scores.out" ||
  fail "--scores on a fresh account said: $(cat "$work/scores.out")"
[[ ! -e "$work/data" ]] || fail "--scores made the data folder"

start_xvfb
start_game "$game_dir" "$binary"
wait_title
xdotool key Return
wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
wait_pixel 5 100 255,0,0 "the intro's red line"
xdotool key Return
wait_pixel 5 100 0,0,0 "the battle's black band"
xdotool keydown F1
# The table is written when the defeat screen first shows; the ship takes a minute or two to
# be destroyed, longer on a busy machine.
table_written() { [[ -s "$table" ]]; }
E2E_PATIENCE=900 wait_for "the run's entry" table_written
xdotool keyup F1
# The line under the score, white on its rim: the defeat screen's backdrop has no pure white
# there of its own.
line_white() { screenshot defeat && (($(colour_count defeat 400x30+5+110 "#FFFFFF") > 40)); }
wait_for "the standing line" line_white
screenshot defeat

scores "$game_dir" "$binary" || fail "--scores failed"
grep -Eq '^ 1\. +[0-9,]+  level 1  defeat  .* achievements .*/runs/[0-9TZ]+-[0-9]+-1\.tvj$' \
  "$work/scores.out" || fail "--scores said: $(cat "$work/scores.out")"
before=$(cat "$work/scores.out")

xdotool key Escape
wait_title
click_exit
wait_exit
[[ "$exit_status" == 0 ]] || fail "the game ended with status $exit_status"
journal=$(grep -o '/[^ ]*\.tvj$' "$work/scores.out")
[[ -s "$journal" ]] || fail "the run's journal $journal was not saved"

scores "$game_dir" "$binary" --verify || fail "--verify of a real run: $(cat "$work/scores.out" "$work/scores.err")"
grep -q '^    proven: the replay reaches score [0-9,]*, level 1, .*, defeat$' "$work/scores.out" ||
  fail "--verify said: $(cat "$work/scores.out")"

# A game started again and left at its title plays no run: the same table.
start_game "$game_dir" "$binary"
wait_title
click_exit
wait_exit
scores "$game_dir" "$binary"
[[ "$(cat "$work/scores.out")" == "$before" ]] ||
  fail "the table changed: $(diff <(echo "$before") "$work/scores.out")"

# A score edited in the file no longer matches its replay.
cp "$table" "$work/table.good"
sed -i -E 's/^score = ([0-9]+)$/score = 1\1/' "$table"
status=0
scores "$game_dir" "$binary" --verify || status=$?
[[ "$status" == 1 ]] || fail "--verify of an edited score ended with status $status"
grep -q '^    DOES NOT MATCH: the replay reaches score ' "$work/scores.out" ||
  fail "--verify of an edited score said: $(cat "$work/scores.out")"

# A journal that is gone leaves its run in the table, unproven.
cp "$work/table.good" "$table"
rm "$journal"
status=0
scores "$game_dir" "$binary" --verify || status=$?
[[ "$status" == 1 ]] || fail "--verify without the journal ended with status $status"
grep -q '^    unproven: its journal is missing$' "$work/scores.out" ||
  fail "--verify without the journal said: $(cat "$work/scores.out")"
grep -q '^ 1\. ' "$work/scores.out" || fail "the run without its journal was dropped"
echo "best runs: ok"

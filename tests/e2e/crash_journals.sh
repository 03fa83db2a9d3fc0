#!/usr/bin/env bash
# A fatal signal on the intro, in a battle, on a result screen (reached by a replay whose end
# hands the game over, so that play after a hand-over is journalled too), in a headless
# replay and while the start-up error box is up saves a crash journal that replays headless to its end and, in the windows, hands the
# game over there.
# Usage: crash_journals.sh GAME_DIR GAME_BINARY LEVEL_COMPLETE_JOURNAL
E2E_WIDTH=1280 E2E_HEIGHT=720
source "$(dirname "$0")/lib.sh"
game_dir=$1 game=$2
start_xvfb

# Waits for a line in the game's standard error.
said() { grep -qF "$1" "$work/game.err"; }
wait_said() { wait_for "the game to say \"$1\"" said "$1"; }
list_windows_any() { [[ -n "$(list_windows)" ]]; }

# Ends the game by SIGSEGV and checks the journal it saved. A replay in the windows plays up
# to 100 s of the game before it hands over, as fast as the machine goes: under a sanitizer on
# a loaded machine that takes longer than any other wait, and is given three times as long.
crash_here() {
  local where=$1 status journal
  kill -SEGV "$game_pid"
  local deadline=$((SECONDS + E2E_PATIENCE))
  while kill -0 "$game_pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
  # By the signal, or (under a sanitizer, which reports it) with its status: never 0.
  [[ "$status" != 0 ]] || fail "$where: the crash ended with status 0"
  journal=$(sed -n 's/.*the journal of this run is saved in \([^;]*\);.*/\1/p' "$work/game.err" | head -n 1)
  [[ -f "$journal" ]] || fail "$where: no crash journal saved"

  status=0
  "$game" --replay "$journal" --headless --fast >/dev/null 2>"$work/headless.err" || status=$?
  [[ "$status" == 0 ]] || fail "$where: the headless replay ended with status $status: $(cat "$work/headless.err")"
  grep -qF "the replay has reached the end of its journal, which was saved before its run ended" \
    "$work/headless.err" || fail "$where: the headless replay: $(cat "$work/headless.err")"

  start_game "$game_dir" "$game" --replay "$journal" --fast
  E2E_PATIENCE=$((3 * E2E_PATIENCE)) wait_said "the game is yours from here"
  kill -TERM "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  echo "crash journals: $where: ok ($(stat -c %s "$journal") bytes)"
}

start_game "$1" "$2"
wait_title
click_start
wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
wait_not_pixel $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2)) 0,0,0 "intro frame"
crash_here intro

start_game "$1" "$2"
start_battle
crash_here battle

start_game "$1" "$2" --replay "$3" --fast
E2E_PATIENCE=$((3 * E2E_PATIENCE)) wait_said "the game is yours from here"
crash_here "level complete"

# A headless replay at its recorded pace, once it has presented a frame.
start_game "$1" "$2" --replay "$3" --headless --frame-hashes
shown() { [[ -s "$work/game.out" ]]; }
wait_for "the headless replay's first frame" shown
crash_here "headless replay"

# A sound file missing: the start-up error box shows before the first handler runs, and a
# signal there saves a journal of the header alone, a run that ended before it began.
mkdir "$work/spoilt"
for file in "$game_dir"/*.wav "$game_dir"/*.WAV "$game_dir"/*.aif; do ln -s "$file" "$work/spoilt/"; done
rm "$work/spoilt/canon.aif"
TALVEK_DATA_DIR="$work/spoilt" start_game "$work/spoilt" "$game"
wait_said 'the sound file "canon.aif" is missing'
wait_for "the start-up error box" list_windows_any
crash_here "start-up error box"

count=$(find "$XDG_STATE_HOME/talvek" -name 'crash-*.tvj' | wc -l)
[[ "$count" == 5 ]] || fail "$count crash journals kept, not 5"

#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the game promptly on every screen, the start-up error box
# included (and the box with it), with the status of a process ended by that signal, and what
# the run keeps is kept. SIGQUIT leaves a crash journal.
# Usage: signals.sh GAME_DIR GAME_BINARY
# A smaller screen than the other tests use: what is checked holds at any size, and the
# machine is shared.
E2E_WIDTH=1280 E2E_HEIGHT=720
source "$(dirname "$0")/lib.sh"
start_xvfb
# Crash journals go to the test's own folder, and SIGQUIT leaves no core file.
ulimit -c 0

# A game folder with one sound file missing, for the start-up error box.
mkdir -p "$work/broken"
for f in "$1"/*.wav "$1"/*.WAV "$1"/*.aif; do cp "$f" "$work/broken/"; done
rm "$work/broken/webber.wav"

# Each screen to signal on, and what the run must have kept after the signal.
to_title() { wait_title; }
to_battle() { start_battle; }
# "Paused" lies across the middle of the screen, in white.
paused_shows() {
  screenshot paused
  (($(colour_count paused "400x120+$((E2E_WIDTH / 2 - 200))+$((E2E_HEIGHT / 2 - 90))" "#FFFFFF") > 200))
}
to_paused_battle() {
  to_battle
  xdotool key p
  wait_for "\"Paused\" on the screen" paused_shows
}
# A volume step just before the signal: the run still saves it. The settings file it starts
# from is written before the game starts, so that the game reads it.
settings="$XDG_CONFIG_HOME/talvek/settings.toml"
before_volume_step() {
  mkdir -p "$(dirname "$settings")"
  printf '[sound]\neffects_volume = 50\n' >"$settings"
}
to_volume_step() {
  to_battle
  xdotool key minus
  wait_for "the new effects level on the screen" level_shows
}
# The level shows in the top band, in white, for a moment after a volume key.
level_shows() {
  screenshot level
  (($(convert "$work/level.png" -crop "400x30+$((E2E_WIDTH / 2 - 200))+36" -colorspace Gray \
      -format "%[fx:int(255*maxima)]" info:) > 200))
}
saved_volume_step() {
  grep -qx "effects_volume = 40" "$settings" || fail "the volume step is not saved: $(cat "$settings")"
  rm "$settings"
}
error_box_shows() { [[ -n "$(list_windows)" ]]; }
to_error_box() { wait_for "the start-up error box" error_box_shows; }

# The box may be shown by a child process of the game's: it ends with the game, and the box
# leaves the screen.
box_gone() {
  local deadline=$((SECONDS + E2E_PATIENCE))
  while ((SECONDS < deadline)); do
    alive=""
    for pid in $box_pids; do kill -0 "$pid" 2>/dev/null && alive+=" $pid"; done
    [[ -z "$alive" && -z "$(list_windows)" ]] && return 0
    sleep 0.02
  done
  fail "SIG$signal on the error box: the box is still up (process$alive)"
}

# Each signal on a waiting loop, a ticking one and the message box's loop.
for run in TERM:to_title INT:to_title HUP:to_title TERM:to_battle INT:to_paused_battle \
         TERM:to_volume_step INT:to_volume_step HUP:to_volume_step TERM:to_error_box \
         INT:to_error_box HUP:to_error_box; do
  signal=${run%%:*} screen=${run#*:}
  folder=$1
  [[ "$screen" == to_error_box ]] && folder=$work/broken
  # With job control, as in a terminal: without it the shell starts background jobs with
  # SIGINT ignored.
  if [[ "$screen" == to_volume_step ]]; then before_volume_step; fi
  set -m
  start_game "$folder" "$2"
  set +m
  "$screen"
  box_pids=$(pgrep -P "$game_pid" || true)
  # The game must end, not hang; how promptly is measured by bench/ending.sh.
  start_ns=$(date +%s%N)
  kill -s "$signal" "$game_pid"
  deadline=$((SECONDS + E2E_PATIENCE))
  while kill -0 "$game_pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.02; done
  elapsed_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
  kill -0 "$game_pid" 2>/dev/null && fail "SIG$signal on $screen: still running after $elapsed_ms ms"
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
  expected=$((128 + $(kill -l "$signal")))
  [[ "$status" == "$expected" ]] || fail "SIG$signal on $screen: exit status $status, not $expected"
  if [[ "$screen" == to_volume_step ]]; then saved_volume_step; fi
  if [[ "$screen" == to_error_box ]]; then box_gone; fi
  echo "SIG$signal on ${screen#to_}: ended in $elapsed_ms ms with status $status"
done

# SIGQUIT (Ctrl+\ in a terminal) asks for what a crash leaves: the journal, named on stderr.
start_game "$1" "$2"
to_battle
status=0
kill -s QUIT "$game_pid"
wait "$game_pid" || status=$?
game_pid=""
[[ "$status" == $((128 + $(kill -l QUIT))) ]] || fail "SIGQUIT: exit status $status"
journal=$(find "$XDG_STATE_HOME/talvek" -name 'crash-*.tvj' 2>/dev/null | head -n 1)
[[ -s "$journal" ]] || fail "SIGQUIT: no crash journal"
grep -qF "$journal" "$work/game.err" || fail "SIGQUIT: the journal is not named on stderr"
echo "SIGQUIT in a battle: status $status, the journal saved in $journal"
echo "signals: ok"

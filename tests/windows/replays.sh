#!/usr/bin/env bash
# One journal, the same frames on both systems: every committed replay fixture replays headless
# under Wine to exactly the Linux build's frame hashes, byte for byte (so CR-free too); and a run
# recorded under Wine replays on Linux, as one recorded on Linux does under Wine, to the frames
# the other system replays it to and to the recorded run's own checkpoints.
# Usage: replays.sh WINE_TEMPLATE ZIP LINUX_GAME
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
new_prefix "$1"
unpack_zip "$2"
linux_game=$3
export TALVEK_WINE_GAME="$game_folder/talvek.exe"
windows_game="$here/under_wine.sh"
alike() { bash "$here/../journal/replay_alike.sh" "$windows_game" "$linux_game" "$@"; }

alike || fail "the fixtures replay otherwise under Wine"

journal_reaches() { (($(stat -c %s "$journal") >= $1)); }
# record GAME JOURNAL: a short run in the windows (the title, Start, the intro, a few seconds of
# battle with the guns and the ship under way, Escape, Exit), recorded with --record.
record() {
  journal=$2
  start_game "$work" "$1" --record "$journal"
  start_battle
  # The journal grows by about 700 bytes a second of battle.
  local from
  from=$(stat -c %s "$journal")
  xdotool key F1 keydown Up
  wait_for "a few seconds of battle" journal_reaches $((from + 3000))
  xdotool keyup Up key F1 key Escape
  wait_title
  click_exit
  wait_exit
  [[ "$exit_status" == 0 ]] || fail "a recorded run ended with status $exit_status"
}
start_xvfb
start_openbox
mkdir -p "$work/recorded"
record "$linux_game" "$work/recorded/on_linux.tvj"
record "$windows_game" "$work/recorded/under_wine.tvj"
alike "$work/recorded" || fail "a run recorded on one system replays otherwise on the other"

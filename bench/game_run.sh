#!/usr/bin/env bash
# Measures the running game as a player runs it: on a private Xvfb display of the given size,
# with SDL's disk audio driver, from the title through 10 s of intro into 22 s of battle, then
# back to the title and Exit. Prints the CPU the game process used in 20 s of battle (percent
# of one core), its resident memory on the title and in battle, and the game's own --stats.
# Usage: bench/game_run.sh BUILD_DIR [WIDTH HEIGHT] [VAR=VALUE...]
#   e.g. bench/game_run.sh build 1920 1080 TALVEK_PRESENT=texture
set -euo pipefail
build=$(cd "$1" && pwd)
width=${2:-1920} height=${3:-1080}
shift $(($# < 3 ? $# : 3))
work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  if [[ -n "$game_pid" ]]; then kill "$game_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

exec 5>"$work/display"
Xvfb -displayfd 5 -noreset -screen 0 "${width}x${height}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

(cd "$build" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$@" ./talvek --stats \
  >"$work/out" 2>"$work/err") &
game_pid=$!

scale=$((width >= 3840 && height >= 2160 ? 2 : 1))
title_size="$((404 * scale))x$((536 * scale))"
# title_at: "X Y" of the shown title window, waiting for it.
title_at() {
  for _ in $(seq 400); do
    local at
    at=$(xwininfo -root -children 2>/dev/null | awk -v s="$title_size" '/"Talvek"/ && $0 ~ s {print $1}' |
      while read -r id; do
        { xwininfo -id "$id" 2>/dev/null || true; } | awk '/Map State: IsViewable/ {v=1} /Absolute upper-left X/ {x=$NF}
          /Absolute upper-left Y/ {y=$NF} END {if (v) print x, y}'
      done | head -n1)
    [[ -n "$at" ]] && { echo "$at"; return 0; }
    sleep 0.05
  done
  echo "no title window" >&2
  exit 1
}
cpu() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
rss() { awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$game_pid/status"; }

read -r x y < <(title_at)
sleep 2
rss_title=$(rss)
xdotool mousemove $((x + (8 + 37) * scale)) $((y + (504 + 12) * scale)) click 1
sleep 10
xdotool mousemove $((width / 2)) $((height / 2)) click 1
sleep 2
c0=$(cpu) t0=$(date +%s%N)
sleep 20
c1=$(cpu) t1=$(date +%s%N)
rss_battle=$(rss)
xdotool key Escape
read -r x y < <(title_at)
# Exit, pressed again should a busy machine have let the first press pass unseen.
for _ in 1 2 3; do
  xdotool mousemove $((x + (320 + 37) * scale)) $((y + (504 + 12) * scale)) click 1
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$game_pid" 2>/dev/null || break
done
kill -0 "$game_pid" 2>/dev/null && echo "the game did not end at Exit" >&2
game_pid=""

ticks=$(getconf CLK_TCK)
awk -v c="$((c1 - c0))" -v t="$((t1 - t0))" -v hz="$ticks" \
  'BEGIN {printf "battle CPU: %.1f %% of one core over %.1f s\n", 100 * c / hz / (t / 1e9), t / 1e9}'
echo "resident memory: title ${rss_title} MB, battle ${rss_battle} MB"
cat "$work/out"
grep -v '^CRITICAL' "$work/err" || true

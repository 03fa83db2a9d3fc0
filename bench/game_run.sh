#!/usr/bin/env bash
# Measures the running game as a player runs it: on a private Xvfb display of the given size,
# with SDL's disk audio driver, from the title through 10 s of intro into 22 s of battle, then
# back to the title and Exit. Prints the CPU the game process used in 20 s of battle (percent
# of one core), its resident memory on the title and in battle, the pacing of the battle's
# frames as the X server received them (bench/present/present_watch, from outside the game),
# the time from the Start click to the intro's first frame (bench/present/start_watch, from
# outside too), and the game's own --stats.
# Usage: bench/game_run.sh [--hog] [--floor] BUILD_DIR [WIDTH HEIGHT] [VAR=VALUE...]
#   --hog    the X server, the game and the watcher on two cores (HOG_CORES, default 0,1)
#            with stress-ng --cpu 2 on the same cores at nice 0
#   --floor  the floor program (bench/present/present_floor) instead of the game: a
#            memset + memcpy + XShmPutImage + XSync every 30 ms, measured the same way
#   e.g. bench/game_run.sh --hog build 1920 1080 TALVEK_PRESENT=texture
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/title_buttons.sh"
hog=0 floor=0
while [[ $# -gt 0 && "$1" == --* ]]; do
  case "$1" in
    --hog) hog=1 ;;
    --floor) floor=1 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
build=$(cd "$1" && pwd)
width=${2:-1920} height=${3:-1080}
shift $(($# < 3 ? $# : 3))
work=$(mktemp -d)
xvfb_pid="" game_pid="" hog_pid=""
cores=${HOG_CORES:-0,1}
pin=()
[[ $hog == 1 ]] && pin=(taskset -c "$cores")
cleanup() {
  if [[ -n "$game_pid" ]]; then kill "$game_pid" 2>/dev/null || true; fi
  if [[ -n "$hog_pid" ]]; then kill "$hog_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

exec 5>"$work/display"
"${pin[@]}" Xvfb -displayfd 5 -noreset -screen 0 "${width}x${height}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
# A player's screen is in use before the game starts; Xvfb's is not until something paints it.
"$build/bench/present/paint_desktop"
if [[ $hog == 1 ]]; then
  stress-ng --cpu 2 --taskset "$cores" --quiet >/dev/null 2>&1 &
  hog_pid=$!
  echo "with stress-ng --cpu 2 on cores $cores, beside the X server and the measured client"
fi
cpu() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
cpu_share() {  # ticks before, ticks after, ns before, ns after
  awk -v c="$(($2 - $1))" -v t="$(($4 - $3))" -v hz="$(getconf CLK_TCK)" \
    'BEGIN {printf "CPU: %.1f %% of one core over %.1f s\n", 100 * c / hz / (t / 1e9), t / 1e9}'
}
if [[ $floor == 1 ]]; then
  "${pin[@]}" "$build/bench/present/present_floor" 23 30 >"$work/floor" &
  game_pid=$!
  for _ in $(seq 100); do [[ -s "$work/floor" ]] && break; sleep 0.05; done
  sleep 2
  c0=$(cpu) t0=$(date +%s%N)
  "${pin[@]}" "$build/bench/present/present_watch" "$(head -n1 "$work/floor")" 20 30
  c1=$(cpu) t1=$(date +%s%N)
  echo -n "floor program "
  cpu_share "$c0" "$c1" "$t0" "$t1"
  wait "$game_pid"
  game_pid=""
  exit 0
fi

(cd "$build" && exec "${pin[@]}" env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$@" ./talvek --stats \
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
rss() { awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$game_pid/status"; }

read -r x y < <(title_at)
sleep 2
rss_title=$(rss)
# The play window is made, unshown, while the title shows; Start is timed from outside the game
# too, from the click to the window's first frame as the X server put it there.
play=$(xwininfo -root -children | awk -v s="${width}x${height}" '/"Talvek"/ && $0 ~ s {print $1}' | head -n1)
"${pin[@]}" "$build/bench/present/start_watch" "$play" 10 >"$work/start" &
watch_pid=$!
for _ in $(seq 100); do grep -q ready "$work/start" && break; sleep 0.05; done
xdotool mousemove $((x + TITLE_START[0] * scale)) $((y + TITLE_START[1] * scale)) click 1
wait "$watch_pid" || true
sleep 10
xdotool mousemove $((width / 2)) $((height / 2)) click 1
sleep 2
c0=$(cpu) t0=$(date +%s%N)
"${pin[@]}" "$build/bench/present/present_watch" "$play" 20 30 >"$work/watch"
c1=$(cpu) t1=$(date +%s%N)
rss_battle=$(rss)
xdotool key Escape
read -r x y < <(title_at)
# Exit, pressed again should a busy machine have let the first press pass unseen.
for _ in 1 2 3; do
  xdotool mousemove $((x + TITLE_EXIT[0] * scale)) $((y + TITLE_EXIT[1] * scale)) click 1
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$game_pid" 2>/dev/null || break
done
kill -0 "$game_pid" 2>/dev/null && echo "the game did not end at Exit" >&2
game_pid=""

echo -n "battle "
cpu_share "$c0" "$c1" "$t0" "$t1"
echo "battle as the X server received it:"
cat "$work/watch"
echo "resident memory: title ${rss_title} MB, battle ${rss_battle} MB"
grep -v ready "$work/start" || true
cat "$work/out"
grep -v '^CRITICAL' "$work/err" || true

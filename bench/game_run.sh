#!/usr/bin/env bash
# Measures the running game as a player runs it, and in the same round, on the same X server
# and cores, the floor program (bench/present/present_floor: a memset + memcpy +
# XShmPutImage + XSync every 30 ms, the cheapest way an X client presents a frame).
#
# The game runs on a private Xvfb display of the given size, with SDL's disk audio driver and
# settings of its own (the defaults), from the title through 10 s of intro into 22 s of
# battle, then back to the title and Exit. For both programs it prints the CPU time used in
# 20 s of battle (by thread for the game), the pacing of their frames as the X server received
# them (bench/present/present_watch, from outside the program), and their resident memory;
# for the game also its memory on the title, the time from the Start click to the intro's
# first frame (bench/present/start_watch, from outside too), and its own --stats. The summary
# is a table of the figures, game beside floor, which bench/game_rounds.sh gathers.
#
# Usage: bench/game_run.sh [--hog] [--compositor] BUILD_DIR [WIDTH HEIGHT] [VAR=VALUE...]
#   Every process of the round runs on the same two cores, BENCH_CORES (default 0,1): the X
#   server, the game, the floor program, the watchers, the compositor and the hog.
#   --hog         stress-ng --cpu 2 on those cores at nice 0
#   --compositor  the top-level windows redirected off screen and composited to it, as on a
#                 compositing desktop (bench/present/composite_redirect)
#   VAR=VALUE     set for the game only, e.g. TALVEK_PRESENT=texture
#   e.g. bench/game_run.sh --hog build 1920 1080
set -euo pipefail
cores=${BENCH_CORES:-0,1}
# The round's processes inherit the script's cores.
if [[ "${GAME_RUN_CORES:-}" != "$cores" ]]; then
  GAME_RUN_CORES=$cores exec taskset -c "$cores" "$0" "$@"
fi
source "$(dirname "$0")/../tests/e2e/title_buttons.sh"
hog=0 compositor=0
while [[ $# -gt 0 && "$1" == --* ]]; do
  case "$1" in
    --hog) hog=1 ;;
    --compositor) compositor=1 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
build=$(cd "$1" && pwd)
width=${2:-1920} height=${3:-1080}
shift $(($# < 3 ? $# : 3))
present="$build/bench/present"
work=$(mktemp -d)
xvfb_pid="" pid="" hog_pid="" compositor_pid=""
cleanup() {
  for p in "$pid" "$compositor_pid" "$hog_pid" "$xvfb_pid"; do
    if [[ -n "$p" ]]; then kill "$p" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

exec 5>"$work/display"
Xvfb -displayfd 5 -noreset -screen 0 "${width}x${height}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
# A player's screen is in use before the game starts; Xvfb's is not until something paints it.
"$present/paint_desktop"
if [[ $compositor == 1 ]]; then
  "$present/composite_redirect" >"$work/compositor" &
  compositor_pid=$!
  for _ in $(seq 100); do grep -qs ready "$work/compositor" && break; sleep 0.05; done
fi
if [[ $hog == 1 ]]; then
  stress-ng --cpu 2 --taskset "$cores" --quiet >/dev/null 2>&1 &
  hog_pid=$!
fi

# CPU time of the process $pid in clock ticks: in all, and by thread ("tid ticks name").
ticks() { awk '{sub(/^.*\) /, ""); print $12 + $13}' "/proc/$pid/stat"; }
thread_ticks() {
  local task
  for task in /proc/"$pid"/task/*; do
    { printf '%s %s %s\n' "${task##*/}" "$(awk '{sub(/^.*\) /, ""); print $12 + $13}' "$task/stat")" \
      "$(cat "$task/comm")"; } 2>/dev/null || true
  done
}
rss() { awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status"; }
hz=$(getconf CLK_TCK)
# watch NAME: the frames of $window watched for 20 s, with the CPU time spent meanwhile: the
# watcher's report in $work/NAME.watch, "ticks nanoseconds" of CPU and wall time in
# $work/NAME.cpu, and the CPU time by thread name, largest first, in $work/NAME.threads.
watch() {
  local c0 t0
  thread_ticks >"$work/$1.before"
  c0=$(ticks) t0=$(date +%s%N)
  "$present/present_watch" "$window" 20 30 >"$work/$1.watch"
  echo "$(($(ticks) - c0)) $(($(date +%s%N) - t0))" >"$work/$1.cpu"
  thread_ticks | awk -v hz="$hz" -v pid="$pid" 'NR == FNR {before[$1] = $2; next}
    {n = $3; for (i = 4; i <= NF; i++) n = n " " $i; if ($1 == pid) n = "main"; used[n] += $2 - before[$1]}
    END {for (n in used) printf "%.2f s %s\n", used[n] / hz, n}' "$work/$1.before" - |
    sort -rn >"$work/$1.threads"
}
# title_at: "X Y" of the shown title window, waiting for it.
scale=$((width >= 3840 && height >= 2160 ? 2 : 1))
title_size="$((404 * scale))x$((536 * scale))"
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

# The game, with settings, crash journals and best runs of its own, so that no file of the
# user's changes what is measured, and the round's run lands in no table of the user's.
mkdir "$work/config" "$work/state" "$work/data"
(cd "$build" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
  XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" \
  "$@" ./talvek --stats \
  >"$work/out" 2>"$work/err") &
pid=$!
read -r x y < <(title_at)
sleep 2
rss_title=$(rss)
# The play window is made, unshown, while the title shows; Start is timed from outside the game
# too, from the click to the window's first frame as the X server put it there.
window=$(xwininfo -root -children | awk -v s="${width}x${height}" '/"Talvek"/ && $0 ~ s {print $1}' | head -n1)
"$present/start_watch" "$window" 10 >"$work/start" &
watch_pid=$!
for _ in $(seq 100); do grep -qs ready "$work/start" && break; sleep 0.05; done
xdotool mousemove $((x + TITLE_START[0] * scale)) $((y + TITLE_START[1] * scale)) click 1
wait "$watch_pid" || true
sleep 10
xdotool mousemove $((width / 2)) $((height / 2)) click 1
sleep 2
watch game
rss_battle=$(rss)
xdotool key Escape
read -r x y < <(title_at)
# Exit, pressed again should a busy machine have let the first press pass unseen.
for _ in 1 2 3; do
  xdotool mousemove $((x + TITLE_EXIT[0] * scale)) $((y + TITLE_EXIT[1] * scale)) click 1
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null || break
done
kill -0 "$pid" 2>/dev/null && echo "the game did not end at Exit" >&2
pid=""

# The floor program, on the same server, its window as large as the screen.
"$present/present_floor" 23 30 >"$work/floor" &
pid=$!
for _ in $(seq 100); do [[ -s "$work/floor" ]] && break; sleep 0.05; done
window=$(head -n1 "$work/floor")
sleep 2
watch floor
rss_floor=$(rss)
wait "$pid"
pid=""

# field FILE PATTERN: the first match of the extended regular expression's group 1 in FILE.
field() { sed -nE "s/.*$2.*/\1/p" "$1" | head -n1; }
# cpu NAME share|time: the battle's CPU time as a percentage of the wall time, or in seconds.
cpu() {
  awk -v hz="$hz" -v what="$2" '{printf "%.2f", what == "share" ? 100 * $1 / hz / ($2 / 1e9) : $1 / hz}' \
    "$work/$1.cpu"
}
server() { grep -m1 '^server time' "$work/$1.watch"; }
row() { printf '| %-40s | %8s | %8s |\n' "$1" "$2" "$3"; }
echo -n "round at ${width}x${height} on cores $cores"
[[ $hog == 1 ]] && echo -n ", beside stress-ng --cpu 2"
[[ $compositor == 1 ]] && echo -n ", composited"
echo "; load average $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after"
row "figure" "game" "floor"
row "battle CPU time in 20 s, s" "$(cpu game time)" "$(cpu floor time)"
row "battle CPU, % of one core" "$(cpu game share)" "$(cpu floor share)"
row "frames presented" "$(server game | field - 'presented frames: ([0-9]+)')" \
  "$(server floor | field - 'presented frames: ([0-9]+)')"
row "frame interval's p99 off the period, ms" "$(server game | field - 'p99 ([0-9.]+)')" \
  "$(server floor | field - 'p99 ([0-9.]+)')"
row "frames later than 5 ms" "$(server game | field - ' ([0-9]+) later than')" \
  "$(server floor | field - ' ([0-9]+) later than')"
row "resident memory at the title, MB" "$rss_title" "-"
row "resident memory in battle, MB" "$rss_battle" "$rss_floor"
row "Start to the first frame, ms" "$(field "$work/start" 'its first frame after ([0-9]+) ms')" "-"
row "start-up to the title's first frame, ms" \
  "$(field "$work/out" "start-up to the title's first frame: ([0-9.]+) ms")" "-"
echo "battle CPU time by thread of the game: $(paste -sd, "$work/game.threads" | sed 's/,/, /g')"
echo "game's battle as the X server received it:"
cat "$work/game.watch"
echo "floor's frames as the X server received them:"
cat "$work/floor.watch"
grep -v ready "$work/start" || true
cat "$work/out"
grep -v '^CRITICAL' "$work/err" || true

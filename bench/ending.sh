#!/usr/bin/env bash
# How soon the game ends when it must: with no display to open (it says so and ends with
# status 1), and on SIGTERM at the title window under Xvfb. The end-to-end tests check only
# that it ends; this prints the times, min and median of RUNS runs (default 5), in ms.
# Usage: bench/ending.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-5}
source "$(dirname "$0")/../tests/e2e/lib.sh"

ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
# summary NAME MS...: the minimum and the median.
summary() {
  local name=$1
  shift
  printf '%s\n' "$@" | sort -n | awk -v name="$name" '{v[NR] = $1}
    END {printf "%-28s min %5d ms  median %5d ms  (%d runs)\n", name, v[1], v[int((NR + 1) / 2)], NR}'
}

no_display=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  (cd "$build" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy \
    ./talvek) >/dev/null 2>&1 || true
  no_display+=("$(ms_since "$start")")
done

start_xvfb
on_term=()
for _ in $(seq "$runs"); do
  start_game "$build" "$build/talvek"
  wait_title
  start=$(date +%s%N)
  kill -TERM "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  on_term+=("$(ms_since "$start")")
  game_pid=""
done

summary "no display: start to end" "${no_display[@]}"
summary "SIGTERM on the title" "${on_term[@]}"

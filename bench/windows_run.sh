#!/usr/bin/env bash
# The Windows build's figures under Wine beside the native build's, on one private Xvfb display
# with openbox: the launch to the title window's first frame, timed from outside by
# bench/present/launch_watch, with the prefix's wineserver already running (as on a desktop
# where Wine has run before); and the CPU of the game's process in 20 s of battle at the
# display's size, with the wineserver's and the X server's beside it (Wine draws through the X
# server, as the native game does). Min and median of ROUNDS (3) of each, after one launch of
# each that is not counted; then the sizes of the zip, the installer and the installed folder.
# Both play with SDL's disk audio driver into /dev/null, so that their mix costs the same.
# Usage: bench/windows_run.sh LINUX_BUILD WINDOWS_BUILD [ROUNDS]  e.g. build build-windows
set -euo pipefail
linux=$(cd "$1" && pwd) windows=$(cd "$2" && pwd) rounds=${3:-3}
source "$(dirname "$0")/../tests/windows/lib.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
version=$("$linux/talvek" --version | cut -d' ' -f2)
zip="$windows/talvek-$version-windows-x64.zip" setup="$windows/talvek-$version-windows-x64-setup.exe"
start_desktop "$windows/game/wine-e2e" "$zip"
wineserver -p
"$linux/bench/present/paint_desktop"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The prefix's own wineserver, of the ones the machine may run.
for pid in $(pgrep wineserver); do
  grep -qzx "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && wineserver_pid=$pid
done
[[ -n "${wineserver_pid:-}" ]] || fail "no wineserver for $WINEPREFIX"

# round NAME DIR COMMAND...: one launch timed, then 20 s of battle; appends
# "LAUNCH_MS GAME% WINESERVER% X%" to $work/figures.NAME.
round() {
  local name=$1 dir=$2 line
  shift 2
  # The game keeps the watcher's output, a file, for its own (--stats at its end).
  (cd "$dir" && exec "$linux/bench/present/launch_watch" 120 "$@" --stats >"$work/launch" 2>>"$work/game.err") \
    || fail "$name: no title"
  line=$(grep "title's first frame" "$work/launch")
  game_pid=$(sed -n 's/.*(process \([0-9]*\)).*/\1/p' <<<"$line")
  local launch
  launch=$(awk '{print $5}' <<<"$line")
  start_battle
  sleep 2
  local g0 w0 x0 t0 g1 w1 x1 t1
  # shellcheck disable=SC2154 # xvfb_pid is start_xvfb's
  g0=$(ticks "$game_pid") w0=$(ticks "$wineserver_pid") x0=$(ticks "$xvfb_pid") t0=$(date +%s%N)
  sleep 20
  g1=$(ticks "$game_pid") w1=$(ticks "$wineserver_pid") x1=$(ticks "$xvfb_pid") t1=$(date +%s%N)
  xdotool key Escape
  wait_title
  click_exit
  # Not a child of this shell: the watcher started it.
  while kill -0 "$game_pid" 2>/dev/null; do sleep 0.05; done
  game_pid=""
  awk -v l="$launch" -v g=$((g1 - g0)) -v w=$((w1 - w0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) \
    -v hz="$(getconf CLK_TCK)" 'BEGIN {s = t / 1e9 * hz / 100; printf "%s %.1f %.1f %.1f\n", l, g / s, w / s, x / s}' \
    >>"$work/figures.$name"
}
native() { round native "$linux" "$linux/talvek"; }
under_wine() { round wine "$game_folder" wine "$game_folder/talvek.exe"; }

native
under_wine
: >"$work/figures.native"
: >"$work/figures.wine"
for _ in $(seq "$rounds"); do
  native
  under_wine
done

# summary NAME COLUMN WHAT UNIT: min and median of a column over the rounds.
summary() {
  sort -n -k"$2" "$work/figures.$1" | awk -v c="$2" -v what="$3" -v unit="$4" -v name="$1" \
    '{v[NR] = $c} END {printf "%-6s %-28s min %6.1f %s, median %6.1f %s\n", name, what, v[1], unit, v[int((NR + 1) / 2)], unit}'
}
echo "$rounds rounds at ${E2E_WIDTH} x ${E2E_HEIGHT}:"
for name in native wine; do summary "$name" 1 "launch to the title's frame" ms; done
for name in native wine; do summary "$name" 2 "battle CPU, the game" "%"; done
summary wine 3 "battle CPU, the wineserver" "%"
for name in native wine; do summary "$name" 4 "battle CPU, the X server" "%"; done
# ratio WHAT EXPRESSION: min and median over the rounds of the wine round's figure (of the
# fields of both rounds' lines side by side, native's $1 to $4, wine's $5 to $8) to native's.
ratio() {
  paste "$work/figures.native" "$work/figures.wine" | awk "{print $2}" | sort -n |
    awk -v what="$1" '{v[NR] = $1} END {printf "wine / native %s: min %.2f, median %.2f\n", what, v[1], v[int((NR + 1) / 2)]}'
}
# shellcheck disable=SC2016 # awk's fields
ratio "battle CPU of the game" '$6 / $2'
# shellcheck disable=SC2016
ratio "battle CPU of the game and the wineserver" '($6 + $7) / $2'

wine "$setup" /S 2>/dev/null
size() { awk -v b="$1" -v what="$2" 'BEGIN {printf "%-22s %.1f MB\n", what, b / 1e6}'; }
size "$(stat -c %s "$zip")" "the zip"
size "$(stat -c %s "$setup")" "the installer"
size "$(du -sb "$localappdata/Programs/Talvek" | cut -f1)" "the installed folder"

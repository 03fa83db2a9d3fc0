#!/usr/bin/env bash
# With no display to open the game says so in one line and ends with status 1; it never runs
# on unseen (that it ends is checked here, how soon is measured by bench/ending.sh). A display
# driver named in SDL_VIDEODRIVER is used as named.
# Usage: no_display.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
mkdir -p "$work/runtime"  # a runtime folder without a Wayland socket
chmod 700 "$work/runtime"

# run_without_display NAME ENV...: runs the game with DISPLAY and WAYLAND_DISPLAY unset and the
# given variables, and checks status and message; a run that hangs is ended by timeout (124).
run_without_display() {
  local name=$1
  shift
  local start_ns status=0
  start_ns=$(date +%s%N)
  (cd "$GAME_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR \
     -u SDL_VIDEODRIVER "$@" SDL_AUDIODRIVER=dummy timeout "$E2E_PATIENCE" "$GAME") \
    >"$work/out" 2>"$work/err" || status=$?
  local elapsed_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
  [[ "$status" == 1 ]] || fail "$name: exit status $status, stderr: $(cat "$work/err")"
  [[ $(wc -l <"$work/err") == 1 ]] || fail "$name: not one line: $(cat "$work/err")"
  grep -q '^talvek: cannot open a display: ' "$work/err" || fail "$name: message: $(cat "$work/err")"
  echo "$name: $(cat "$work/err") (${elapsed_ms} ms)"
}

GAME_DIR=$1
GAME=$2
run_without_display "nothing set"
run_without_display "runtime folder without a socket" XDG_RUNTIME_DIR="$work/runtime"
# A display number that no X server on this machine holds.
number=900
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
run_without_display "no X server at DISPLAY" DISPLAY=":$number" XDG_RUNTIME_DIR="$work/runtime"
run_without_display "empty driver name" SDL_VIDEODRIVER=
run_without_display "named driver" SDL_VIDEODRIVER=x11
grep -q 'x11 not available' "$work/err" || fail "the named driver's failure is not told"
echo "no display: ok"

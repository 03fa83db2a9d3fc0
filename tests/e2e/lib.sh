# shellcheck shell=bash
# Helpers for the end-to-end tests: a private Xvfb display, the game started on it, windows
# found by geometry, clicks, and pixels read back from screenshots.
set -euo pipefail

E2E_WIDTH=${E2E_WIDTH:-1920}
E2E_HEIGHT=${E2E_HEIGHT:-1080}
# How long, in seconds, any one wait for the game may take before the test fails. Generous:
# on a busy 2-core machine a dozen of these tests and two builds may be running at once, and
# a test that waits on the state it needs passes as soon as that state is there.
E2E_PATIENCE=${E2E_PATIENCE:-90}
work=$(mktemp -d)
xvfb_pid=""
game_pid=""

# A game still running is ended and waited for (it may be writing its settings or a journal
# into the test's folder as it ends) before the folder goes.
cleanup() {
  if [[ -n "$game_pid" ]]; then
    kill "$game_pid" 2>/dev/null || true
    local deadline=$((SECONDS + 30))
    while kill -0 "$game_pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.05; done
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/game.err" ]] && { echo "--- game stderr" >&2; cat "$work/game.err" >&2; }
  exit 1
}

# Each test takes a display number of its own from a wide range rather than the lowest free
# one, which a server another test has just stopped may still be giving up. -noreset keeps the
# server from starting over each time its last client leaves (the readiness probe below, or
# the game's first look at the display), which refused whoever connected in that moment.
start_xvfb() {
  local n
  for _ in $(seq 20); do
    n=$((1000 + RANDOM % 30000))
    [[ -e "/tmp/.X$n-lock" ]] && continue
    Xvfb ":$n" -noreset -screen 0 "${E2E_WIDTH}x${E2E_HEIGHT}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if DISPLAY=":$n" xwininfo -root >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  cat "$work/xvfb.log" >&2
  fail "Xvfb did not start"
}

# In a sanitizer build the real binary loads audio and display plugins that keep memory until
# exit, some unloaded before the leak check can name them: leaks are checked by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# No session bus: SDL would otherwise have libdbus start one, forking the game while its
# loading threads run, and a child forked so under the sanitizer can hang in its allocator
# before it execs, leaving the game waiting on it with no window.
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/talvek-test-bus"

# Every run starts from the default settings and leaves the user's own alone, and the crash
# journals and the best runs it may save stay with the test.
export XDG_CONFIG_HOME="$work/config"
export XDG_STATE_HOME="$work/state"
export XDG_DATA_HOME="$work/data"

# SDL's disk audio driver records the mix as the mixer makes it: 32-bit float stereo at
# 44100 Hz, 352.8 bytes a millisecond, into the file SDL_DISKAUDIOFILE names ($work/out.raw
# where the tests leave it to the game alone).
# recording FROM_BYTE [BYTES]: that part of the recording, from the frame that holds FROM_BYTE.
recording() {
  dd if="${SDL_DISKAUDIOFILE:-$work/out.raw}" iflag=skip_bytes,count_bytes skip=$(($1 / 8 * 8)) ${2:+count="$2"} \
    status=none
}
amplitude() {  # amplitude 'RMS +amplitude'|'Maximum amplitude': of the recording on stdin
  sox -t raw -r 44100 -e floating-point -b 32 -c 2 - -n stat 2>&1 | awk -v what="$1" '$0 ~ what {print $3}'
}

# start_game DIR BINARY [OPTION...]: runs the game with DIR as its working directory.
# The output files are emptied before the game starts, so that no wait reads a line that an
# earlier game left in them.
start_game() {
  : >"$work/game.out"
  : >"$work/game.err"
  (cd "$1" && SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" exec "$2" "${@:3}" >>"$work/game.out" 2>>"$work/game.err") &
  game_pid=$!
}

# Prints "ID WIDTH HEIGHT X Y" for every shown window of the game (they are all called
# "Talvek"), the client area's size and place on the screen, also where a window manager has
# framed them. xwininfo, unlike xdotool, also sees the message box.
list_windows() {
  xwininfo -root -tree 2>/dev/null | awk '/"Talvek"/ {print $1}' | while read -r id; do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
         /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
         END {print id, w, h, x, y}' id="$id" <<<"$info"
  done
}

# Prints the id of the first shown window of the given size, waiting up to E2E_PATIENCE
# seconds, or as many as the third argument says.
wait_window() {
  local w=$1 h=$2 deadline=$((SECONDS + ${3:-$E2E_PATIENCE})) found
  while ((SECONDS < deadline)); do
    found=$(list_windows | awk -v w="$w" -v h="$h" '!found && $2 == w && $3 == h {print $1; found = 1}')
    [[ -n "$found" ]] && { echo "$found"; return 0; }
    game_running || fail "the game ended early"
    sleep 0.05
  done
  fail "no window of ${w}x${h}"
}

# Whether the game started by start_game is still running (true when none was started).
game_running() {
  [[ -z "$game_pid" ]] || kill -0 "$game_pid" 2>/dev/null
}

source "$(dirname "${BASH_SOURCE[0]}")/title_buttons.sh"

# Waits for the title window to show and paint (clicks count from then on: it is mapped and
# taking input). Sets x and y to its top-left corner. SCALE: the display's pixel scale.
wait_title() {
  local scale=${1:-1} title
  title=$(wait_window $((404 * scale)) $((536 * scale)))
  read -r x y < <(window_pos "$title")
  wait_pixel $((x + 200 * scale)) $((y + 300 * scale)) 255,255,255 "instruction text box"
}

# click_start [SCALE], click_exit [SCALE]: a click on Start or Exit of the title window that
# wait_title found.
click_start() { click_at $((x + TITLE_START[0] * ${1:-1})) $((y + TITLE_START[1] * ${1:-1})); }
click_exit() { click_at $((x + TITLE_EXIT[0] * ${1:-1})) $((y + TITLE_EXIT[1] * ${1:-1})); }

# From the title through Start and the intro's click into the battle; returns once the
# battle's black band shows. Leaves x and y at the title window's top-left corner.
start_battle() {
  wait_title
  click_start
  wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
  wait_not_pixel $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2)) 0,0,0 "intro frame"
  click_at $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2))
  wait_pixel 5 100 0,0,0 "the battle's black band"
}

window_pos() {  # prints "X Y" of a window's top-left corner on the screen
  list_windows | awk -v id="$1" '$1 == id {print $4, $5}'
}

# A move with --sync waits for the pointer to move, which one to where it already is never does
# (xdotool gives up after seconds): that move is left out.
click_at() {
  local X Y
  eval "$(xdotool getmouselocation --shell 2>/dev/null | grep -E '^[XY]=[0-9]+$')"
  [[ "${X:-}" == "$1" && "${Y:-}" == "$2" ]] || xdotool mousemove --sync "$1" "$2"
  xdotool click 1
}

# Screenshots are PNGs compressed at zlib's fastest level, unfiltered: eight times as quick to
# take as the default (a busy machine spends seconds on each at 1920 x 1080), and still small.
screenshot() { import -window root -quality 10 "$work/$1.png"; }

# pixel SHOT X Y: prints the colour as "R,G,B".
pixel() {
  convert "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# colour_count SHOT WxH+X+Y "#RRGGBB": how many pixels of the region have exactly the colour.
# ImageMagick counts them itself (every other pixel made black, the mean taken): listing a
# region pixel by pixel takes a busy machine seconds, and what is looked for may not wait.
colour_count() {
  convert "$work/$1.png" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
    -colorspace Gray -format '%[fx:round(mean * w * h)]' info:
}

expect_pixel() {  # expect_pixel SHOT X Y R,G,B WHAT
  local got
  got=$(pixel "$1" "$2" "$3")
  [[ "$got" == "$4" ]] || fail "$5: pixel ($2, $3) is $got, expected $4"
}

# Waits until a screenshot shows the colour at a point.
wait_pixel() {  # wait_pixel X Y R,G,B WHAT
  local deadline=$((SECONDS + E2E_PATIENCE))
  while ((SECONDS < deadline)); do
    screenshot wait
    [[ "$(pixel wait "$1" "$2")" == "$3" ]] && return 0
    game_running || fail "the game ended while waiting for $4"
    sleep 0.1
  done
  fail "$4: pixel ($1, $2) is $(pixel wait "$1" "$2"), expected $3"
}

# Waits until a screenshot shows anything but the colour at a point.
wait_not_pixel() {  # wait_not_pixel X Y R,G,B WHAT
  local deadline=$((SECONDS + E2E_PATIENCE))
  while ((SECONDS < deadline)); do
    screenshot wait
    [[ "$(pixel wait "$1" "$2")" != "$3" ]] && return 0
    game_running || fail "the game ended while waiting for $4"
    sleep 0.1
  done
  fail "$4: pixel ($1, $2) stays $3"
}

# wait_for WHAT CHECK...: runs CHECK every 50 ms until it succeeds.
wait_for() {
  local what=$1 deadline=$((SECONDS + E2E_PATIENCE))
  shift
  while ((SECONDS < deadline)); do
    "$@" && return 0
    game_running || fail "the game ended while waiting for $what"
    sleep 0.05
  done
  fail "$what: not within $E2E_PATIENCE s"
}

# recorded_bytes: how much the disk audio driver has recorded so far.
recorded_bytes() { stat -c %s "${SDL_DISKAUDIOFILE:-$work/out.raw}" 2>/dev/null || echo 0; }
# wait_recorded MS: waits until the mixer has handed the driver MS more milliseconds of sound
# (352.8 bytes each), whatever time that takes on a busy machine.
wait_recorded() {
  wait_for "$1 ms of recorded sound" recorded_at_least $(($(recorded_bytes) + $1 * 3528 / 10))
}
recorded_at_least() { (($(recorded_bytes) >= $1)); }

# Waits for the game to end and sets exit_status. (Not in a subshell: only the shell that
# started the game can wait for it.)
# shellcheck disable=SC2034 # exit_status is for the caller
wait_exit() {
  local deadline=$((SECONDS + E2E_PATIENCE))
  while ((SECONDS < deadline)); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      exit_status=0
      wait "$game_pid" || exit_status=$?
      game_pid=""
      return 0
    fi
    sleep 0.05
  done
  fail "the game did not end"
}

#!/usr/bin/env bash
# Under a window manager on a 1366 x 768 display, F11 gives a window whose frame lies wholly on
# the screen: the game sizes the window from what the display leaves free less the frame, and
# so that leaving full screen always shows a window.
# Usage: window_manager.sh GAME_DIR GAME_BINARY
E2E_WIDTH=1366 E2E_HEIGHT=768
source "$(dirname "$0")/lib.sh"
W=$E2E_WIDTH H=$E2E_HEIGHT
wm_pid=""
end_wm() {
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
  cleanup
}
trap end_wm EXIT

start_xvfb
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for "the window manager" wm_running

start_game "$1" "$2"
wait_title
click_start
play=$(wait_window "$W" "$H")
wait_not_pixel $((W / 2)) $((H / 2)) 0,0,0 "intro frame"
xdotool key F11

# The play window's frame, as "LEFT TOP RIGHT BOTTOM" on the screen, once the window manager
# has framed the window out of full screen.
frame() {
  local extents left right top bottom w h x y
  extents=$(xprop -id "$play" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  read -r left right top bottom < <(sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p' <<<"$extents")
  [[ -n "$bottom" ]] || return 1
  read -r _ w h x y < <(list_windows | awk -v id="$play" '$1 == id')
  [[ -n "$y" ]] || return 1
  echo $((x - left)) $((y - top)) $((x + w + right)) $((y + h + bottom)) "$w" "$h" "$top"
}
framed_on_screen() {
  local f
  f=$(frame) || return 1
  read -r fl ft fr fb cw ch top <<<"$f"
  ((top > 0 && cw < W && ch < H && fl >= 0 && ft >= 0 && fr <= W && fb <= H))
}
wait_for "a framed window on the screen" framed_on_screen
echo "frame $(frame | cut -d' ' -f1-4) on ${W}x${H}, client $(frame | cut -d' ' -f5-6)"
xdotool key F11
wait_window "$W" "$H" >/dev/null
echo "window manager: ok"

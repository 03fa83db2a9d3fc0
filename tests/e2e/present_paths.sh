#!/usr/bin/env bash
# Both ways to the screen show the same battle: the game is run once presenting through the
# window's framebuffer and once through a streaming texture (each forced with TALVEK_PRESENT),
# and the two screenshots agree pixel for pixel wherever two battles look the same at their
# start: the top band with the logo and the score, the module and status icons, and the bottom
# band beside the capacitor gauge.
# Usage: present_paths.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
W=$E2E_WIDTH H=$E2E_HEIGHT

# battle PATH: a screenshot named after the path, taken once the battle shows. On a machine
# without a GPU the texture path makes its renderers in software, which a busy machine slows
# down a lot: every wait is a generous one.
battle() {
  TALVEK_PRESENT=$1 start_game "$game_dir" "$game_binary" "${@:2}"
  local x y
  wait_title
  click_start
  wait_window "$W" "$H" >/dev/null
  wait_not_pixel $((W / 2)) $((H / 2)) 0,0,0 "$1: intro frame"
  click_at $((W / 2)) $((H / 2))
  # The battle's black top band covers row 100, where the intro draws its red line.
  wait_pixel 5 100 0,0,0 "$1: battle band over the intro's red line"
  screenshot "$1"
  grep -q "presenting through .*$1" "$work/game.err" || fail "$1: the chosen path is not logged"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# same REGION WHAT: the region is identical in both screenshots.
same() {
  local differ
  convert "$work/framebuffer.png" -crop "$1" +repage "$work/a.png"
  convert "$work/texture.png" -crop "$1" +repage "$work/b.png"
  differ=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1) || true
  [[ "$differ" == 0 ]] || fail "$2 ($1): $differ pixels differ between the two paths"
}

game_dir=$1 game_binary=$2
start_xvfb
# The path is logged when asked for, by either option.
battle framebuffer --verbose
battle texture --stats

same "${W}x99+0+0" "top band, logo and score"
# Every icon is at least 64 x 64.
for x in 100 200 300; do same "64x64+$x+$((H - 120))" "module icon at $x"; done
for x in 300 200 100; do same "64x64+$((W - x))+$((H - 120))" "status icon at width - $x"; done
same "$((W / 2 - 100))x35+0+$((H - 35))" "bottom band left of the gauge"
same "$((W / 2 - 100))x35+$((W / 2 + 100))+$((H - 35))" "bottom band right of the gauge"
# Not black all over: the band holds the white score and the coloured logo.
[[ $(convert "$work/framebuffer.png" -crop "${W}x99+0+0" +repage -format '%k' info:) -gt 20 ]] \
  || fail "the top band shows hardly anything"
echo "present paths: ok"

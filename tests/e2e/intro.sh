#!/usr/bin/env bash
# After Start the intro shows black letterbox bands edged by red lines with yellow streaks on
# them, the silver version text top right, the engine exhaust trailing left of the ship and the
# credit lines rising at the right; a click anywhere goes on to the battle.
# Usage: intro.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"

# count SHOT WxH+X+Y "#RRGGBB"...: prints how many pixels of the region have one of the colours.
count() {
  local shot=$1 region=$2 total=0 colour
  shift 2
  for colour in "$@"; do total=$((total + $(colour_count "$shot" "$region" "$colour"))); done
  echo "$total"
}

# top_text_row SHOT X WIDTH: the first row from 101 down to the bottom band's edge with at
# least 8 pure white pixels in the columns X to X + WIDTH - 1, as a line of text has; stray
# stars of the backdrop do not make a row. Each row is averaged to one pixel, whose level
# tells how many of its pixels are white. (awk reads to the end: leaving early would end
# convert by SIGPIPE, and pipefail would end the test without a word.)
top_text_row() {
  convert "$work/$1.png" -crop "$3x$((E2E_HEIGHT - 201))+$2+101" +repage -fill black \
    +opaque white -colorspace Gray -scale "1x$((E2E_HEIGHT - 201))!" -depth 16 txt:- |
    awk -F'[,:() ]+' -v need="$((8 * 65535 / $3))" '!found && NR > 1 && $4 >= need {print $2 + 101; found = 1}
      END {if (!found) print -1}'
}

start_xvfb
start_game "$1" "$2"

wait_title
click_start
wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null

# The bands; away from the centred logos only the bands are there.
wait_pixel 5 50 0,0,0 "top band"
wait_pixel 5 $((E2E_HEIGHT - 50)) 0,0,0 "bottom band"
# The exhaust shows from the 30th tick and the credits clear the bottom band after about 60:
# the first screenshot is the first to show both, with the credits' top line still low enough
# to be seen rising. They rise on while it is examined, which takes seconds on a busy machine,
# and are gone before long: the next one follows at once.
cx=$((E2E_WIDTH / 2)) cy=$((E2E_HEIGHT / 2))
exhaust_and_credits() {
  screenshot first
  (($(count first "$((cx - 412))x300+0+$((cy - 300))" "#FFFF00" "#FF0000") >= 30)) &&
    (($(top_text_row first $((E2E_WIDTH - 250)) 250) > 160))
}
wait_for "the exhaust and the credits" exhaust_and_credits
screenshot soon
# The red edge lines run across the width; the logos cover them in the middle.
for row in 100 $((E2E_HEIGHT - 100)); do
  red=$(count first "${E2E_WIDTH}x1+0+$row" "#FF0000")
  yellow=$(count first "${E2E_WIDTH}x1+0+$row" "#FFFF00")
  ((red > E2E_WIDTH / 2)) || fail "red line at row $row: only $red red pixels"
  ((yellow >= 40)) || fail "star streaks at row $row: only $yellow yellow pixels"
done
expect_pixel first 5 99 0,0,0 "top band above the red line"

silver=$(count first "120x20+$((E2E_WIDTH - 120))+10" "#C0C0C0")
((silver >= 20)) || fail "version text: only $silver silver pixels"

# Sparks in white, yellow and red trail up and to the left of the ship's nozzles.
sparks=$(count first "$((cx - 412))x300+0+$((cy - 300))" "#FFFF00" "#FF0000")
((sparks >= 30)) || fail "exhaust: only $sparks yellow and red sparks left of the ship"

# The credit block rises 2 pixels a tick: a little later its top line is well higher up.
# Screenshots are retried, since a busy machine slows the ticks down.
top1=$(top_text_row first $((E2E_WIDTH - 250)) 250)
((top1 > 0)) || fail "credits: no text line at the right"
# risen: whether the latest screenshot shows the top line 20 rows higher; takes the next.
risen() {
  local top2
  top2=$(top_text_row soon $((E2E_WIDTH - 250)) 250)
  ((top2 > 0 && top2 < top1 - 20)) && return 0
  screenshot soon
  return 1
}
wait_for "the credits to rise from row $top1" risen

# A click anywhere starts the battle, whose black top band covers row 100 where the intro's
# red line ran.
click_at "$cx" "$cy"
wait_pixel 5 100 0,0,0 "battle band over the intro's red line"
screenshot battle
red=$(count battle "${E2E_WIDTH}x1+0+100" "#FF0000")
((red < E2E_WIDTH / 4)) || fail "the intro still shows after the click"
kill -0 "$game_pid" || fail "the game ended after the click"
echo "intro: ok"

#!/usr/bin/env bash
# On displays of 1366 x 768, 2560 x 1440 and 3840 x 2160 the battle plays on the whole display
# at the scale the display calls for (1, 1 and 2): the game sees the display's size divided by
# the scale as its client (reported by --stats), the score shows at the top right, and at
# scale 2 every game pixel is a 2 x 2 block.
# Usage: displays.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"

# white SHOT WxH+X+Y: how many pure white pixels the region holds.
white() {
  colour_count "$1" "$2" "#FFFFFF"
}

# play W H SCALE
play() {
  local W=$1 H=$2 s=$3
  local cw=$((W / s)) ch=$((H / s))
  E2E_WIDTH=$W E2E_HEIGHT=$H start_xvfb
  start_game "$game_dir" "$game_binary" --stats
  local title x y
  wait_title "$s"
  click_start "$s"
  wait_window "$W" "$H" >/dev/null
  wait_not_pixel $((W / 2)) $((H / 2)) 0,0,0 "${W}x${H}: intro frame"
  click_at $((W / 2)) $((H / 2))
  wait_pixel $((5 * s)) $((100 * s)) 0,0,0 "${W}x${H}: battle band over the intro's red line"
  # The score, 36 points high in white, starts 200 game pixels left of the right edge: every
  # battle frame draws it, and the checks below read the first screenshot that shows it.
  local score_region="$((100 * s))x$((48 * s))+$(((cw - 200) * s))+$((10 * s))"
  score_shown() { (($(white battle "$score_region") >= 20 * s * s)); }
  battle_shot() { screenshot battle && score_shown; }
  wait_for "${W}x${H}: the score at the top right" battle_shot
  cp "$work/battle.png" "$work/battle-${W}x${H}.png"
  # The shield, armour and structure icons stand 300, 200 and 100 pixels left of the edge.
  local icons
  icons=$(convert "$work/battle.png" -crop "$((290 * s))x$((60 * s))+$(((cw - 300) * s))+$(((ch - 120) * s))" \
    +repage -format '%k' info:)
  ((icons > 200)) || fail "${W}x${H}: the status icons are missing at the bottom right"
  if ((s == 2)); then
    convert "$work/battle.png" -sample 50% -sample 200% "$work/blocks.png"
    local differ
    differ=$(compare -metric AE "$work/battle.png" "$work/blocks.png" null: 2>&1) || true
    [[ "$differ" == 0 ]] || fail "${W}x${H}: $differ pixels break the 2 x 2 blocks"
  fi

  # Escape brings the title back; Exit ends the game and --stats reports the battle's client.
  xdotool key Escape
  wait_title "$s"
  click_exit "$s"
  wait_exit
  [[ "$exit_status" == 0 ]] || fail "${W}x${H}: exit status $exit_status"
  grep -Eq "^battle +${cw}x${ch} " "$work/game.out" \
    || fail "${W}x${H}: the battle's client is not ${cw}x${ch}: $(cat "$work/game.out")"
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  echo "${W}x${H}: client ${cw}x${ch} at scale $s"
}

game_dir=$1 game_binary=$2
play 1366 768 1
play 2560 1440 1
play 3840 2160 2
echo "displays: ok"

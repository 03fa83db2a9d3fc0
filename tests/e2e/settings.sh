#!/usr/bin/env bash
# The settings file end to end: a file with a problem gives its warning and the rest of it is
# used; a volume key shows the new level over the battle for a moment; at the end the change
# is written and the user's file is kept beside it; `talvek --settings` prints what is in force;
# a file made to crash the parser leaves the game to start with the defaults.
# Usage: settings.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
file="$XDG_CONFIG_HOME/talvek/settings.toml"
mkdir -p "$(dirname "$file")"
printf '[sound]\neffects_volume = 50\nloudness = 11\n' >"$file"
original=$(cat "$file")

start_xvfb
start_game "$1" "$2"
wait_title
grep -qxF "talvek: $file:3: unknown setting 'sound.loudness'; ignored" "$work/game.err" \
  || fail "no warning for the unknown setting"

click_start
wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
wait_not_pixel $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2)) 0,0,0 "intro frame"
click_at $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2))
wait_pixel 5 100 0,0,0 "battle"

# The brightest pixel of the strip of the top band where the level shows, from 0 to 255.
level_strip() {
  screenshot strip
  convert "$work/strip.png" -crop "400x30+$((E2E_WIDTH / 2 - 200))+36" -colorspace Gray \
    -format "%[fx:int(255*maxima)]" info:
}
[[ $(level_strip) -lt 40 ]] || fail "the top band is not dark before a volume key"
# The level shows for 1.5 s; on a busy machine a screenshot can take longer, so the key is
# pressed again until one catches it.
presses=0
shown=""
while [[ $presses -lt 5 && -z "$shown" ]]; do
  xdotool key minus
  presses=$((presses + 1))
  [[ $(level_strip) -gt 200 ]] && shown=yes
done
[[ -n "$shown" ]] || fail "the effects level does not show after the volume key"
level_gone() { [[ $(level_strip) -lt 40 ]]; }
wait_for "the effects level to go from the screen" level_gone

xdotool key Escape
wait_title
click_exit
wait_exit
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status"

volume=$((50 - 10 * presses))
grep -qx "effects_volume = $volume" "$file" || fail "effects volume $volume is not saved: $(cat "$file")"
[[ "$(cat "$file.broken")" == "$original" ]] || fail "the user's file is not kept"
grep -qxF "talvek: $file: the file had problems; it is kept as $file.broken" "$work/game.err" \
  || fail "no word of the kept copy"

(cd "$1" && "$2" --settings) >"$work/settings.out" 2>"$work/settings.err"
[[ "$(head -n1 "$work/settings.out")" == "# $file" ]] || fail "--settings names $(head -n1 "$work/settings.out")"
grep -qx "effects_volume = $volume" "$work/settings.out" || fail "--settings does not show the volume in force"
[[ ! -s "$work/settings.err" ]] || fail "--settings warns: $(cat "$work/settings.err")"
# With no file every setting shows at its default, the music switch and the key that moves on
# among them.
(cd "$1" && XDG_CONFIG_HOME="$work/nothing" "$2" --settings) >"$work/defaults.out"
grep -qx "battle_music = true" "$work/defaults.out" || fail "--settings leaves out battle_music"
grep -qxF "next = [ 'Return', 'Space', 'Keypad Enter' ]" "$work/defaults.out" \
  || fail "--settings leaves out the keys that move on"

# A file made to crash the parser (50,000 dotted parts in a header) stops nothing: the game
# starts with one warning and the defaults.
printf '[%sa]\n' "$(printf 'a.%.0s' $(seq 50000))" >"$file"
(cd "$1" && "$2" --settings) >"$work/settings.out" 2>"$work/settings.err" \
  || fail "--settings on a hostile file: status $?"
[[ "$(cat "$work/settings.err")" == "talvek: $file: the file is larger than 64 KB; the default settings are used" ]] \
  || fail "--settings on a hostile file warns: $(cat "$work/settings.err")"
grep -qx "effects_volume = 100" "$work/settings.out" || fail "the hostile file's defaults are not in force"
start_game "$1" "$2"
wait_title
echo "settings: ok"

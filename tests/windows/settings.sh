#!/usr/bin/env bash
# The settings under Wine live in %APPDATA%\Talvek\settings.toml, a folder whose name no code
# page holds here: the game reads the file there at start, a volume key changes the volume
# from what it says, the change is written back at the end, and the next start (talvek.exe
# --settings) finds it in force and names the file.
# Usage: settings.sh WINE_TEMPLATE ZIP
source "$(dirname "$0")/lib.sh"
start_desktop "$1" "$2"
file="$appdata/Talvek/settings.toml"
mkdir -p "$(dirname "$file")"
printf '[sound]\neffects_volume = 50\n' >"$file"

start_wine_game "$game_folder" "$game_folder/talvek.exe"
start_battle
# The level shows at the top for 1.5 s; the key is pressed again until a screenshot catches it.
level_strip() {
  screenshot strip
  convert "$work/strip.png" -crop "400x30+$((E2E_WIDTH / 2 - 200))+36" -colorspace Gray \
    -format "%[fx:int(255*maxima)]" info:
}
presses=0 shown=""
while [[ $presses -lt 5 && -z "$shown" ]]; do
  xdotool key minus
  presses=$((presses + 1))
  [[ $(level_strip) -gt 200 ]] && shown=yes
done
[[ -n "$shown" ]] || fail "the effects level does not show after the volume key"
xdotool key Escape
wait_title
click_exit
wait_exit
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status"

volume=$((50 - 10 * presses))
grep -qx "effects_volume = $volume" "$file" || fail "effects volume $volume is not saved: $(cat "$file")"
(cd "$game_folder" && wine_run talvek.exe --settings) >"$work/settings.out"
expect_no_cr "$work/settings.out" "--settings"
windows_file="# C:\\users\\$WINE_USER\\AppData\\Roaming\\Talvek\\settings.toml"
[[ "$(head -n1 "$work/settings.out")" == "$windows_file" ]] \
  || fail "--settings names $(head -n1 "$work/settings.out"), not $windows_file"
grep -qx "effects_volume = $volume" "$work/settings.out" \
  || fail "--settings does not show the volume in force"
echo "wine settings: ok"

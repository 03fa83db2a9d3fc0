#!/usr/bin/env bash
# A fault in the Windows game under Wine (a thread made to start at address 0 from outside,
# an access violation) saves the run's crash journal in %LOCALAPPDATA%\Talvek, says where, and
# ends the game; the journal replays headless, frame for frame. Started as from its icon, the
# game says it in a box.
# Usage: crash.sh WINE_TEMPLATE ZIP FAULT_INJECTOR
source "$(dirname "$0")/lib.sh"
start_desktop "$1" "$2"
start_wine_game "$game_folder" "$game_folder/talvek.exe"
wait_title
click_start
wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
wait_not_pixel $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2)) 0,0,0 "intro frame"

wine_run "$3" talvek.exe || fail "the fault injector could not reach the game: $(cat "$work/wine.err")"
wait_exit
[[ "$exit_status" != 0 ]] || fail "the game went on as if nothing happened"
journals=("$localappdata"/Talvek/crash-*.tvj)
[[ ${#journals[@]} == 1 && -s "${journals[0]}" ]] || fail "no crash journal in $localappdata/Talvek"
name=$(basename "${journals[0]}")
told="C:\\users\\$WINE_USER\\AppData\\Local\\Talvek\\$name"
grep -qF "the journal of this run is saved in $told" "$work/game.err" \
  || fail "the game did not say where the journal is"

(cd "$game_folder" && wine_run talvek.exe --replay "$told" --headless --fast --frame-hashes) \
  >"$work/replay.out" || fail "the crash journal does not replay: $(cat "$work/wine.err")"
expect_no_cr "$work/replay.out" "the replay's frame hashes"
# The fault came once the intro showed: the replay shows the intro too.
frames=$(wc -l <"$work/replay.out")
grep -q '^[0-9]* Form2 ' "$work/replay.out" || fail "the replay never reached the intro (Form2)"

# Started as from its icon, with no standard error to say it on, the game says it in a box,
# which ends the game when the player has read it.
rm "${journals[0]}"
start_game "$game_folder" wine start /wait /unix "$game_folder/talvek.exe"
wait_title
wine_run "$3" talvek.exe || fail "the fault injector could not reach the game: $(cat "$work/wine.err")"
a_box() { list_windows | awk '$2 != 404 && $2 != E2E_WIDTH {print $1}' E2E_WIDTH="$E2E_WIDTH" | grep -q .; }
wait_for "the box that tells of the fault" a_box
journals=("$localappdata"/Talvek/crash-*.tvj)
[[ ${#journals[@]} == 1 && -s "${journals[0]}" ]] || fail "no crash journal beside the box"
xdotool key Return
wait_exit
[[ "$exit_status" != 0 ]] || fail "the game went on after the box"
echo "wine crash journal: ok ($frames frames replayed; the box told of the second)"

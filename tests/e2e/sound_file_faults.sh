#!/usr/bin/env bash
# A sound file that is missing, empty or not sound ends start-up before any screen shows,
# with a message naming the file, and a non-zero exit status.
# Usage: sound_file_faults.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
# The spoilt folder is the data folder even when it lacks the first file, which would
# otherwise send the game to the build tree's own sound files.
export TALVEK_DATA_DIR="$work/game"
files=(talvektitle2.WAV canon.aif painter.wav explo1.aif laser1.wav Energy_Whip_2.wav
       webber.wav dronepop.wav talvektitle.WAV powerup.wav teleport.wav)

# prepare FILE FAULT: a game directory with every sound file but that one spoilt.
prepare() {
  rm -rf "$work/game"
  mkdir -p "$work/game"
  local each
  for each in "${files[@]}"; do cp "$1/$each" "$work/game/"; done
  case "$3" in
    missing) rm "$work/game/$2" ;;
    empty) : >"$work/game/$2" ;;
    garbage) head -c 4096 /dev/urandom >"$work/game/$2" ;;
  esac
}

# On a display: the message box shows, the title window never does.
start_xvfb
prepare "$1" webber.wav missing
start_game "$work/game" "$2"
box=""
for _ in $(seq 200); do
  read -r box width height _ < <(list_windows; echo) || true
  [[ -n "$box" ]] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.05
done
[[ -n "$box" ]] || fail "no message box"
[[ "$width" != 404 || "$height" != 536 ]] || fail "the title window showed"
[[ $(list_windows | wc -l) == 1 ]] || fail "more than the message box showed"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_exit
[[ "$exit_status" != 0 ]] || fail "exit status 0 after a missing sound file"
grep -q 'webber.wav' "$work/game.err" || fail "the message does not name the file"

# Every file and every fault, without a display for the message box to wait on.
for f in "${files[@]}"; do
  for fault in missing empty garbage; do
    prepare "$1" "$f" "$fault"
    status=0
    (cd "$work/game" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$2") >/dev/null 2>"$work/game.err" || status=$?
    [[ "$status" != 0 ]] || fail "$f $fault: exit status 0"
    grep -qF "$f" "$work/game.err" || fail "$f $fault: message does not name the file: $(cat "$work/game.err")"
    grep -qF "$work/game" "$work/game.err" || fail "$f $fault: message does not name the folder: $(cat "$work/game.err")"
  done
done
echo "sound file faults: ok"

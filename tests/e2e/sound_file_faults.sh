#!/usr/bin/env bash
# A sound file that is missing or spoilt ends start-up before any screen shows, with a message
# naming the file and the reason, and a non-zero exit status; with every file whole the game
# starts. Every file is tried with every fault, headless, as one table.
# Usage: sound_file_faults.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
# The spoilt folder is the data folder even when it lacks the first file, which would
# otherwise send the game to the build tree's own sound files.
export TALVEK_DATA_DIR="$work/game"
files=(talvektitle2.WAV canon.aif painter.wav explo1.aif laser1.wav Energy_Whip_2.wav
       webber.wav dronepop.wav talvektitle.WAV powerup.wav teleport.wav)
faults=(missing empty garbage half other_format ogg oversized fifo folder)

kind_of() { [[ "${1,,}" == *.wav ]] && echo WAVE || echo AIFF; }

# The reason each fault must give, as an extended regular expression.
reason_for() {  # reason_for FAULT FILE
  local kind
  kind=$(kind_of "$2")
  case "$1" in
    missing) echo "is missing" ;;
    empty) echo "is empty" ;;
    garbage) echo "is not a sound file \(its name says $kind\)" ;;
    half) echo "is cut short: (49|50) % of its sound data is missing" ;;
    other_format)
      if [[ $kind == WAVE ]]; then echo "is an AIFF file, but its name says WAVE"
      else echo "is a WAVE file, but its name says AIFF"; fi ;;
    ogg) echo "is an Ogg file, but its name says $kind" ;;
    oversized) echo "is damaged: its header claims 2\.1 GB of sound data in a file of [0-9.]+ [kM]B" ;;
    fifo) echo "is not a regular file but a named pipe" ;;
    folder) echo "is not a regular file but a folder" ;;
  esac
}

# Writes 4 bytes at an offset of a file: put_bytes FILE OFFSET '\xNN\xNN\xNN\xNN'
put_bytes() { printf '%b' "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
offset_of() { grep -obUaF "$2" "$1" | head -n1 | cut -d: -f1; }

sox -n -r 44100 -c 2 "$work/any.ogg" synth 0.5 sine 440 2>/dev/null || fail "sox cannot write Ogg"

# prepare GAME_DIR FILE FAULT: a game directory with every sound file, that one spoilt.
prepare() {
  rm -rf "$work/game"
  mkdir -p "$work/game"
  local each
  for each in "${files[@]}"; do ln -s "$1/$each" "$work/game/$each"; done
  local target="$work/game/$2" original="$1/$2"
  rm "$target"
  case "$3" in
    none) cp "$original" "$target" ;;
    missing) ;;
    empty) : >"$target" ;;
    garbage) head -c 4096 /dev/urandom >"$target" ;;
    half) head -c $(($(stat -c %s "$original") / 2)) "$original" >"$target" ;;
    other_format)
      if [[ $(kind_of "$2") == WAVE ]]; then sox "$original" -t aiff "$target"
      else sox "$original" -t wav "$target"; fi ;;
    ogg) cp "$work/any.ogg" "$target" ;;
    oversized)
      cp "$original" "$target"
      if [[ $(kind_of "$2") == WAVE ]]; then
        put_bytes "$target" $(($(offset_of "$target" data) + 4)) '\xf0\xff\xff\x7f'
      else  # the frame count of the COMM chunk: 2^29 stereo 16-bit frames
        put_bytes "$target" $(($(offset_of "$target" COMM) + 10)) '\x20\x00\x00\x00'
      fi ;;
    fifo) mkfifo "$target" ;;
    folder) mkdir "$target" ;;
  esac
}

# run_headless: runs the game in $work/game without a display for a message box to wait on;
# sets status and message (its standard error). A game that still runs after `patience`
# seconds has started and is ended.
run_headless() {
  local patience=$1
  (cd "$work/game" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec "$2") \
    >/dev/null 2>"$work/game.err" &
  local pid=$! waited=0
  while kill -0 "$pid" 2>/dev/null && ((waited < patience * 20)); do
    sleep 0.05
    waited=$((waited + 1))
  done
  started=0
  if kill -0 "$pid" 2>/dev/null; then
    started=1
    kill "$pid"
  fi
  status=0
  wait "$pid" || status=$?
  message=$(cat "$work/game.err")
}

# With every file whole the game starts and says nothing about sound files.
prepare "$1" webber.wav none
run_headless 3 "$2"
[[ $started == 1 ]] || fail "the game with every sound file whole did not start: $message"
[[ "$message" != *"sound file"* ]] || fail "the whole files were refused: $message"

folder=$(cd "$work/game" && pwd -P)
printf '%-18s %-12s %s\n' FILE FAULT MESSAGE
for f in "${files[@]}"; do
  for fault in "${faults[@]}"; do
    prepare "$1" "$f" "$fault"
    # A fault ends start-up at once; reading a named pipe must not block it. The message
    # ends with the folder the game looked in.
    run_headless 30 "$2"
    [[ $started == 0 ]] || fail "$f $fault: the game started (or blocked)"
    [[ "$status" != 0 ]] || fail "$f $fault: exit status 0"
    expected="^talvek: the sound file \"${f//./\\.}\" $(reason_for "$fault" "$f") \(looked in ${folder//./\\.}\)\$"
    [[ "$message" =~ $expected ]] || fail "$f $fault: message \"$message\" is not /$expected/"
    printf '%-18s %-12s %s\n' "$f" "$fault" "${message#talvek: }"
  done
done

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
echo "sound file faults: ok"

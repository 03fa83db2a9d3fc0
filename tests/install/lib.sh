# shellcheck shell=bash
# Helpers for the tests of the installed game: what an install must hold, and the game started
# as a desktop starts it, from / with a clean environment, on a private Xvfb display.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

# expect_installed PREFIX APP_ID: every file of an install is under PREFIX and not empty.
expect_installed() {
  local prefix=$1 id=$2 each
  local files=(games/talvek
    share/applications/"$id".desktop share/metainfo/"$id".metainfo.xml
    share/icons/hicolor/scalable/apps/"$id".svg share/man/man6/talvek.6.gz
    share/doc/talvek/copyright share/doc/talvek/changelog.gz share/doc/talvek/README.md)
  for each in 32 48 64 128 256; do files+=("share/icons/hicolor/${each}x${each}/apps/$id.png"); done
  for each in talvektitle2.WAV canon.aif painter.wav explo1.aif laser1.wav Energy_Whip_2.wav \
              webber.wav dronepop.wav talvektitle.WAV powerup.wav teleport.wav; do
    files+=(share/talvek/"$each")
  done
  for each in "${files[@]}"; do
    [[ -s "$prefix/$each" ]] || fail "the install lacks $each"
  done
  [[ -x "$prefix/games/talvek" ]] || fail "games/talvek is not executable"
}

# start_clean DIR COMMAND...: runs the command from DIR with nothing in its environment but
# the display, a home, the disk audio recorder and, for a sanitizer build, its options; a
# PATH only when the caller sets CLEAN_PATH.
start_clean() {
  local dir=$1
  shift
  mkdir -p "$work/home"
  local env=(DISPLAY="$DISPLAY" HOME="$work/home" SDL_AUDIODRIVER=disk
             SDL_DISKAUDIOFILE="$work/out.raw")
  [[ -n "${CLEAN_PATH:-}" ]] && env+=(PATH="$CLEAN_PATH")
  [[ -n "${ASAN_OPTIONS:-}" ]] && env+=(ASAN_OPTIONS="$ASAN_OPTIONS")
  env+=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
  rm -f "$work/out.raw"
  : >"$work/game.out"
  : >"$work/game.err"
  (cd "$dir" && exec env -i "${env[@]}" "$@" >>"$work/game.out" 2>>"$work/game.err") &
  game_pid=$!
}

stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# Waits for the title window, presses Start and expects the title music in the recording.
expect_title_music() {
  local x y before rms
  wait_title
  wait_recorded 500  # the silent title, as the driver records it
  before=$(recorded_bytes)
  click_start
  wait_recorded 3000
  stop_game
  rms=$(recording "$before" | amplitude 'RMS +amplitude')
  [[ -n "$rms" ]] || fail "nothing recorded after Start"
  awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || fail "silent after Start (RMS $rms)"
}

# shellcheck shell=bash
# Helpers for the end-to-end tests of the Windows build under Wine, on top of the Linux tests'
# own (a private Xvfb display, windows found by size, clicks, pixels read back): openbox on the
# display, as a desktop has a window manager; a Wine prefix of the test's own, whose user has
# a name no code page holds (C:\users\Пользователь), so that %APPDATA%, %LOCALAPPDATA% and the
# game's own folder are all such paths; and the game unpacked from its zip into that user's
# folder, as a player unpacks it.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

WINE_USER=Пользователь
export WINEDEBUG=-all USER=$WINE_USER
# The game's sound plays into nothing: the tests look at windows and files.
export SDL_AUDIODRIVER=dummy
openbox_pid=""

wine_cleanup() {
  if [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]]; then
    # The game first, as the Linux tests end theirs, then whatever else the prefix runs.
    if [[ -n "$game_pid" ]]; then wineserver -k 2>/dev/null || true; fi
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
  if [[ -n "$openbox_pid" ]]; then kill "$openbox_pid" 2>/dev/null || true; fi
  cleanup
}
trap wine_cleanup EXIT

# A new prefix takes Wine seconds to make, so every test copies one made once by this Wine
# (under a lock, as tests run at once): the large system files as links, the rest as copies of
# their own.
# new_prefix TEMPLATE: the prefix of this test in $work/wine, made from TEMPLATE (made first
# where it is missing).
new_prefix() {
  local template
  template=$(realpath -m "$1")  # Wine takes an absolute prefix alone
  local made
  made="$(wine --version) $WINE_USER"
  (
    flock 9
    if [[ "$(cat "$template/.made" 2>/dev/null)" != "$made" ]]; then
      rm -rf "$template"
      WINEPREFIX=$template wineboot -i >/dev/null 2>&1 || fail "wineboot did not make $template"
      WINEPREFIX=$template wineserver -w
      echo "$made" >"$template/.made"
    fi
  ) 9>"$template.lock"
  cp -al "$template" "$work/wine"
  (cd "$template" && find . -path ./drive_c/windows/system32 -prune -o -type f -print0 |
    xargs -0 -I{} cp --remove-destination {} "$work/wine/{}")
  export WINEPREFIX=$work/wine
  user_folder="$WINEPREFIX/drive_c/users/$WINE_USER"
  [[ -d "$user_folder" ]] || fail "the prefix has no folder for $WINE_USER"
  # shellcheck disable=SC2034 # for the tests
  appdata="$user_folder/AppData/Roaming" localappdata="$user_folder/AppData/Local"
}

# Waits for openbox to manage the display.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  local deadline=$((SECONDS + E2E_PATIENCE))
  while ((SECONDS < deadline)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$openbox_pid" 2>/dev/null || break
    sleep 0.05
  done
  cat "$work/openbox.log" >&2
  fail "openbox did not start"
}

# unpack_zip ZIP: the game's folder unpacked into the user's folder, as $game_folder.
unpack_zip() {
  local into="$user_folder/Игры"
  mkdir -p "$into"
  unzip -q -d "$into" "$1" || fail "cannot unpack $1"
  game_folder=$(find "$into" -mindepth 1 -maxdepth 1 -type d -name 'talvek-*' | head -n1)
  [[ -f "$game_folder/talvek.exe" ]] || fail "no talvek.exe in $1"
}

# The Linux tests' windows are children of the root; a window manager puts each in a frame.
list_windows() {
  xwininfo -root -tree 2>/dev/null | awk '/"Talvek":/ {print $1}' | while read -r id; do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
         /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
         END {print id, w, h, x, y}' id="$id" <<<"$info"
  done
}

# start_wine_game DIR EXE [OPTION...]: the game under Wine, with DIR as its working folder.
start_wine_game() { start_game "$1" wine "$2" "${@:3}"; }

# wine_run EXE [ARGUMENT...]: a program of the prefix run to its end, its output on stdout.
wine_run() { wine "$@" 2>>"$work/wine.err"; }

# What the game prints is CR-free: its output is binary on Windows too.
expect_no_cr() {  # expect_no_cr FILE WHAT
  if grep -q $'\r' "$1"; then fail "$2 has carriage returns"; fi
}

# start_desktop TEMPLATE ZIP: the display, the window manager, the prefix, the game unpacked.
start_desktop() {
  start_xvfb
  start_openbox
  new_prefix "$1"
  unpack_zip "$2"
}

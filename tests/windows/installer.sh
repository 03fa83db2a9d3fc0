#!/usr/bin/env bash
# The installer under Wine: /S installs for the user alone, with no administrator, into
# %LOCALAPPDATA%\Programs\Talvek with a Start-menu entry; the installed game starts and plays,
# and keeps its settings in %APPDATA%\Talvek; the uninstaller (/S) removes the game and its
# entry and leaves the settings.
# Usage: installer.sh WINE_TEMPLATE SETUP_EXE
source "$(dirname "$0")/lib.sh"
start_xvfb
start_openbox
new_prefix "$1"
installed="$localappdata/Programs/Talvek"
entry="$appdata/Microsoft/Windows/Start Menu/Programs/Talvek.lnk"
wine_run "$2" /S || fail "the installer failed: $(cat "$work/wine.err")"
[[ -f "$installed/talvek.exe" && -f "$installed/uninstall.exe" ]] || fail "nothing installed in $installed"
[[ -f "$entry" ]] || fail "no Start-menu entry"

start_wine_game "$work" "$installed/talvek.exe"
wait_title
click_start
wait_window "$E2E_WIDTH" "$E2E_HEIGHT" >/dev/null
wait_not_pixel $((E2E_WIDTH / 2)) $((E2E_HEIGHT / 2)) 0,0,0 "intro frame"
xdotool key minus
xdotool key Escape
wait_title
click_exit
wait_exit
[[ "$exit_status" == 0 ]] || fail "the installed game ended with status $exit_status"
settings="$appdata/Talvek/settings.toml"
[[ -f "$settings" ]] || fail "the installed game kept no settings"

# The uninstaller copies itself to a temporary folder, starts the copy and returns at once.
wine_run "$installed/uninstall.exe" /S || fail "the uninstaller failed: $(cat "$work/wine.err")"
installed_gone() { [[ ! -e "$installed" ]]; }
wait_for "the uninstaller to remove $installed" installed_gone
[[ ! -e "$entry" ]] || fail "the Start-menu entry stays"
[[ -f "$settings" ]] || fail "the uninstaller removed the settings"
echo "wine installer: ok"

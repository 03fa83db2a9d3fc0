#!/usr/bin/env bash
# The Debian package: CPack makes it from the build, it lists every file of the install in
# section games with the libraries and the font as dependencies, and unpacked into a scratch
# folder (never installed) the desktop entry's command starts the game from any folder; lintian
# finds no error or warning in it.
# Usage: package.sh BUILD_DIR APP_ID
source "$(dirname "$0")/lib.sh"
build=$1 id=$2

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/package/*.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

dpkg-deb --contents "$deb" >"$work/contents"
dpkg-deb -x "$deb" "$work/root"
expect_installed "$work/root/usr" "$id"
# What the listing shows is what unpacks.
for each in games/talvek share/talvek/teleport.wav share/applications/"$id".desktop \
            share/metainfo/"$id".metainfo.xml share/man/man6/talvek.6.gz; do
  grep -q " \./usr/$each\$" "$work/contents" || fail "dpkg-deb --contents does not list $each"
done
[[ "$(dpkg-deb --field "$deb" Section)" == games ]] || fail "section is not games"
depends=$(dpkg-deb --field "$deb" Depends)
for each in fonts-liberation2 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libc6; do
  grep -q "\b$each\b" <<<"$depends" || fail "Depends lacks $each: $depends"
done

# lintian, as Debian checks every package, finds neither an error nor a warning.
lintian --pedantic "$deb" >"$work/lintian.out" 2>&1 || true
! grep -E '^(E|W):' "$work/lintian.out" || fail "lintian: $(cat "$work/lintian.out")"

entry="$work/root/usr/share/applications/$id.desktop"
command=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n "$command" ]] || fail "the desktop entry has no command"
[[ -s "$work/root/usr/share/icons/hicolor/256x256/apps/$icon.png" ]] || fail "no icon named $icon"
mkdir -p "$work/somewhere"
start_xvfb
# shellcheck disable=SC2086 # the command is split into words as a desktop does
CLEAN_PATH="$work/root/usr/games" start_clean "$work/somewhere" $command
title=$(wait_window 404 536)
# The desktop matches the window to its entry by the window's class.
xprop -id "$title" WM_CLASS | grep -qF "\"$wm_class\"" ||
  fail "the window's class is not $wm_class: $(xprop -id "$title" WM_CLASS)"
stop_game
echo "package: ok ($(stat -c %s "$deb") bytes; Depends: $depends)"

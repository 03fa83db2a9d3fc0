#!/usr/bin/env bash
# The Debian packages: CPack makes talvek, the game for this architecture, and talvek-data,
# the sound files for every architecture, from the build. Together they list every file of
# the install, in section games, the game with the libraries, the font and the data of its own
# version as dependencies; unpacked into a scratch folder (never installed) the desktop entry's
# command starts the game from any folder; lintian finds no error or warning in either.
# Usage: package.sh BUILD_DIR APP_ID
source "$(dirname "$0")/lib.sh"
build=$1 id=$2

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/package/*.deb)
game_deb=$(echo "$work"/package/talvek_*_*.deb)
data_deb=$(echo "$work"/package/talvek-data_*_all.deb)
[[ ${#debs[@]} == 2 && -f "$game_deb" && -f "$data_deb" ]] ||
  fail "cpack made not talvek and talvek-data alone: ${debs[*]}"
version=$(dpkg-deb --field "$game_deb" Version)

for deb in "$game_deb" "$data_deb"; do
  dpkg-deb --contents "$deb" >"$deb.contents"
  dpkg-deb -x "$deb" "$work/root"
  [[ "$(dpkg-deb --field "$deb" Section)" == games ]] || fail "$(basename "$deb"): section is not games"
done
expect_installed "$work/root/usr" "$id"
# What the listings show is what unpacks, each file in its package.
for each in games/talvek share/applications/"$id".desktop share/metainfo/"$id".metainfo.xml \
            share/man/man6/talvek.6.gz; do
  grep -q " \./usr/$each\$" "$game_deb.contents" || fail "talvek does not list $each"
done
for each in share/talvek/teleport.wav share/doc/talvek-data/copyright; do
  grep -q " \./usr/$each\$" "$data_deb.contents" || fail "talvek-data does not list $each"
done
! grep -q ' \./usr/share/talvek/' "$game_deb.contents" || fail "talvek holds sound files"
[[ "$(dpkg-deb --field "$data_deb" Architecture)" == all ]] || fail "talvek-data is not for all"
depends=$(dpkg-deb --field "$game_deb" Depends)
for each in "talvek-data (= $version)" fonts-liberation2 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libc6; do
  grep -qF "$each" <<<"$depends" || fail "Depends lacks $each: $depends"
done
[[ -z "$(dpkg-deb --field "$data_deb" Depends)" ]] || fail "talvek-data depends on something"

# lintian, as Debian checks every package, finds neither an error nor a warning.
lintian --pedantic "$game_deb" "$data_deb" >"$work/lintian.out" 2>&1 || true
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
echo "package: ok (talvek $(stat -c %s "$game_deb") bytes, talvek-data $(stat -c %s "$data_deb") bytes; Depends: $depends)"

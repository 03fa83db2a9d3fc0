#!/usr/bin/env bash
# The install: into a staging folder with DESTDIR, it holds every file, passes the AppStream
# check of the whole tree, and the installed game started from / with a clean environment
# shows the title window and plays the title music after Start. Moved as a whole to another
# prefix, it still finds its data.
# Usage: install_tree.sh BUILD_DIR APP_ID
source "$(dirname "$0")/lib.sh"
build=$1 id=$2

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"
expect_installed "$work/stage/usr" "$id"
appstreamcli validate-tree --no-net --strict "$work/stage" >"$work/tree.log" 2>&1 ||
  fail "the installed tree fails AppStream's check: $(cat "$work/tree.log")"

start_xvfb
start_clean / "$work/stage/usr/games/talvek"
expect_title_music

mkdir -p "$work/elsewhere/opt"
mv "$work/stage/usr" "$work/elsewhere/opt/talvek"
start_clean / "$work/elsewhere/opt/talvek/games/talvek"
wait_window 404 536 >/dev/null
stop_game
echo "install tree: ok"

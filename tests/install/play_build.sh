#!/usr/bin/env bash
# A player's build, as scripts/play makes it: configured without the tests and the benchmarks,
# only the game target built; `cmake --install` afterwards must still hold every file of an
# install, and the installed game must answer from its new place.
# Usage: play_build.sh SOURCE_DIR APP_ID
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source_dir=$1 id=$2
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-3}

cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALVEK_TESTS=OFF -DTALVEK_BENCHMARKS=OFF >"$work/configure.log" 2>&1 ||
  fail "configure failed: $(tail -20 "$work/configure.log")"
cmake --build "$work/build" --target talvek >"$work/build.log" 2>&1 ||
  fail "building the game failed: $(tail -20 "$work/build.log")"
cmake --install "$work/build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install after building the game alone failed: $(cat "$work/install.log")"
expect_installed "$work/prefix" "$id"
[[ "$(env -i "$work/prefix/games/talvek" --version)" == talvek* ]] || fail "the installed game does not answer"
echo "play build: ok"

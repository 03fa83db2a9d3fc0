#!/usr/bin/env bash
# A player's build, as scripts/play makes it: configured without the tests and the benchmarks,
# only the game target built; `cmake --install` afterwards must still hold every file of an
# install, and the installed game must answer from its new place.
# Usage: play_build.sh SOURCE_DIR APP_ID [BUILD_DIR]
#   BUILD_DIR: such a build made already (scripts/test's -O3 build of the game alone), which is
#   then installed as it is; without it the game is configured and built here.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source_dir=$1 id=$2 build=${3:-}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-3}

if [[ -z "$build" ]]; then
  build="$work/build"
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALVEK_TESTS=OFF -DTALVEK_BENCHMARKS=OFF >"$work/configure.log" 2>&1 ||
    fail "configure failed: $(tail -20 "$work/configure.log")"
  cmake --build "$build" --target talvek >"$work/build.log" 2>&1 ||
    fail "building the game failed: $(tail -20 "$work/build.log")"
fi
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install after building the game alone failed: $(cat "$work/install.log")"
expect_installed "$work/prefix" "$id"
[[ "$(env -i "$work/prefix/games/talvek" --version)" == talvek* ]] || fail "the installed game does not answer"
echo "play build: ok"

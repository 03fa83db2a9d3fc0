#!/usr/bin/env bash
# A packager's configure: with the tests and the benchmarks switched off it succeeds on a
# machine where CMake can find neither GoogleTest nor Google Benchmark, and with either
# switched on the same machine cannot configure, so it is the switches that make it work.
# Usage: configure_without_tests.sh SOURCE_DIR CMAKE
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
source_dir=$1 cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
without=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

# configure NAME TESTS BENCHMARKS: sets status, the output in $work/NAME.log.
configure() {
  status=0
  "$cmake" -S "$source_dir" -B "$work/$1" -G Ninja "${without[@]}" \
    -DTALVEK_TESTS="$2" -DTALVEK_BENCHMARKS="$3" >"$work/$1.log" 2>&1 || status=$?
}
configure off OFF OFF
[[ $status == 0 ]] || fail "configure with both off failed: $(cat "$work/off.log")"
grep -q 'talvek' "$work/off/build.ninja" || fail "no build of the game"
! grep -qi 'gtest\|benchmark' "$work/off/build.ninja" || fail "the build still uses a test library"

configure tests ON OFF
{ [[ $status != 0 ]] && grep -q GTest "$work/tests.log"; } ||
  fail "configured the tests without GoogleTest: $(tail -5 "$work/tests.log")"
configure benchmarks OFF ON
{ [[ $status != 0 ]] && grep -q 'GTest\|benchmark' "$work/benchmarks.log"; } ||
  fail "configured the benchmarks without their libraries: $(tail -5 "$work/benchmarks.log")"
echo "configure without tests: ok"

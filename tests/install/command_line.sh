#!/usr/bin/env bash
# The real program's command line, with no display at all: --help and --version answer on
# standard output with status 0, the help within 80 columns; anything else gets one line that
# says why and one that points to --help on standard error, and status 2.
# Usage: command_line.sh GAME_BINARY VERSION
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
game=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run ARGS...: sets status; the streams land in $work/out and $work/err.
run() {
  status=0
  env -i "$game" "$@" >"$work/out" 2>"$work/err" || status=$?
}
run --help
[[ $status == 0 && ! -s "$work/err" ]] || fail "--help: status $status, $(cat "$work/err")"
grep -q '^Usage: talvek' "$work/out" || fail "--help prints no usage: $(cat "$work/out")"
# It reads in a terminal of 80 columns, in the game's own words.
wide=$(awk 'length > 80' "$work/out")
[[ -z "$wide" ]] || fail "--help runs past 80 columns: $wide"
! grep -E 'Needs:|Excludes:' "$work/out" || fail "--help shows CLI11's notes"
run --version
[[ $status == 0 && "$(cat "$work/out")" == "talvek $version" ]] ||
  fail "--version: status $status, $(cat "$work/out")"
run --no-such-option
[[ $status == 2 && ! -s "$work/out" ]] || fail "unknown option: status $status"
{ [[ $(wc -l <"$work/err") == 2 ]] && grep -q -- '^talvek: .*--no-such-option' "$work/err" &&
    grep -qx "Try 'talvek --help' for more information." "$work/err"; } ||
  fail "unknown option: $(cat "$work/err")"
echo "command line: ok"

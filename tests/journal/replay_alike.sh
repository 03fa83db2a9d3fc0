#!/usr/bin/env bash
# Replays every committed journal in tests/journal/fixtures/ (or in the folder given) headless
# with two builds of the game and checks that both draw every frame alike: the same journal gives
# the same frames under every compiler and flag set, and on every system. Each replay must also
# end as a replay of its journal ends (status 0), and draw the recorded run's checkpoints as it
# drew them.
# Usage: replay_alike.sh GAME_BINARY REFERENCE_GAME_BINARY [JOURNAL_FOLDER]
set -euo pipefail
game=$1
reference=$2
fixtures=${3:-"$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/fixtures"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# replay BINARY JOURNAL OUT: its frame hashes into OUT, or a failure naming the build.
replay() {
  local status=0
  "$1" --replay "$2" --headless --fast --frame-hashes >"$3" 2>"$work/err" || status=$?
  if [[ "$status" != 0 ]]; then
    echo "FAIL: $1 replayed $(basename "$2") with status $status: $(cat "$work/err")" >&2
    return 1
  fi
  if grep -q "drawn otherwise" "$work/err"; then
    echo "FAIL: $1 replayed $(basename "$2"): $(grep "drawn otherwise" "$work/err")" >&2
    return 1
  fi
}

failed=0
for journal in "$fixtures"/*.tvj; do
  name=$(basename "$journal" .tvj)
  replay "$reference" "$journal" "$work/$name.expected" || { failed=1; continue; }
  replay "$game" "$journal" "$work/$name.got" || { failed=1; continue; }
  if ! cmp -s "$work/$name.expected" "$work/$name.got"; then
    first=$(diff "$work/$name.expected" "$work/$name.got" | head -n 3 | tr '\n' ' ')
    echo "FAIL: $name: the frames differ from the reference build's: $first" >&2
    failed=1
    continue
  fi
  [[ -s "$work/$name.got" ]] || { echo "FAIL: $name: no frame replayed" >&2; failed=1; continue; }
  echo "$name: $(wc -l <"$work/$name.got") frames alike"
done
exit "$failed"

#!/usr/bin/env bash
# Replays the recorded short game (the title, Start, the intro, level 1 won, the click into
# level 2, that battle lost, the retry's intro, Escape, Exit) headless and checks its frames
# against the hashes recorded with it, at every 200th frame and the last.
#
# A change that alters what the game draws, or the way it plays, fails here with the first
# checkpoint that differs. When the change is intended, record the fixture anew from the build
# folder and commit the four files (the third and fourth are the copies that the end-to-end
# tests replay into the battle of level 2 and onto level 1's level-complete screen):
#   build/tests/journal/record_fixture tests/journal/fixtures/short_game.tvj \
#     tests/journal/fixtures/short_game.hashes "$(build/talvek --version | cut -d' ' -f2)" \
#     tests/journal/fixtures/to_level_2.tvj tests/journal/fixtures/to_level_complete.tvj
# Usage: replay_fixture.sh GAME_BINARY FIXTURE (the fixture's path without .tvj)
set -euo pipefail
game=$1
fixture=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
"$game" --replay "$fixture.tvj" --headless --fast --frame-hashes >"$out" 2>"$out.err" || status=$?
if [[ "$status" != 0 ]]; then
  echo "FAIL: the fixture's replay ended with status $status: $(cat "$out.err")" >&2
  rm -f "$out.err"
  exit 1
fi
rm -f "$out.err"
while read -r frame screen hash; do
  got=$(awk -v n="$frame" '$1 == n {print $2, $3; exit}' "$out")
  if [[ "$got" != "$screen $hash" ]]; then
    echo "FAIL: frame $frame differs: recorded $screen $hash, replayed ${got:-nothing}" >&2
    echo "If the change is meant, record the fixture anew (see this script's header)." >&2
    exit 1
  fi
done <"$fixture.hashes"
echo "fixture: $(wc -l <"$out") frames replayed, $(wc -l <"$fixture.hashes") checkpoints equal"

#!/usr/bin/env bash
# With no sound device the game says so in one line and plays on silently; nothing of the
# audio libraries' own internals reaches standard error. ALSA is made to fail on any machine
# by naming a device it does not have.
# Usage: no_sound_device.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
(cd "$1" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=talvek_no_such_device \
   exec "$2") >/dev/null 2>"$work/game.err" &
game_pid=$!
for _ in $(seq 200); do
  [[ -s "$work/game.err" ]] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended without a sound device"
  sleep 0.05
done
# Whatever else would come, comes now: the channels are opened and the title is up.
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended without a sound device"
# Besides the one line that says how frames reach the screen.
lines=$(grep -vc '^talvek: presenting ' "$work/game.err" || true)
[[ $lines == 1 ]] || fail "$lines lines on standard error, not one"
grep -qE '^talvek: no audio output \(.+\); playing without sound$' "$work/game.err" ||
  fail "the line does not say there is no audio output"
echo "no sound device: ok ($(cat "$work/game.err"))"

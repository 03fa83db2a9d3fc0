#!/usr/bin/env bash
# Makes the README's and the metadata's screenshots with the game itself, on a private Xvfb
# display of 1920 x 1080: the intro a few seconds after Start, and the first boss fight soon
# after the boss has warped in. The player waits out the approach wave in the top-left corner,
# where the frigates' lasers do not reach, then drops into the fight with the guns cycling.
# The pictures are halved and written here as intro.jpg and boss.jpg.
# Usage: docs/screenshots/take.sh [BUILD_DIR]   (default: build, after scripts/play or a build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
source "$here/../../tests/e2e/lib.sh"

# shot NAME: the screen, halved, as a small JPEG without metadata.
shot() {
  import -window root "$work/$1-full.png"
  convert "$work/$1-full.png" -resize 50% -strip -quality 85 "$here/$1.jpg"
}

start_xvfb
start_game "$build" "$build/talvek"
wait_title
click_start
sleep 6
shot intro

click_at 960 540
sleep 0.5
xdotool keydown Up keydown Left
sleep 3
xdotool keyup Up keyup Left
# The boss has warped in when its points show in magenta above the right-hand icons.
for _ in $(seq 200); do
  screenshot wait
  convert "$work/wait.png" -crop 360x200+1560+860 +repage -format %c histogram:info:- |
    grep -qi '#FF00FF' && break
  sleep 0.3
done
xdotool keydown Down
sleep 1.2
xdotool keyup Down keydown Right
sleep 0.3
xdotool keyup Right keydown F1
sleep 2.5
shot boss
xdotool keyup F1
echo "wrote $here/intro.jpg and $here/boss.jpg"

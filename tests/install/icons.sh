#!/usr/bin/env bash
# The application icon: each PNG is square at its size with an alpha channel, the SVG, all
# vectors, rendered by the desktop's own SVG loader looks like the largest PNG, and the Windows
# icon holds Windows' sizes, each as drawn for the PNG of its size where there is one.
# Usage: icons.sh ICON_DIR SIZE...
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
dir=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
largest=0
for size in "$@"; do
  got=$(identify -format '%w %h %A' "$dir/talvek-$size.png")
  [[ "$got" == "$size $size Blend" || "$got" == "$size $size True" ]] ||
    fail "talvek-$size.png is $got"
  # The corners lie outside the badge: transparent, so the desktop's background shows.
  corner=$(convert "$dir/talvek-$size.png" -format '%[fx:int(255*p{0,0}.a)]' info:)
  [[ "$corner" == 0 ]] || fail "talvek-$size.png has an opaque corner ($corner)"
  ((size > largest)) && largest=$size
done
# The Windows icon: a transparent corner and an opaque middle in each image (which catches an
# upside-down bitmap or a lost alpha), and the pixels of the PNG of the same size.
ico="$dir/talvek.ico"
[[ "$(identify -format '%w,' "$ico")" == "16,24,32,48,64,128,256," ]] ||
  fail "talvek.ico holds the sizes $(identify -format '%w ' "$ico")"
index=0
for size in 16 24 32 48 64 128 256; do
  middle=$((size / 2))
  alpha=$(convert "${ico}[$index]" -format \
          "%[fx:int(255*p{0,0}.a)] %[fx:int(255*p{$middle,$middle}.a)]" info:)
  [[ "$alpha" == "0 255" ]] || fail "talvek.ico's $size image has the corner and middle alpha $alpha"
  if [[ -e "$dir/talvek-$size.png" ]]; then
    # Straight alpha rounds once more on the way into a bitmap: a step of 1 in 255 is the same.
    differing=$({ compare -metric AE -fuzz 1% "${ico}[$index]" "$dir/talvek-$size.png" null: 2>&1 ||
                  true; })
    [[ "$differing" == 0 ]] ||
      fail "talvek.ico's $size image differs from talvek-$size.png in $differing pixels"
  fi
  index=$((index + 1))
done
# Scalable means vectors: an embedded bitmap would blur when the desktop draws it large.
! grep -q '<image' "$dir/talvek.svg" || fail "the SVG embeds a bitmap"
gdk-pixbuf-thumbnailer -s "$largest" "$dir/talvek.svg" "$work/svg.png"
[[ "$(identify -format '%w %h' "$work/svg.png")" == "$largest $largest" ]] ||
  fail "the SVG renders at $(identify -format '%w %h' "$work/svg.png")"
# compare's status says whether the pictures differ at all; the measure is what counts.
difference=$({ compare -metric RMSE "$work/svg.png" "$dir/talvek-$largest.png" null: 2>&1 || true; } |
             sed 's/.*(\(.*\))/\1/')
awk -v d="$difference" 'BEGIN { exit !(d < 0.02) }' ||
  fail "the SVG differs from talvek-$largest.png (RMSE $difference)"
echo "icons: ok (SVG against PNG: RMSE $difference)"

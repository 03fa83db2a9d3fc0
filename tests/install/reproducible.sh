#!/usr/bin/env bash
# The Debian packages as scripts/package builds them: two checkouts of the same tree, at paths
# of different lengths, give byte-identical .deb files (the game's and the data's), and lintian
# finds no error or warning in them, nor any of the hardening and stripping faults it reports
# as information.
# Usage: reproducible.sh SOURCE_DIR
source "$(dirname "$0")/lib.sh"
source_dir=$1
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-3}

# checkout DIR: a clone of the source's last commit with the working tree's files over it,
# so that what is tested is what is being changed.
checkout() {
  git clone -q "$source_dir" "$1"
  (cd "$source_dir" && git ls-files -z -co --exclude-standard | tar --null -T - -cf -) |
    tar -xf - -C "$1"
}
checkout "$work/one"
checkout "$work/a/much/longer/path/two"
# One after the other, so that the test takes no more of the machine than ctest grants it.
for dir in "$work/one" "$work/a/much/longer/path/two"; do
  "$dir/scripts/package" >"$dir.log" 2>&1 || fail "scripts/package failed: $(tail -20 "$dir.log")"
done
one="$work/one/build-package" two="$work/a/much/longer/path/two/build-package"
names=$(cd "$one" && echo *.deb)
[[ "$names" == "$(cd "$two" && echo *.deb)" && $(wc -w <<<"$names") == 2 ]] ||
  fail "the builds made other packages: $(ls "$one" "$two")"
for name in $names; do
  first="$one/$name" second="$two/$name"
  sums=$(sha256sum "$first" "$second" | cut -d' ' -f1 | sort -u)
  [[ $(wc -l <<<"$sums") == 1 ]] && continue
  # Name the files that differ, to start the search from.
  for deb in "$first" "$second"; do
    mkdir -p "$deb.x" && dpkg-deb -R "$deb" "$deb.x"
  done
  differing=$(diff -rq "$first.x" "$second.x" | sed "s|$work/||g" || true)
  fail "two builds of $name differ: $(sha256sum "$first" "$second"); $differing"
done

lintian --pedantic -I --tag-display-limit 0 "$one"/*.deb >"$work/lintian.out" 2>&1 || true
cat "$work/lintian.out"
! grep -E '^(E|W):' "$work/lintian.out" || fail "lintian finds errors or warnings"
! grep -E 'hardening-no-|binary-has-unneeded-section|unstripped' "$work/lintian.out" ||
  fail "the package's build lacks hardening or stripping"
echo "reproducible: ok; sha256:"
sha256sum "$one"/*.deb "$two"/*.deb | sed "s|$work/||"

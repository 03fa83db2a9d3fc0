#!/usr/bin/env bash
# scripts/install-deps against a dpkg database of its own (DPKG_ADMINDIR, as dpkg reads it),
# run as a user who is not root, so that nothing is ever installed: only what dpkg calls
# "install ok installed" counts, only the sections asked for are looked at, the user is told
# both the sudo and the su command, and a held dpkg lock is waited for, then reported.
# Usage: install_deps.sh SCRIPTS_DIR
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
# A copy the other user can read wherever the checkout is (a home folder may be closed to it).
mkdir "$work/scripts"
cp "$1/install-deps" "$1/packages.txt" "$work/scripts/"
chmod -R a+rX "$work"
scripts=$work/scripts
holder=""
trap '[[ -n "$holder" ]] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT

# A database where the game's section is whole but for one package dpkg is still configuring
# (as while it processes triggers) and one never installed; the rest of the list is absent.
mkdir -p "$work/admin/updates" "$work/admin/info"
: >"$work/admin/available"
mapfile -t game < <(awk '/^\[/ { s = $1; next } s == "[game]" && /^[a-z0-9]/' "$scripts/packages.txt")
((${#game[@]} >= 3)) || fail "the game section lists ${#game[@]} packages"
half=${game[0]} absent=${game[1]}
for pkg in "${game[@]:2}"; do
  printf 'Package: %s\nStatus: install ok installed\nVersion: 1\nArchitecture: all\n\n' "$pkg"
done >"$work/admin/status"
printf 'Package: %s\nStatus: install ok half-configured\nVersion: 1\nArchitecture: all\n\n' \
  "$half" >>"$work/admin/status"
touch "$work/admin/lock" "$work/admin/lock-frontend"

# deps ARGS...: runs install-deps as nobody; sets status, the streams in $work/out, $work/err.
deps() {
  status=0
  env -i PATH="$PATH" DPKG_ADMINDIR="$work/admin" \
    setpriv --reuid=65534 --regid=65534 --clear-groups bash "$scripts/install-deps" "$@" \
    >"$work/out" 2>"$work/err" || status=$?
}

deps game
[[ $status == 1 ]] || fail "with packages missing: status $status"
expected="apt-get install --no-install-recommends $half $absent"
grep -qxF "  sudo apt-get update && sudo $expected" "$work/err" ||
  fail "no sudo command for exactly $half and $absent: $(cat "$work/err")"
grep -qxF "  su -c 'apt-get update && $expected'" "$work/err" ||
  fail "no su command for exactly $half and $absent: $(cat "$work/err")"

deps --check game
[[ $status == 1 && ! -s "$work/err" && ! -s "$work/out" ]] || fail "--check: status $status, $(cat "$work/err")"
sed -i "s/install ok half-configured/install ok installed/" "$work/admin/status"
printf 'Package: %s\nStatus: install ok installed\nVersion: 1\nArchitecture: all\n\n' \
  "$absent" >>"$work/admin/status"
deps game
[[ $status == 0 && ! -s "$work/err" ]] || fail "with the section whole: status $status, $(cat "$work/err")"
deps no-such-section
{ [[ $status == 2 ]] && grep -q 'no section \[no-such-section\]' "$work/err"; } ||
  fail "an unknown section: status $status, $(cat "$work/err")"

# Another package manager at work: waited for, and named when the wait runs out.
# The lock belongs to the open file, so it goes when the holder, which becomes the sleep, ends.
(exec 9>"$work/admin/lock-frontend" && flock 9 && exec sleep 300) &
holder=$!
for _ in $(seq 100); do grep -q FLOCK /proc/locks && break; sleep 0.05; done
deps --lock-wait 1 game
{ [[ $status == 1 ]] && grep -q "dpkg is busy: process [0-9]* (.*) has held its lock" "$work/err"; } ||
  fail "a held lock: status $status, $(cat "$work/err")"
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=""
deps --lock-wait 30 game
[[ $status == 0 ]] || fail "after the lock was freed: status $status, $(cat "$work/err")"
echo "install-deps: ok"

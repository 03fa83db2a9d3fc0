#!/usr/bin/env bash
# scripts/test whose set-up (scripts/install-deps) fails: the failure is a failed stage in the
# summary, no other stage runs, and the run fails.
# Usage: test_setup_fails.sh SCRIPTS_DIR
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scripts"
cp "$1/test" "$work/scripts/"
printf '#!/usr/bin/env bash\necho "install-deps: the package list cannot be read" >&2\nexit 100\n' \
  >"$work/scripts/install-deps"
chmod +x "$work/scripts/install-deps"

status=0
bash "$work/scripts/test" >"$work/out" 2>&1 || status=$?
[[ $status != 0 ]] || fail "scripts/test passed with its set-up failed: $(cat "$work/out")"
grep -qx '  FAILED:  set-up (scripts/install-deps) (status 100)' "$work/out" ||
  fail "no failed set-up stage in the summary: $(cat "$work/out")"
grep -qx 'stages: 0 passed, 1 failed' "$work/out" || fail "no stages line: $(cat "$work/out")"
! grep -q '^== formatting' "$work/out" || fail "stages ran after the set-up failed"
echo "scripts/test with a failed set-up: ok"

#!/usr/bin/env bash
# The desktop files pass the validators that distributions run, without a single remark.
# Usage: validators.sh desktop FILE | metainfo FILE | man PAGE GAME_BINARY
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
kind=$1 file=$2
case "$kind" in
  desktop)
    out=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate: $out"
    [[ -z "$out" ]] || fail "desktop-file-validate remarks: $out"
    ;;
  metainfo)
    out=$(appstreamcli validate --no-net --strict --pedantic "$file" 2>&1) || fail "appstreamcli: $out"
    # What the metadata must tell a software centre: the controls, the content rating and the
    # release with its date.
    for each in '<control>gamepad</control>' '<control>keyboard</control>' \
                '<content_rating type="oars-1.1">' '<release version="[^"]+" date="[0-9-]{10}"'; do
      grep -qE "$each" "$file" || fail "the metadata lacks $each"
    done
    ;;
  man)
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "man warns: $warnings"
    # Every option the game accepts is documented.
    page=$(MANWIDTH=80 man -l "$file" 2>/dev/null)
    options=$(env -i "$3" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
    [[ -n "$options" ]] || fail "talvek --help lists no options"
    for option in $options; do
      grep -qF -- "$option" <<<"$page" || fail "the manual page does not document $option"
    done
    ;;
  *) fail "unknown kind $kind" ;;
esac
echo "$kind: ok"

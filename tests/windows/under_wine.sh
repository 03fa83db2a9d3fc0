#!/usr/bin/env bash
# The Windows game under Wine in the place of the Linux binary, for the scripts that drive one:
# the file that --replay or --record names is handed over by its Windows path, and the game
# starts in its own folder. TALVEK_WINE_GAME names talvek.exe, WINEPREFIX the prefix.
# Usage: under_wine.sh [OPTION...]
set -euo pipefail
arguments=()
while (($#)); do
  case "$1" in
    --replay | --record) arguments+=("$1" "$(winepath -w "$2")"); shift ;;
    *) arguments+=("$1") ;;
  esac
  shift
done
cd "$(dirname "$TALVEK_WINE_GAME")"
exec wine "$TALVEK_WINE_GAME" "${arguments[@]}"

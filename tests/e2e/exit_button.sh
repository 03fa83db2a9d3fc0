#!/usr/bin/env bash
# Exit on the title window ends the process with status 0.
# Usage: exit_button.sh GAME_DIR GAME_BINARY
source "$(dirname "$0")/lib.sh"
start_xvfb
start_game "$1" "$2"
wait_title
click_exit
wait_exit
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status"
echo "exit button: ok"

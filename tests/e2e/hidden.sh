#!/usr/bin/env bash
# A hidden window still handles its messages: a close request ends the game with status 0.
# The window is unmapped, and the game must go on running until the request.
# Usage: hidden.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_MODE=${4:-game}
e2e_launch

xdotool windowunmap --sync "$E2E_WINDOW" || e2e_fail "could not hide the window"
sleep 0.5
if ! e2e_game_running; then
    e2e_wait_exit 1
    e2e_fail "the game ended when its window was hidden (status $E2E_STATUS)"
fi
xwininfo -id "$E2E_WINDOW" | grep -q 'IsUnMapped' || e2e_fail "the window is still mapped"
e2e_close_window
e2e_wait_exit 2
[[ $E2E_STATUS == 0 ]] || e2e_fail "after the close request to the hidden window: status $E2E_STATUS"
echo "PASS: a hidden window still handles messages"

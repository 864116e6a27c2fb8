#!/usr/bin/env bash
# A close request (WM_DELETE_WINDOW) ends the game with status 0 within two seconds.
# Under a window manager the test asks the manager, which sends it; without
# one the test sends it.
# Usage: close.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_MODE=${4:-game}
e2e_launch

e2e_close_window
e2e_wait_exit 2
[[ $E2E_STATUS == 0 ]] || e2e_fail "after the close request: status $E2E_STATUS"
echo "PASS: closing the window ends the game with status 0"

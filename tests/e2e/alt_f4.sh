#!/usr/bin/env bash
# Alt+F4 ends the game with status 0 within two seconds, with or without a window manager.
# It closes the window as on Windows: no window manager is needed to catch it.
# Usage: alt_f4.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_MODE=${4:-game}
e2e_launch

e2e_key alt+F4
e2e_wait_exit 2
[[ $E2E_STATUS == 0 ]] || e2e_fail "after Alt+F4: status $E2E_STATUS"
echo "PASS: Alt+F4 ends the game with status 0"

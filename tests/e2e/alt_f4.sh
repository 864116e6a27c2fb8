#!/usr/bin/env bash
# Alt+F4 closes the window as on Windows, even with no window manager to
# catch it: status 0 within two seconds.
# Usage: alt_f4.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_MODE=${4:-game}
e2e_launch

e2e_key alt+F4
e2e_wait_exit 2
[[ $E2E_STATUS == 0 ]] || e2e_fail "after Alt+F4: status $E2E_STATUS"
echo "PASS: Alt+F4 ends the game with status 0"

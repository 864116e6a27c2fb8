#!/usr/bin/env bash
# Escape ends the game with status 0 within two seconds.
# Usage: escape.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_MODE=${4:-game}
e2e_launch

# Other keys do not end it.
e2e_key w space a
sleep 0.3
if ! e2e_game_running; then
    e2e_wait_exit 1
    e2e_fail "the game ended on keys other than Escape (status $E2E_STATUS)"
fi
e2e_key Escape
e2e_wait_exit 2
[[ $E2E_STATUS == 0 ]] || e2e_fail "after Escape: status $E2E_STATUS"
echo "PASS: Escape ends the game with status 0"

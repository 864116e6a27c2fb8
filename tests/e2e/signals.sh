#!/usr/bin/env bash
# SIGTERM or SIGINT while the game plays ends it the way a close does: status
# 0 within 5 s.
# Usage: signals.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
E2E_MODE=${4:-game}
e2e_init "$@"
e2e_start_xvfb
for signal in TERM INT; do
    e2e_start_game
    e2e_wait_window
    sleep 1
    e2e_expect_running
    kill -"$signal" "$E2E_GAME_PID"
    e2e_wait_exit 5
    [[ $E2E_STATUS == 0 ]] || e2e_fail "after SIG$signal while playing: status $E2E_STATUS, expected 0"
    echo "SIG$signal while playing: status 0"
done
echo "PASS: SIGTERM and SIGINT end the game with status 0"

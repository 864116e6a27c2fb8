#!/usr/bin/env bash
# SIGTERM or SIGINT while the game plays ends it the way a close does: status 0 within 5 s.
# Usage: signals.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
E2E_MODE=${4:-game}
e2e_init "$@"
export E2E_FRAME_COUNT_FILE=$E2E_TMP/frames
e2e_start_xvfb

# True once the game draws frames: its loop runs, so a signal now is one
# while playing, not during start-up (which ends with status 1, by design).
# On a loaded machine under the sanitizers, start-up has outlasted a second
# after the window appeared. The game shows the player's bar; the stand-in,
# which draws nothing, counts its frames.
playing()
{
    [[ $E2E_MODE == standin ]] || { e2e_drawing; return; }
    e2e_expect_running
    local count
    count=$(cat "$E2E_FRAME_COUNT_FILE" 2>/dev/null)
    [[ -n $count && $count -gt 0 ]]
}

for signal in TERM INT; do
    rm -f "$E2E_FRAME_COUNT_FILE"
    e2e_start_game
    e2e_wait_window
    e2e_poll 20 playing || e2e_fail "no frame within 20 s of the window"
    kill -"$signal" "$E2E_GAME_PID"
    e2e_wait_exit 5
    [[ $E2E_STATUS == 0 ]] || e2e_fail "after SIG$signal while playing: status $E2E_STATUS, expected 0"
    echo "SIG$signal while playing: status 0"
done
echo "PASS: SIGTERM and SIGINT end the game with status 0"

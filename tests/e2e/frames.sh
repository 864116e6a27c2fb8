#!/usr/bin/env bash
# Frames keep coming: the game stays alive and responsive over two
# screenshots (what the frames show depends on the scene; the rendering tests
# check pixels), and the stand-in's frame count goes on rising.
# Usage: frames.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_MODE=${4:-game}
export E2E_FRAME_COUNT_FILE=$E2E_TMP/frames
e2e_launch

e2e_capture "$E2E_TMP/first.png"
first_count=$(cat "$E2E_TMP/frames" 2>/dev/null)
sleep 1
if ! e2e_game_running; then
    e2e_wait_exit 1
    e2e_fail "the game ended on its own (status $E2E_STATUS)"
fi
e2e_capture "$E2E_TMP/second.png"
[[ -s $E2E_TMP/first.png && -s $E2E_TMP/second.png ]] || e2e_fail "empty screenshots"
if [[ $E2E_MODE == standin ]]; then
    second_count=$(cat "$E2E_TMP/frames" 2>/dev/null)
    [[ -n $first_count && -n $second_count && $second_count -gt $first_count ]] ||
        e2e_fail "frame count did not rise: '$first_count' then '$second_count'"
    echo "frames: $first_count, then $second_count a second later"
fi
xprop -id "$E2E_WINDOW" WM_NAME >/dev/null || e2e_fail "the window went away"
e2e_key Escape
e2e_wait_exit 2
[[ $E2E_STATUS == 0 ]] || e2e_fail "after Escape: status $E2E_STATUS"
echo "PASS: running and responsive"

#!/usr/bin/env bash
# Minimising the window stops the frames and restoring it brings them back.
# Under a window manager the window is minimised (WM_CHANGE_STATE) and
# restored (activation) through it; without one there is no minimised state,
# and the window is unmapped and mapped again, as a manager does with a
# minimised window. The stand-in counts the frames.
# Usage: minimise.sh BINARY ROOT CLOSE_TOOL standin
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_MODE=${4:-game}
[[ $E2E_MODE == standin ]] || e2e_skip "only the stand-in counts its frames"
export E2E_FRAME_COUNT_FILE=$E2E_TMP/frames
e2e_launch

frames()
{
    cat "$E2E_TMP/frames" 2>/dev/null || echo 0
}

frames_rising()
{
    local first
    first=$(frames)
    sleep 0.3
    (($(frames) > first))
}

# The count is written every 20 frames, and the stand-in presents thousands a
# second: half a second without a change is no frames.
frames_stopped()
{
    local first
    first=$(frames)
    sleep 0.5
    (($(frames) == first))
}

minimised_by_wm()
{
    xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN
}

e2e_poll 5 frames_rising || e2e_fail "no frames after start-up (count $(frames))"

if [[ -n ${E2E_WM:-} ]]; then
    timeout 5 xdotool windowminimize --sync "$E2E_WINDOW" || e2e_fail "could not minimise the window"
    e2e_poll 5 minimised_by_wm || e2e_fail "$E2E_WM did not mark the window minimised"
else
    timeout 5 xdotool windowunmap --sync "$E2E_WINDOW" || e2e_fail "could not unmap the window"
fi
e2e_poll 5 frames_stopped || e2e_fail "frames keep coming while the window is minimised (count $(frames))"
stopped=$(frames)
sleep 1
(($(frames) == stopped)) || e2e_fail "frames came again while minimised: $stopped, then $(frames)"
e2e_game_running || e2e_fail "the game ended while minimised"

if [[ -n ${E2E_WM:-} ]]; then
    e2e_focus
else
    timeout 5 xdotool windowmap --sync "$E2E_WINDOW" || e2e_fail "could not map the window again"
fi
e2e_poll 5 frames_rising || e2e_fail "no frames after restoring (count $(frames))"
echo "frames: $stopped while minimised, $(frames) after restoring"
e2e_escape_ends
echo "PASS: minimising stops the frames, restoring brings them back"

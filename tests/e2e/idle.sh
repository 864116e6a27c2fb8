#!/usr/bin/env bash
# Minimised, the game uses under 5 % of a core, plays again when restored and still ends cleanly.
# It draws nothing and waits for events instead of spinning: over 3 s it uses
# under 5 % of one core (user and system time from /proc; measured up to three
# times, for a loaded machine).
# Restored, it plays again (W walks); minimised, it still ends with status 0
# on the window manager's close and on SIGTERM. Under a window manager the
# window is minimised through it; without one it is taken off the screen,
# which stops the frames the same way.
# Usage: idle.sh BINARY ROOT CLOSE_TOOL game
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk getconf
hz=$(getconf CLK_TCK)
if ! [[ $hz =~ ^[0-9]+$ ]] || ((hz == 0)); then
    e2e_fail "no clock-tick rate: '$hz'"
fi

# User plus system time of the game so far, in clock ticks. The name field
# comes before them and may hold spaces, so the fields are counted after it.
cpu_ticks()
{
    local stat fields
    stat=$(cat "/proc/$E2E_GAME_PID/stat" 2>/dev/null) || return 1
    read -r -a fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12]))
}

minimised()
{
    if [[ -n ${E2E_WM:-} ]]; then
        xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN
    else
        xwininfo -id "$E2E_WINDOW" | grep -q 'Map State: IsUnMapped'
    fi
}

minimise()
{
    if [[ -n ${E2E_WM:-} ]]; then
        timeout 5 xdotool windowminimize --sync "$E2E_WINDOW" || e2e_fail "could not minimise the window"
    else
        timeout 5 xdotool windowunmap --sync "$E2E_WINDOW" || e2e_fail "could not unmap the window"
    fi
    e2e_poll 5 minimised || e2e_fail "the window was not minimised"
}

viewable()
{
    xwininfo -id "$E2E_WINDOW" | grep -q 'Map State: IsViewable'
}

restore()
{
    if [[ -z ${E2E_WM:-} ]]; then
        timeout 5 xdotool windowmap --sync "$E2E_WINDOW" || e2e_fail "could not map the window again"
    fi
    e2e_focus
    e2e_poll 5 viewable || e2e_fail "the window is not on screen again after restoring"
}

# The game plays (its loop runs, and with it the end on signals) once the
# player's bar is drawn; start-up can take a while in the sanitizer build.
shot=$E2E_TMP/shot.png
playing()
{
    e2e_capture "$shot"
    [[ -z $(e2e_bar_problem "$shot" 0 550) ]]
}

e2e_launch
e2e_poll 20 playing || e2e_fail "no frame with the player's bar within 20 s"
minimise
# The last frames and the messages of minimising settle first; on a loaded
# machine they may take longer than the second given, so a measurement over
# the limit is taken again, twice at most. A game that spins while minimised
# exceeds it every time.
sleep 1
idle=0
for _ in 1 2 3; do
    before=$(cpu_ticks) || e2e_fail "the game ended while minimised"
    sleep 3
    after=$(cpu_ticks) || e2e_fail "the game ended while minimised"
    used=$((after - before))
    echo "minimised: $used clock ticks in 3 s at $hz a second"
    # Under 5 % of one core over 3 s: used / (3 * hz) < 1 / 20.
    if ((used * 20 < 3 * hz)); then
        idle=1
        break
    fi
done
((idle)) || e2e_fail "minimised, the game used $used clock ticks in each of 3 periods of 3 s (limit $((3 * hz / 20)))"

restore
e2e_expect_walk idle_restored
minimise
e2e_close_window
e2e_wait_exit 5
[[ $E2E_STATUS == 0 ]] || e2e_fail "closed while minimised: status $E2E_STATUS, expected 0"
echo "closed while minimised: status 0"

e2e_start_game
e2e_wait_window
e2e_expect_running
e2e_poll 20 playing || e2e_fail "second run: no frame with the player's bar within 20 s"
minimise
kill -TERM "$E2E_GAME_PID"
e2e_wait_exit 5
[[ $E2E_STATUS == 0 ]] || e2e_fail "SIGTERM while minimised: status $E2E_STATUS, expected 0"
echo "PASS: minimised, the game idles, plays again when restored and ends on a close or SIGTERM"

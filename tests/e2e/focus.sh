#!/usr/bin/env bash
# After the focus goes to another window and comes back, the game takes input again: W walks.
# The game's input devices belong to the foreground window: it acquires them
# again when the focus returns. Under a window manager the focus moves by
# activation, without one directly.
# Usage: focus.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk xmessage
e2e_launch
e2e_focus

# Beside the game window, so that it covers nothing the checks look at.
xmessage -title e2e-other -geometry +820+620 "another window" >/dev/null 2>&1 &
E2E_PIDS+=($!)
other=$(e2e_find_window '^e2e-other$' 10)
[[ -n $other ]] || e2e_fail "the other window did not appear"

# focused ID: true when window ID has the keyboard focus (a manager may pass
# it on a moment after it reported the activation).
focused()
{
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [[ $focus == "$1" ]]
}

e2e_focus_window "$other"
e2e_poll 5 focused "$other" || e2e_fail "the other window did not take the focus ($focus, other window $other)"
# Long enough for the game to see the focus go and give up its devices.
sleep 1
e2e_game_running || e2e_fail "the game ended when it lost the focus"

e2e_focus
e2e_poll 5 focused "$E2E_WINDOW" || e2e_fail "the game did not get the focus back ($focus, window $E2E_WINDOW)"
e2e_expect_walk focus_walk
e2e_escape_ends
echo "PASS: after the focus went to another window and came back, W walks"

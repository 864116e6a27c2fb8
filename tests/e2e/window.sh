#!/usr/bin/env bash
# One window titled 3DValdrune, 800 × 600 at the top-left corner (under a window
# manager: its frame), of class TEST, with the keyboard focus.
# Usage: window.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_MODE=${4:-game}
e2e_launch

# A search can end early with an X error while a window manager replaces
# windows of its own, so a few are tried.
one_window()
{
    count=$(timeout 3 xdotool search --name '^3DValdrune$' 2>/dev/null | wc -l)
    [[ $count == 1 ]]
}
e2e_poll 3 one_window || e2e_fail "expected one window titled 3DValdrune, found $count"

e2e_expect_geometry

class=$(xprop -id "$E2E_WINDOW" WM_CLASS)
grep -q '"TEST"' <<<"$class" || e2e_fail "class hint is not TEST: $class"

focus=$(xdotool getwindowfocus)
[[ $focus == "$E2E_WINDOW" ]] || e2e_fail "the window does not have the keyboard focus ($focus, window $E2E_WINDOW)"
echo "PASS: one 800x600 window of class TEST with the focus"

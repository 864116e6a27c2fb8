#!/usr/bin/env bash
# The window manager's fullscreen scales the scene to the screen; leaving it restores the frame.
# Fullscreen, the client area covers the whole screen, and the scene is the
# back buffer scaled to it, the bars and the figures where the scaled frame
# puts them. Taken back out of fullscreen, the window is in its frame of
# 800 x 600 at the top-left corner again, the scene scaled into the client
# area inside.
# Usage: fullscreen.sh BINARY ROOT CLOSE_TOOL game
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[[ -n ${E2E_WM:-} ]] || e2e_skip "fullscreen is the window manager's: run with E2E_WM=openbox"
e2e_require convert compare od awk
e2e_launch
e2e_expect_geometry

screen=$(xwininfo -root | sed -n 's/.*-geometry \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
[[ -n $screen ]] || e2e_fail "could not read the screen's size"

fullscreen()
{
    xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || return 1
    e2e_outer "$E2E_WINDOW" || return 1
    E2E_CLIENT=$(e2e_client_size) || return 1
    [[ $E2E_OUTER == "0 0 $screen" && $E2E_CLIENT == "$screen" ]]
}

shot=$E2E_TMP/view.png
wmctrl -i -r "$E2E_WINDOW" -b add,fullscreen || e2e_fail "wmctrl could not ask for fullscreen"
e2e_poll 6 fullscreen || e2e_fail "not fullscreen: outer rectangle '$E2E_OUTER', client area '$E2E_CLIENT', screen $screen"
# e2e_capture scales the whole screen's client area down to 800 x 600: a
# frame shown unscaled in a corner puts the bars and the figure elsewhere. The
# play goes on meanwhile, so only what holds at any time is judged (the enemy
# may have wandered out of view), for up to 15 s: the enemy or its
# projectiles may cover the figure for a while.
e2e_poll 15 e2e_view_ok "$shot" layout || {
    e2e_keep "$shot" fullscreen_failed.png
    e2e_fail "fullscreen: $E2E_VIEW_PROBLEM"
}
echo "fullscreen: client area $E2E_CLIENT, the scene scaled to it"

wmctrl -i -r "$E2E_WINDOW" -b remove,fullscreen || e2e_fail "wmctrl could not leave fullscreen"
e2e_expect_geometry
e2e_poll 15 e2e_view_ok "$shot" layout || {
    e2e_keep "$shot" fullscreen_left_failed.png
    e2e_fail "after leaving fullscreen: $E2E_VIEW_PROBLEM"
}
e2e_escape_ends
echo "PASS: fullscreen and back, the scene scaled to the client area each time"

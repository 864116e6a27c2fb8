#!/usr/bin/env bash
# Holding Space fires: the player's yellow bolts appear in front of the figure
# (one leaves every 50 frames held). Counted in the strip between the figure
# and the horizon, against the same strip before Space went down.
# Usage: game_fire.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk
e2e_launch
e2e_focus

shot=$E2E_TMP/shot.png
e2e_capture "$shot"
before=$(e2e_count "$shot" 340 170 460 395 yellow)

fired()
{
    e2e_capture "$shot"
    now=$(e2e_count "$shot" 340 170 460 395 yellow)
    ((now >= before + 10))
}

xdotool keydown space
e2e_poll 8 fired
fired_status=$?
xdotool keyup space
if ((fired_status != 0)); then
    e2e_keep "$shot" game_fire_last.png
    e2e_fail "no bolt in front of the player: $now yellow pixels, $before before Space"
fi
echo "yellow pixels in front of the player: $before before Space, $now while held"
e2e_escape_ends
echo "PASS: Space puts the player's bolts on screen"

#!/usr/bin/env bash
# Holding W walks the player and the camera with it, the figure and both bars staying in place.
# The terrain on both sides of the figure changes while the figure stays at
# the centre of the lower half and both hit-point bars stay in their places.
# Usage: game_walk.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk
e2e_launch
e2e_focus

e2e_expect_walk game_walk
after=$E2E_TMP/walk_after.png
for bar in "0 550" "330 10"; do
    # shellcheck disable=SC2086
    problem=$(e2e_bar_problem "$after" $bar)
    [[ -z $problem ]] || { e2e_keep "$after" game_walk_after.png; e2e_fail "after walking: $problem"; }
done
# The enemy or its shots can pass between the camera and the figure for a
# while; a camera that does not follow never shows the figure there again.
player_at_centre()
{
    e2e_capture "$E2E_TMP/centre.png"
    centre=$(e2e_count "$E2E_TMP/centre.png" 330 360 470 540 player)
    ((centre >= 800))
}
centre=$(e2e_count "$after" 330 360 470 540 player)
if ((centre < 800)) && ! e2e_poll 15 player_at_centre; then
    e2e_keep "$after" game_walk_after.png
    e2e_keep "$E2E_TMP/centre.png" game_walk_centre.png
    e2e_fail "the player left the centre ($centre pixels after 15 s)"
fi
e2e_escape_ends
echo "PASS: W walks the view; the bars and the figure stay in place"

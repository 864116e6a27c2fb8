#!/usr/bin/env bash
# Holding W walks the player and the camera with it: the terrain on both sides
# of the figure changes while the figure stays at the centre of the lower half
# and both hit-point bars stay in their places.
# Usage: game_walk.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk
e2e_launch
e2e_focus

before=$E2E_TMP/before.png
after=$E2E_TMP/after.png
e2e_capture "$before"
# The terrain beside the figure, below the horizon and above the player's bar.
left_area=$((280 * 200))
right_area=$((280 * 200))

walked()
{
    e2e_capture "$after"
    left=$(e2e_changed "$before" "$after" 0 330 280 530)
    right=$(e2e_changed "$before" "$after" 520 330 800 530)
    ((left * 4 > left_area && right * 4 > right_area))
}

xdotool keydown w
e2e_poll 6 walked
walked_status=$?
xdotool keyup w
if ((walked_status != 0)); then
    e2e_keep "$before" game_walk_before.png
    e2e_keep "$after" game_walk_after.png
    e2e_fail "holding W changed only $left and $right of $left_area pixels beside the player"
fi

for bar in "0 550" "330 10"; do
    # shellcheck disable=SC2086
    problem=$(e2e_bar_problem "$after" $bar)
    [[ -z $problem ]] || { e2e_keep "$after" game_walk_after.png; e2e_fail "after walking: $problem"; }
done
centre=$(e2e_count "$after" 330 360 470 540 player)
((centre >= 800)) || { e2e_keep "$after" game_walk_after.png; e2e_fail "the player left the centre ($centre pixels)"; }
echo "terrain beside the player changed: $left and $right of $left_area pixels"
e2e_escape_ends
echo "PASS: W walks the view; the bars and the figure stay in place"

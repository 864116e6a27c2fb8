#!/usr/bin/env bash
# Holding Space fires: the player's yellow bolts appear in front of the figure or hit the enemy.
# One leaves every 50 frames held. They are counted in the strip between the
# figure and the horizon, against the same strip before Space went down; a
# shorter enemy bar counts as well (see e2e_expect_fire).
# Usage: game_fire.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk
e2e_launch
e2e_focus

hold_space()
{
    xdotool keydown space
}
release_space()
{
    xdotool keyup space
}
e2e_expect_fire game_fire Space hold_space release_space
e2e_escape_ends
echo "PASS: Space puts the player's bolts on screen"

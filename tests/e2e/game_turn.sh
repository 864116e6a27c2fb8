#!/usr/bin/env bash
# Mouse motion turns the player and nothing else: the figure changes, the terrain beside it stays.
# Only the camera's place decides the terrain beside the figure. The mouse is
# in relative mode, so plain pointer motion is what counts.
# Usage: game_turn.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk
e2e_launch
e2e_focus

# Without input the figure keeps its look; relative pointer motion turns it.
mouse_right()
{
    local i
    for ((i = 0; i < 10; i++)); do
        xdotool mousemove_relative -- 40 0
        sleep 0.03
    done
}
e2e_expect_turn game_turn "mouse motion" mouse_right
e2e_escape_ends
echo "PASS: mouse motion turns the player, the camera stays"

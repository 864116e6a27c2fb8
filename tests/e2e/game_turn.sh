#!/usr/bin/env bash
# Mouse motion turns the player and nothing else: the pixels of the figure
# change while the terrain beside it, which only the camera's place decides,
# stays. The mouse is in relative mode, so plain pointer motion is what counts.
# Usage: game_turn.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk
e2e_launch
e2e_focus

before=$E2E_TMP/before.png
after=$E2E_TMP/after.png
figure_area=$((140 * 180))
side_area=$((230 * 180))

# Without input the figure keeps its look (an enemy projectile passing by can
# spoil one pair of images; wait for a quiet moment).
still()
{
    e2e_capture "$before"
    sleep 0.3
    e2e_capture "$after"
    figure=$(e2e_changed "$before" "$after" 330 360 470 540)
    ((figure < 100))
}
e2e_poll 6 still || e2e_fail "without input $figure pixels of the player figure changed"

turned()
{
    e2e_capture "$before"
    local i
    for ((i = 0; i < 10; i++)); do
        xdotool mousemove_relative -- 40 0
        sleep 0.03
    done
    sleep 0.3
    e2e_capture "$after"
    figure=$(e2e_changed "$before" "$after" 330 360 470 540)
    left=$(e2e_changed "$before" "$after" 0 360 230 540)
    right=$(e2e_changed "$before" "$after" 570 360 800 540)
    ((figure >= 400 && left * 50 < side_area && right * 50 < side_area))
}
# Up to three attempts, for the same reason as above.
if ! turned && ! turned && ! turned; then
    e2e_keep "$before" game_turn_before.png
    e2e_keep "$after" game_turn_after.png
    e2e_fail "mouse motion changed $figure of $figure_area figure pixels, and $left and $right of $side_area beside it"
fi
echo "figure changed by $figure pixels; beside it $left and $right"
e2e_escape_ends
echo "PASS: mouse motion turns the player, the camera stays"

#!/usr/bin/env bash
# What the first frames show: the player's HP bar at the bottom left and the
# enemy's at the top centre (green strip over a dark red one), grass-coloured
# terrain in the lower part, the player figure near the centre of the lower
# half and the orange enemy in view. The terrain is random, so the checks
# count colour classes in regions with margins and poll for a few seconds
# (an enemy projectile may cover something for a moment).
# Usage: game_view.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk
e2e_launch
e2e_expect_geometry

shot=$E2E_TMP/view.png
problem=""

view_ok()
{
    e2e_capture "$shot"
    problem=$(e2e_bar_problem "$shot" 0 550)
    [[ -z $problem ]] || { problem="player's $problem"; return 1; }
    problem=$(e2e_bar_problem "$shot" 330 10)
    [[ -z $problem ]] || { problem="enemy's $problem"; return 1; }
    # Outside the bars' rows and columns the regions show no bar colours.
    local stray
    stray=$(e2e_count "$shot" 0 30 800 545 hpgreen)
    if ((stray > 100)); then
        problem="$stray pixels of bar green between the bars"
        return 1
    fi
    local grass
    grass=$(e2e_count "$shot" 0 300 800 600 grass)
    if ((grass < 800 * 300 / 2)); then
        problem="only $grass of 240000 pixels of the lower half are grass"
        return 1
    fi
    local centre lower
    centre=$(e2e_count "$shot" 330 360 470 540 player)
    lower=$(e2e_count "$shot" 0 300 800 545 player)
    if ((centre < 800 || centre * 10 < lower * 6)); then
        problem="player figure: $centre shirt and jeans pixels at the centre of the lower half, $lower in it"
        return 1
    fi
    local orange
    orange=$(e2e_count "$shot" 0 0 800 600 orange)
    if ((orange < 2000)); then
        problem="only $orange orange pixels: the enemy is not in view"
        return 1
    fi
    return 0
}

e2e_poll 8 view_ok || { e2e_keep "$shot" game_view_failed.png; e2e_fail "$problem"; }
e2e_escape_ends
echo "PASS: bars, terrain, player and enemy where the game puts them"

#!/usr/bin/env bash
# The first frames show both hit-point bars, the terrain, the player and the enemy in their places.
# They show the player's HP bar at the bottom left and the enemy's at the top
# centre (green strip over a dark red one), grass-coloured terrain over most of
# the lower half, the player figure near its centre and the orange enemy in
# view.
# The terrain is random, so the checks count colour classes in regions with
# margins and poll for a few seconds (an enemy projectile may cover something
# for a moment).
# Usage: game_view.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk
e2e_launch
e2e_expect_geometry

e2e_expect_view game_view
e2e_escape_ends
echo "PASS: bars, terrain, player and enemy where the game puts them"

#!/usr/bin/env bash
# Takes the README's screenshot with the end-to-end tests' harness: starts the
# game on a private Xvfb display from the repository root, lets it run for a
# few seconds with Space held, and writes the first image that shows the enemy
# and a player's bolt (or the last one after ten seconds), reduced to a
# 256-colour palette, to docs/screenshot.png (or OUTPUT).
# Usage: tools/scripts/screenshot.sh [BINARY [OUTPUT]]   (BINARY default: build/linux/3DValdrune)
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
binary=${1:-$root/build/linux/3DValdrune}
output=$(realpath -m "${2:-$root/docs/screenshot.png}")
# shellcheck source=../../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
e2e_init "$binary" "$root"
e2e_require convert od awk
e2e_launch
e2e_expect_geometry
e2e_focus
xdotool keydown space
sleep 1
telling()
{
    e2e_capture "$E2E_TMP/window.png"
    (($(e2e_count "$E2E_TMP/window.png" 0 0 800 600 orange) > 8000 &&
        $(e2e_count "$E2E_TMP/window.png" 340 170 460 395 yellow) > 10))
}
e2e_poll 10 telling
xdotool keyup space
convert "$E2E_TMP/window.png" -dither None -colors 256 -strip "PNG8:$output" || e2e_fail "could not write $output"
e2e_escape_ends
echo "wrote $output ($(stat -c %s "$output") bytes)"

#!/usr/bin/env bash
# On one renderer path (VALDRUNE_GL), the game draws its scene, the checked-in demos play in sync, and no frame after the first ones builds a shader.
# With VALDRUNE_FRAME_STATS=1 the game names the path and its driver when it
# makes the device ("renderer: PATH (...)") and ends its statistics line, on
# the shader paths, with the programs built and the frame of the last one.
# The first frames show the bars, the terrain, the player and the enemy as
# game_view.sh checks them; each demo then plays uncapped from its first frame
# to its last in sync, with no other line on standard error.
# Usage: renderer_path.sh BINARY ROOT PATH DEMO...
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" ""
path=$3
shift 3
e2e_require convert compare od awk
export VALDRUNE_GL=$path VALDRUNE_FRAME_STATS=1

# renderer_line: fails unless the last run's first line names the path.
renderer_line()
{
    local first
    first=$(head -n1 "$E2E_TMP/game.err")
    [[ $first == "renderer: $path ("*")" ]] || e2e_fail "the first line is not the path's: '$first'"
}

# shaders_built LINE: fails unless the shader paths' statistics line says
# every program was built in the first frames (and the compat path's says
# nothing of shaders).
shaders_built()
{
    local built last
    if [[ $path == compat ]]; then
        [[ $1 != *shaders* ]] || e2e_fail "the fixed-function path counts shaders: '$1'"
        return 0
    fi
    [[ $1 =~ ", shaders built "([0-9]+)", the last in frame "([0-9]+)$ ]] || e2e_fail "no shader count: '$1'"
    built=${BASH_REMATCH[1]}
    last=${BASH_REMATCH[2]}
    ((built > 0 && last <= 3)) || e2e_fail "$built programs built, the last in frame $last: '$1'"
}

e2e_launch
e2e_expect_view "renderer_$path"
e2e_escape_ends
renderer_line
echo "$(head -n1 "$E2E_TMP/game.err"); the scene is drawn"

for demo in "$@"; do
    VALDRUNE_DEMO_PLAY=$demo VALDRUNE_MAX_FPS=0 e2e_start_game
    e2e_wait_exit 300
    [[ $E2E_STATUS == 0 ]] || e2e_fail "$(basename "$demo"): status $E2E_STATUS: $(head -n3 "$E2E_TMP/game.err")"
    renderer_line
    mapfile -t lines < <(tail -n +2 "$E2E_TMP/game.err")
    ((${#lines[@]} == 2)) || e2e_fail "$(basename "$demo"): ${#lines[@]} lines after the first: ${lines[*]}"
    [[ ${lines[0]} == "demo: $demo: "*" frames, in sync" ]] || e2e_fail "$(basename "$demo"): '${lines[0]}'"
    [[ ${lines[1]} == "frames: "* ]] || e2e_fail "$(basename "$demo"): no statistics line: '${lines[1]}'"
    shaders_built "${lines[1]}"
    echo "${lines[0]}; ${lines[1]}"
done
echo "PASS: on $path the scene is drawn and $# demos play in sync"

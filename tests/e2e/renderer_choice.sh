#!/usr/bin/env bash
# VALDRUNE_GL: a bad value draws one warning, a path that cannot be had gives way to the next with one line, and with none to be had start-up fails with one line naming what was tried.
# Mesa is held below what a path needs with MESA_GL_VERSION_OVERRIDE (GL 2.1:
# no core profile; GL 2.0: neither) and MESA_GLES_VERSION_OVERRIDE (ES 2.0).
# Unset, the game takes the fixed-function path, which this software driver
# always gives, and the shaders on ES where Mesa offers no desktop GL it can
# use.
# Usage: renderer_choice.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" ""
export VALDRUNE_FRAME_STATS=1

e2e_start_xvfb

# play [VARIABLE=VALUE...]: starts the game with those settings, waits for its
# scene, ends it with Escape and reads its lines but the statistics into
# `lines`.
play()
{
    local saved=("$@")
    (($#)) && export "$@"
    e2e_start_game
    e2e_wait_window
    e2e_poll 20 e2e_drawing || e2e_fail "$*: no frame with the player's hit-point bar within 20 s"
    e2e_escape_ends
    ((${#saved[@]})) && unset "${saved[@]%%=*}"
    mapfile -t lines < <(grep -v '^frames: ' "$E2E_TMP/game.err")
}

play
((${#lines[@]} == 1)) && [[ ${lines[0]} == "renderer: compat ("*")" ]] || e2e_fail "unset: ${lines[*]}"
echo "unset: ${lines[0]}"

play MESA_GL_VERSION_OVERRIDE=2.0
((${#lines[@]} == 2)) || e2e_fail "unset under GL 2.0: ${#lines[@]} lines: ${lines[*]}"
[[ ${lines[0]} == "d3d9: compat (OpenGL 2.1: "*"), core (OpenGL 3.3 core profile: "*") cannot be had; drawing with es" ]] ||
    e2e_fail "unset under GL 2.0: '${lines[0]}'"
[[ ${lines[1]} == "renderer: es ("*")" ]] || e2e_fail "unset under GL 2.0: '${lines[1]}'"
echo "unset under GL 2.0: ${lines[0]}"

play VALDRUNE_GL=gl4
((${#lines[@]} == 2)) || e2e_fail "a bad value: ${#lines[@]} lines: ${lines[*]}"
[[ ${lines[0]} == 'd3d9: VALDRUNE_GL="gl4" is not compat, core or es; the game takes the best the driver gives' ]] ||
    e2e_fail "a bad value: '${lines[0]}'"
[[ ${lines[1]} == "renderer: compat ("*")" ]] || e2e_fail "a bad value: '${lines[1]}'"
echo "a bad value: ${lines[0]}"

play VALDRUNE_GL=core MESA_GL_VERSION_OVERRIDE=2.1
((${#lines[@]} == 2)) || e2e_fail "core under GL 2.1: ${#lines[@]} lines: ${lines[*]}"
[[ ${lines[0]} == "d3d9: core (OpenGL 3.3 core profile: "*") cannot be had; drawing with compat" ]] ||
    e2e_fail "core under GL 2.1: '${lines[0]}'"
[[ ${lines[1]} == "renderer: compat ("*")" ]] || e2e_fail "core under GL 2.1: '${lines[1]}'"
echo "core under GL 2.1: ${lines[0]}"

# Nothing to be had: the game's message box, then status 1. The game's own
# window is made before the device and stays up under the box; before it has
# its title it has no name either, so the box is told by its type, a dialog,
# once it is mapped.
message_box()
{
    local window
    for window in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' || continue
        xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        echo "$window"
        return 0
    done
    return 1
}
# Found, or no longer to be waited for, since the game has ended.
box_or_end()
{
    box=$(message_box) && return 0
    ! e2e_game_running
}
MESA_GL_VERSION_OVERRIDE=2.0 MESA_GLES_VERSION_OVERRIDE=2.0 e2e_start_game
box=""
e2e_poll 60 box_or_end
[[ -n $box ]] || e2e_fail "no message box: $(cat "$E2E_TMP/game.err")"
xdotool windowfocus --sync "$box" 2>/dev/null
e2e_key Return
e2e_wait_exit 15
[[ $E2E_STATUS == 1 ]] || e2e_fail "with no path: status $E2E_STATUS"
mapfile -t tried < <(grep '^d3d9: ' "$E2E_TMP/game.err")
((${#tried[@]} == 1)) || e2e_fail "with no path: ${#tried[@]} lines of the renderer: ${tried[*]}"
[[ ${tried[0]} == "d3d9: no OpenGL renderer can be made: tried compat ("*"), core ("*"), es ("*")" ]] ||
    e2e_fail "with no path: '${tried[0]}'"
echo "with no path: ${tried[0]}"
echo "PASS: unset takes compat, or es where Mesa gives no desktop GL; a bad value warns once; core falls back to compat; with no path start-up fails naming all three"

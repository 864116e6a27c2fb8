#!/usr/bin/env bash
# Runs the Windows build of the game under Wine on its own virtual X server:
# the window must appear and show presented frames (not the window's white
# background), it must keep running while W, Space and a mouse movement are
# sent, and Escape must end it with status 0.
#   smoke_test.sh SOURCE_DIR WINDOWS_BUILD_DIR
# $VALDRUNE_WINDOWS_BUILD_DIR, when set, replaces WINDOWS_BUILD_DIR. The game
# is (re)built and packaged there by tools/packaging/package-windows.sh and run from the
# unpacked package. $WINEPREFIX, when set, is used (and created if needed);
# otherwise a fresh prefix is made for this run.
# Exits 77 (skipped) when Wine, the cross compiler or the X tools are missing.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/wine_env.sh"
. "$here/x_session.sh"

fail() {
    echo "smoke: FAIL: $*"
    exit 1
}

wine_game_test_setup smoke "$1" "$2"

x_session_start || fail "starting Xvfb"
(cd "$work/3DValdrune" && exec "$WINE_LOADER" 3DValdrune.exe) >"$work/game.log" 2>&1 &
game_pid=$!

if ! x_session_wait_window 60; then
    cat "$work/game.log"
    fail "no window titled 3DValdrune within 60 s"
fi
echo "smoke: window $GAME_WINDOW: $(xwininfo -id "$GAME_WINDOW" | sed -n 's/.*-geometry \(.*\)/\1/p')"

# The window class paints a white background; presented frames replace it.
# Wine in a fresh prefix on a loaded machine can take several seconds between
# showing the window and presenting the first frame, so look again until one
# is there or 30 s have passed.
presented=0
for ((attempt = 0; attempt < 15; attempt++)); do
    sleep 2
    x_session_window_image "$work/window.png" || fail "taking a screenshot"
    mean="$(x_session_mean "$work/window.png")"
    white="$(x_session_white "$work/window.png")"
    echo "smoke: window centre: mean grey level $mean, share of white pixels $white"
    if awk -v w="$white" 'BEGIN { exit !(w < 0.5) }'; then
        presented=1
        break
    fi
    kill -0 "$game_pid" 2>/dev/null || break
done
[ "$presented" = 1 ] || fail "the window shows no presented frame"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended before any key was sent"

# No window manager here: the keyboard focus follows the pointer.
xdotool mousemove --sync 400 300
xdotool key w
xdotool keydown space
sleep 1
xdotool keyup space
xdotool mousemove_relative -- 40 0
kill -0 "$game_pid" 2>/dev/null || fail "the game ended while playing"
xdotool key Escape

if ! x_session_wait_exit "$game_pid" 15; then
    fail "the game did not end within 15 s of Escape"
fi
game_pid=""
[ "$EXIT_STATUS" -eq 0 ] || { cat "$work/game.log"; fail "exit status $EXIT_STATUS"; }
echo "smoke: PASS"

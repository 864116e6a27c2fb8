#!/usr/bin/env bash
# Runs the Windows build of the game under Wine on its own virtual X server:
# the window must appear and show presented frames (not the window's white
# background), it must keep running while W, Space and a mouse movement are
# sent, and Escape must end it with status 0.
#   smoke_test.sh SOURCE_DIR WINDOWS_BUILD_DIR
# $VALDRUNE_WINDOWS_BUILD_DIR, when set, replaces WINDOWS_BUILD_DIR. The game
# is (re)built and packaged there by tools/package-windows.sh and run from the
# unpacked package. $WINEPREFIX, when set, is used (and created if needed);
# otherwise a fresh prefix is made for this run.
# Exits 77 (skipped) when Wine, the cross compiler or the X tools are missing.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/wine_env.sh"
. "$here/x_session.sh"

source_dir="$(cd "$1" && pwd)"
build_dir="${VALDRUNE_WINDOWS_BUILD_DIR:-$2}"
build_dir="$(mkdir -p "$build_dir" && cd "$build_dir" && pwd)"

wine_find_loader || { echo "smoke: SKIP: no Wine loader (install wine64)"; exit 77; }
for tool in x86_64-w64-mingw32-g++-posix Xvfb xdotool xwininfo import convert; do
    command -v "$tool" >/dev/null || { echo "smoke: SKIP: $tool not found"; exit 77; }
done

work="$(mktemp -d)"
game_pid=""
own_prefix=0
cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    [ "$own_prefix" -eq 0 ] || "$WINE_SERVER" -k 2>/dev/null
    wine_wait_idle
    x_session_stop
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "smoke: FAIL: $*"
    exit 1
}

# The game runs from the unpacked package, as a Windows user would start it;
# it reads ./data relative to its working directory.
bash "$source_dir/tools/package-windows.sh" "$build_dir" >/dev/null || fail "building the Windows package"
(cd "$work" && cmake -E tar xf "$build_dir/3DValdrune-windows.zip") || fail "unpacking the package"
[ -f "$work/3DValdrune/3DValdrune.exe" ] && [ -d "$work/3DValdrune/data" ] || fail "the package lacks the game or data/"

if [ -z "${WINEPREFIX:-}" ]; then
    export WINEPREFIX="$work/prefix"
    own_prefix=1
fi
wine_ensure_prefix || fail "creating the Wine prefix $WINEPREFIX"

x_session_start || fail "starting Xvfb"
(cd "$work/3DValdrune" && exec "$WINE_LOADER" 3DValdrune.exe) >"$work/game.log" 2>&1 &
game_pid=$!

if ! x_session_wait_window 60; then
    cat "$work/game.log"
    fail "no window titled 3DValdrune within 60 s"
fi
echo "smoke: window $GAME_WINDOW: $(xwininfo -id "$GAME_WINDOW" | sed -n 's/.*-geometry \(.*\)/\1/p')"

# Let a few frames be presented, then look at the window's area.
sleep 3
x_session_window_image "$work/window.png" || fail "taking a screenshot"
mean="$(x_session_mean "$work/window.png")"
white="$(x_session_white "$work/window.png")"
echo "smoke: window centre: mean grey level $mean, share of white pixels $white"
# The window class paints a white background; presented frames replace it.
awk -v w="$white" 'BEGIN { exit !(w < 0.5) }' || fail "the window shows no presented frame"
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

#!/usr/bin/env bash
# Runs the Windows build under Wine with Direct3D 9 device creation made to
# fail (Wine's "no3d" renderer, set for a renamed copy of the executable only,
# so the prefix stays usable for the other tests): the failure message box
# must appear with the game's window as owner and an empty caption, and
# closing it must end the game with the cause on standard error. The
# screenshot of the box is kept as BUILD_DIR/message-box.png for a human eye:
# without a Japanese font in Wine its characters show as boxes.
#   message_box_test.sh SOURCE_DIR WINDOWS_BUILD_DIR
# Same environment and skipping rules as smoke_test.sh.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/wine_env.sh"
. "$here/x_session.sh"

fail() {
    echo "message-box: FAIL: $*"
    [ ! -f "$work/game.log" ] || cat "$work/game.log"
    exit 1
}

wine_game_test_setup message-box "$1" "$2"
program=3DValdrune-nodevice.exe
cp "$work/3DValdrune/3DValdrune.exe" "$work/3DValdrune/$program" || fail "copying the executable"
"$WINE_LOADER" reg add "HKCU\\Software\\Wine\\AppDefaults\\$program\\Direct3D" /v renderer /d no3d /f \
    >/dev/null 2>&1 || fail "setting the no3d renderer for $program"
wine_wait_idle

x_session_start || fail "starting Xvfb"
(cd "$work/3DValdrune" && exec "$WINE_LOADER" "$program") >"$work/game.log" 2>&1 &
game_pid=$!

x_session_wait_window 60 || fail "no window titled 3DValdrune within 60 s"
owner="$GAME_WINDOW"
# The box: a visible window with an empty title, smaller than the screen.
box=""
deadline=$((SECONDS + 60))
while [ -z "$box" ] && [ "$SECONDS" -lt "$deadline" ]; do
    for id in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
        [ "$id" != "$owner" ] || continue
        width="$(xwininfo -id "$id" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')"
        if [ -n "$width" ] && [ "$width" -lt 1024 ]; then
            box="$id"
            break
        fi
    done
    [ -n "$box" ] || sleep 0.5
done
[ -n "$box" ] || fail "no message box within 60 s"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended while the box should be open"

GAME_WINDOW="$box"
sleep 1
x_session_window_image "$build_dir/message-box.png" || fail "taking a screenshot"
# Text and button are drawn in black on the light dialog face.
dark="$(convert "$build_dir/message-box.png" -colorspace gray -threshold 40% -negate -format '%[fx:mean*w*h]' info:)"
echo "message-box: box $box, $(identify -format '%wx%h' "$build_dir/message-box.png"), $dark dark pixels;" \
    "screenshot in $build_dir/message-box.png"
awk -v d="$dark" 'BEGIN { exit !(d > 50) }' || fail "the box shows no text"

# Return presses the box's only button.
geometry="$(xdotool getwindowgeometry --shell "$box")"
eval "$geometry"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return
x_session_wait_exit "$game_pid" 15 || fail "the game did not end within 15 s of closing the box"
game_pid=""
echo "message-box: exit status $EXIT_STATUS"
grep -q "creating the Direct3D 9 device failed" "$work/game.log" || fail "no device failure on standard error"
echo "message-box: PASS"

# Helpers for the scripts that run a build of the game on their own virtual X
# server; source it. Every process started here is remembered and ended by
# x_session_stop, and only those.
#   x_session_start              starts Xvfb on a free display, exports DISPLAY
#   x_session_wait_window SECS   sets GAME_WINDOW to the id of the window titled "3DValdrune"
#   x_session_window_image OUT   saves the window's area of a screenshot of the whole screen
#   x_session_mean IMAGE         prints the mean grey level of the central half of IMAGE (0..1)
#   x_session_white IMAGE        prints the share of pure white pixels in the central half of IMAGE
#   x_session_wait_exit PID SECS waits for PID to end; sets EXIT_STATUS, returns 1 on timeout

# shellcheck source=../../tools/scripts/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/scripts/xvfb.sh"

x_session_start() {
    xvfb_start || { echo "x_session: Xvfb did not start" >&2; return 1; }
}

# xdotool's --sync search can end early on an X error while windows come and
# go, so search again until the time is up.
x_session_wait_window() {
    local deadline=$((SECONDS + $1))
    GAME_WINDOW=""
    while [ -z "$GAME_WINDOW" ] && [ "$SECONDS" -lt "$deadline" ]; do
        GAME_WINDOW="$(timeout 3 xdotool search --name '^3DValdrune$' 2>/dev/null | head -n 1)"
        [ -n "$GAME_WINDOW" ] || sleep 0.2
    done
    [ -n "$GAME_WINDOW" ]
}

x_session_window_image() {
    local out="$1" info x y w h
    info="$(xwininfo -id "$GAME_WINDOW")" || return 1
    x="$(echo "$info" | sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p')"
    y="$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p')"
    w="$(echo "$info" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')"
    h="$(echo "$info" | sed -n 's/.*Height: *\([0-9]*\).*/\1/p')"
    import -window root "$out.root.png" || return 1
    convert "$out.root.png" -crop "${w}x${h}+${x}+${y}" +repage "$out" || return 1
    rm -f "$out.root.png"
}

x_session_mean() {
    convert "$1" -gravity center -crop 50%x50%+0+0 +repage -colorspace gray -format '%[fx:mean]' info:
}

x_session_white() {
    convert "$1" -gravity center -crop 50%x50%+0+0 +repage -colorspace gray -threshold 99.9% -format '%[fx:mean]' info:
}

x_session_wait_exit() {
    local pid="$1" deadline=$((SECONDS + $2))
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            return 1
        fi
        sleep 0.2
    done
    wait "$pid"
    EXIT_STATUS=$?
    return 0
}

x_session_stop() {
    xvfb_stop
}

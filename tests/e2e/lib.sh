# shellcheck shell=bash
# End-to-end harness: runs the game binary on a private Xvfb display, finds its
# window, sends it keys and close requests, and ends only what it started.
#
# A test script sources this file, calls e2e_init with the binary, the
# repository root and the close-request tool, then uses the e2e_* helpers.
# Exit status: 0 pass, 1 fail, 77 skip (missing binary or tools).

E2E_SKIP=77
E2E_PIDS=()
E2E_TMP=""
E2E_GAME_PID=""
E2E_WINDOW=""

e2e_skip()
{
    echo "SKIP: $*"
    exit "$E2E_SKIP"
}

e2e_fail()
{
    echo "FAIL: $*"
    if [[ -n $E2E_TMP && -s $E2E_TMP/game.err ]]; then
        echo "--- game stderr:"
        cat "$E2E_TMP/game.err"
    fi
    exit 1
}

e2e_cleanup()
{
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    [[ -n $E2E_TMP ]] && rm -rf "$E2E_TMP"
}

# e2e_init BINARY ROOT CLOSE_TOOL
e2e_init()
{
    E2E_BINARY=$(realpath -e "$1" 2>/dev/null || echo "$1")
    E2E_ROOT=$(realpath -e "$2" 2>/dev/null || echo "$2")
    E2E_CLOSE_TOOL=${3:-}
    [[ -x $E2E_BINARY ]] || e2e_skip "game binary not built: $E2E_BINARY"
    local tool
    for tool in Xvfb xdotool xwininfo xprop import; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
    done
    E2E_TMP=$(mktemp -d)
    trap e2e_cleanup EXIT
    # Under the leak checker: the session-bus library keeps allocations that
    # nothing can free once SDL has used it.
    printf 'leak:libdbus-1.so\n' >"$E2E_TMP/lsan.supp"
    export LSAN_OPTIONS="suppressions=$E2E_TMP/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    # The game must reach the X server, whatever the caller's environment says.
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
}

# Starts Xvfb on a free display and exports DISPLAY.
e2e_start_xvfb()
{
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$E2E_TMP/display" 2>"$E2E_TMP/xvfb.log" &
    E2E_PIDS+=($!)
    local i
    for ((i = 0; i < 100; i++)); do
        if [[ -s $E2E_TMP/display ]] && grep -q . "$E2E_TMP/display"; then
            export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
            return 0
        fi
        sleep 0.1
    done
    e2e_skip "Xvfb did not start: $(tail -n3 "$E2E_TMP/xvfb.log")"
}

# Starts the game from the repository root (where ./data/ is) in the
# background; its output goes to $E2E_TMP/game.out and game.err.
e2e_start_game()
{
    (cd "$E2E_ROOT" && exec "$E2E_BINARY" "$@") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
    E2E_GAME_PID=$!
    E2E_PIDS+=("$E2E_GAME_PID")
}

e2e_game_running()
{
    kill -0 "$E2E_GAME_PID" 2>/dev/null
}

# Waits for the visible window titled 3DValdrune; sets E2E_WINDOW.
e2e_wait_window()
{
    E2E_WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^3DValdrune$' 2>/dev/null | head -n1)
    if [[ -z $E2E_WINDOW ]]; then
        if ! e2e_game_running; then
            e2e_wait_exit 1
            e2e_fail "the game ended before showing its window (status $E2E_STATUS)"
        fi
        e2e_fail "no window titled 3DValdrune within 10 s"
    fi
}

# e2e_wait_exit SECONDS: sets E2E_STATUS to the game's exit status, or to
# "timeout". Not to be called in a subshell: only this shell can collect it.
e2e_wait_exit()
{
    local limit=$1 i
    E2E_STATUS=timeout
    for ((i = 0; i < limit * 20; i++)); do
        if ! e2e_game_running; then
            wait "$E2E_GAME_PID"
            E2E_STATUS=$?
            return 0
        fi
        sleep 0.05
    done
}

# Keys go to the window with the keyboard focus, which the game takes itself
# when it shows its window (there is no window manager to give it).
e2e_key()
{
    xdotool key "$@"
}

e2e_close_window()
{
    [[ -x $E2E_CLOSE_TOOL ]] || e2e_skip "close-request tool not built: $E2E_CLOSE_TOOL"
    "$E2E_CLOSE_TOOL" "$E2E_WINDOW" || e2e_fail "could not send the close request"
}

# e2e_screenshot FILE: the whole screen.
e2e_screenshot()
{
    import -window root "$1" 2>>"$E2E_TMP/import.log"
}

# e2e_pixel X Y: "r,g,b" of the game window's pixel at X, Y.
e2e_pixel()
{
    import -window "$E2E_WINDOW" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n1
}

# Fails (or, for the stand-in built over a recording device, skips) when the
# game is no longer running after start-up.
e2e_expect_running()
{
    e2e_game_running && return 0
    e2e_wait_exit 1
    if [[ ${E2E_MODE:-game} == standin && $E2E_STATUS == 1 ]]; then
        e2e_skip "the stand-in could not start over the recording device: $(head -n1 "$E2E_TMP/game.err")"
    fi
    e2e_fail "the game ended during start-up with status $E2E_STATUS"
}

# Starts Xvfb and the game, and waits until its window is shown and running.
e2e_launch()
{
    e2e_start_xvfb
    e2e_start_game
    e2e_wait_window
    sleep 0.5
    e2e_expect_running
}

# --- Screenshots of the real game -------------------------------------------
# The window is 800 x 600 at the top-left corner and there is no window
# manager, so window pixels are back-buffer pixels. Regions below are given as
# X0 Y0 X1 Y1 with the end exclusive.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# e2e_require TOOL...: skips unless every TOOL is installed.
e2e_require()
{
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
    done
}

# e2e_start_game_in DIR: like e2e_start_game, from DIR as working directory.
e2e_start_game_in()
{
    local dir=$1
    shift
    (cd "$dir" && exec "$E2E_BINARY" "$@") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
    E2E_GAME_PID=$!
    E2E_PIDS+=("$E2E_GAME_PID")
}

# e2e_copy_data: a private copy of the repository's data/ under
# $E2E_TMP/run; sets E2E_RUN to that folder, to start the game from.
e2e_copy_data()
{
    E2E_RUN=$E2E_TMP/run
    rm -rf "$E2E_RUN"
    mkdir -p "$E2E_RUN"
    cp -r "$E2E_ROOT/data" "$E2E_RUN/data" || e2e_fail "could not copy data/"
}

# Gives the game window the keyboard focus: without a window manager nobody
# else does, and xdotool's keys go to the focused window.
e2e_focus()
{
    xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || e2e_fail "could not focus the window"
}

# Fails unless the window is 800 x 600 at (0, 0).
e2e_expect_geometry()
{
    local info
    info=$(xwininfo -id "$E2E_WINDOW") || e2e_fail "xwininfo failed"
    local x y w h
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    [[ $x == 0 && $y == 0 && $w == 800 && $h == 600 ]] ||
        e2e_fail "window at ($x, $y) size $w x $h, expected 800 x 600 at (0, 0)"
}

# e2e_capture FILE: the game window's image.
e2e_capture()
{
    import -window "$E2E_WINDOW" "$1" 2>>"$E2E_TMP/import.log" || e2e_fail "screenshot failed"
}

# e2e_count FILE X0 Y0 X1 Y1 CLASS: how many pixels of the region belong to
# CLASS (see colour_class.awk: hpgreen, hpred, grass, orange, yellow, player,
# black).
e2e_count()
{
    convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage -depth 8 rgb:- 2>/dev/null |
        od -An -v -tu1 -w3 | awk -v class="$6" -f "$E2E_LIB_DIR/colour_class.awk"
}

# e2e_changed FILE1 FILE2 X0 Y0 X1 Y1: how many pixels of the region differ
# between the two images by more than 8% in some channel.
e2e_changed()
{
    local geometry="$(($5 - $3))x$(($6 - $4))+$3+$4"
    compare -metric AE -fuzz 8% "$1[$geometry]" "$2[$geometry]" null: 2>&1 >/dev/null | sed 's/[^0-9].*//'
}

# e2e_keep FILE NAME: keeps a screenshot of a failed check beyond the test as
# NAME in $E2E_ARTIFACTS (default: the current directory) and says where.
e2e_keep()
{
    local dir=${E2E_ARTIFACTS:-$PWD}
    cp "$1" "$dir/$2" 2>/dev/null && echo "kept $dir/$2"
}

# e2e_poll SECONDS COMMAND...: runs COMMAND until it succeeds or the time is
# up; the status of the last run.
e2e_poll()
{
    local deadline=$((SECONDS + $1))
    shift
    while true; do
        "$@" && return 0
        ((SECONDS >= deadline)) && return 1
        sleep 0.2
    done
}

# e2e_bar_problem FILE X0 Y0: says what is wrong with the 140 x 15 hit-point
# bar region at (X0, Y0), or nothing: every pixel green or dark red, and green
# at the left end (nobody loses 120 hit points within seconds).
e2e_bar_problem()
{
    local file=$1 x0=$2 y0=$3 green red left
    green=$(e2e_count "$file" "$x0" "$y0" $((x0 + 140)) $((y0 + 15)) hpgreen)
    red=$(e2e_count "$file" "$x0" "$y0" $((x0 + 140)) $((y0 + 15)) hpred)
    left=$(e2e_count "$file" "$x0" "$y0" $((x0 + 20)) $((y0 + 15)) hpgreen)
    if ((green + red < 2100 * 95 / 100 || left < 280)); then
        echo "bar at ($x0, $y0): $green green and $red dark red of 2100 pixels, $left of 300 green at its left end"
    fi
}

# Presses Escape and expects the game to end with status 0.
e2e_escape_ends()
{
    e2e_focus
    e2e_key Escape
    e2e_wait_exit 3
    [[ $E2E_STATUS == 0 ]] || e2e_fail "after Escape: status $E2E_STATUS"
}

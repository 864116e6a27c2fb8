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
    E2E_BINARY=$1
    E2E_ROOT=$2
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

# shellcheck shell=bash
# The game's runs: starting it, its window, keys, close requests, its exit and the clean-up.
#
# Every process the test starts is ended at its end, the games first; the
# standard error of each run is read for sanitizer reports and kept when the
# test fails. With E2E_MODE=standin the program is the stand-in, which draws
# nothing: e2e_launch then waits for its window only. Sourced by ../lib.sh,
# which holds the state and the helpers every file here uses.

# e2e_print_report FILE: prints the first lines of the sanitizer report in
# FILE, once per test, and succeeds; fails when FILE holds none.
e2e_print_report()
{
    local report
    report=$(sanitizer_report "$1") || return 1
    if ((!E2E_REPORTED)); then
        E2E_REPORTED=1
        echo "--- a sanitizer report on the game's standard error (first lines):"
        echo "$report"
    fi
    return 0
}

# Adds the standard error of the game's last run to $E2E_TMP/stderr.all, the
# whole test's, and removes it.
e2e_file_stderr()
{
    [[ -e $E2E_TMP/game.err ]] || return 0
    E2E_RUNS=$((E2E_RUNS + 1))
    {
        echo "--- standard error of game run $E2E_RUNS"
        cat "$E2E_TMP/game.err"
    } >>"$E2E_TMP/stderr.all"
    rm -f "$E2E_TMP/game.err"
}

# e2e_end PID...: sends each SIGTERM and kills whatever has not ended five
# seconds later. A game that is stuck only turns SIGTERM into a quit event
# nobody reads: the test must end within its own time and say what it found.
e2e_end()
{
    local pid i
    for pid in "$@"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "$@"; do
        for ((i = 0; i < 50; i++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
}

# Ends what the test started: the games first, while their display and window
# manager still run, so that a game still running ends the orderly way (and
# its leak check, in the sanitizer build, judges that end rather than a lost
# display); then the rest. A game's sanitizer reports fail the test after
# whatever it found.
e2e_cleanup()
{
    local status=$?
    e2e_end "${E2E_GAME_PIDS[@]}"
    e2e_end "${E2E_PIDS[@]}"
    [[ -n $E2E_TMP ]] || exit "$status"
    e2e_file_stderr
    if ((!E2E_REPORTED)) && sanitizer_report "$E2E_TMP/stderr.all" >/dev/null; then
        echo "FAIL: the game wrote a sanitizer report"
        e2e_print_report "$E2E_TMP/stderr.all"
        status=1
    fi
    if ((status != 0 && status != E2E_SKIP)) && [[ -s $E2E_TMP/stderr.all ]]; then
        local kept
        kept=${E2E_ARTIFACTS:-$PWD}/$E2E_NAME.stderr
        cp "$E2E_TMP/stderr.all" "$kept" 2>/dev/null && echo "kept the game's standard error: $kept"
    fi
    rm -rf "$E2E_TMP"
    exit "$status"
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

# e2e_start_game [--in DIR] [ARG...]: starts the game with ARGs in the
# background, from DIR as working directory (default the repository root,
# where ./data/ is), behind $E2E_EMULATOR if set; its output goes to
# $E2E_TMP/game.out and game.err. A sanitizer report on the last run's
# standard error fails the test here.
e2e_start_game()
{
    local dir=$E2E_ROOT
    if [[ ${1:-} == --in ]]; then
        dir=$2
        shift 2
    fi
    if sanitizer_report "$E2E_TMP/game.err" >/dev/null; then
        e2e_fail "the game's last run wrote a sanitizer report"
    fi
    e2e_file_stderr
    # shellcheck disable=SC2086 # the emulator's words
    (cd "$dir" && exec ${E2E_EMULATOR:-} "$E2E_BINARY" "$@") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
    E2E_GAME_PID=$!
    E2E_GAME_PIDS+=("$E2E_GAME_PID")
}

e2e_game_running()
{
    kill -0 "$E2E_GAME_PID" 2>/dev/null
}

# Waits for the visible window titled 3DValdrune; sets E2E_WINDOW.
e2e_wait_window()
{
    # Generous: a window manager starting up on a busy machine can hold the
    # first map back for seconds. Passing runs find the window at once, and a
    # game that ended is not waited for.
    local deadline=$((SECONDS + 20))
    E2E_WINDOW=""
    while [[ -z $E2E_WINDOW ]] && ((SECONDS < deadline)) && e2e_game_running; do
        E2E_WINDOW=$(e2e_find_window '^3DValdrune$' 1)
    done
    if [[ -z $E2E_WINDOW ]]; then
        if ! e2e_game_running; then
            e2e_wait_exit 1
            e2e_fail "the game ended before showing its window (status $E2E_STATUS)"
        fi
        e2e_fail "no window titled 3DValdrune within 20 s"
    fi
}

# e2e_wait_exit SECONDS: sets E2E_STATUS to the game's exit status, or to
# "timeout". Not to be called in a subshell: only this shell can collect it.
# A game that ended with a sanitizer report fails the test, whatever its
# status.
e2e_wait_exit()
{
    local limit=$1 i
    E2E_STATUS=timeout
    for ((i = 0; i < limit * 20; i++)); do
        if ! e2e_game_running; then
            wait "$E2E_GAME_PID"
            E2E_STATUS=$?
            if sanitizer_report "$E2E_TMP/game.err" >/dev/null; then
                e2e_fail "the game ended with status $E2E_STATUS and a sanitizer report"
            fi
            return 0
        fi
        sleep 0.05
    done
}

# Keys go to the window with the keyboard focus, which the game takes itself
# when it shows its window (a window manager also gives it to a new window).
e2e_key()
{
    timeout 10 xdotool key "$@" || echo "xdotool key $* failed or took over 10 s"
}

# A close request: under a window manager its own (_NET_CLOSE_WINDOW, which
# it turns into WM_DELETE_WINDOW), without one WM_DELETE_WINDOW sent directly.
e2e_close_window()
{
    if [[ -n ${E2E_WM:-} ]]; then
        wmctrl -i -c "$E2E_WINDOW" || e2e_fail "wmctrl could not send the close request"
        return 0
    fi
    [[ -x $E2E_CLOSE_TOOL ]] || e2e_skip "close-request tool not built: $E2E_CLOSE_TOOL"
    "$E2E_CLOSE_TOOL" "$E2E_WINDOW" || e2e_fail "could not send the close request"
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

# Starts Xvfb (and the window manager asked for) and the game, and waits until
# its window is shown and running; the real game also until it draws the
# scene (the player's hit-point bar), for up to 20 s: on a loaded machine
# under the sanitizers its start-up has gone on for seconds after the window
# appeared, and input sent meanwhile went to a game that did not play yet.
e2e_launch()
{
    e2e_start_xvfb
    e2e_start_wm_if_asked
    e2e_start_game
    e2e_wait_window
    sleep 0.5
    e2e_expect_running
    [[ ${E2E_MODE:-game} == game ]] || return 0
    e2e_poll 20 e2e_drawing || e2e_fail "no frame with the player's hit-point bar within 20 s of the window"
}

# True once the game draws its scene: the player's hit-point bar is there.
# Fails the test when the game has ended. The image stays in E2E_FIRST_FRAME.
E2E_FIRST_FRAME=""
e2e_drawing()
{
    e2e_expect_running
    E2E_FIRST_FRAME=$E2E_TMP/launch.png
    e2e_capture "$E2E_FIRST_FRAME" && [[ -z $(e2e_bar_problem "$E2E_FIRST_FRAME" 0 550) ]]
}

# Presses Escape and expects the game to end with status 0.
# The sanitizer build checks for leaks at exit, which on a loaded machine
# has taken more than 3 s: up to 15 s.
e2e_escape_ends()
{
    e2e_focus
    e2e_key Escape
    e2e_wait_exit 15
    [[ $E2E_STATUS == 0 ]] || e2e_fail "after Escape: status $E2E_STATUS"
}

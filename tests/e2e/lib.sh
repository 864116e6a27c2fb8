# shellcheck shell=bash
# End-to-end harness: the file every test sources, with the test's set-up, skip, fail and poll.
#
# The harness runs the game binary on a private Xvfb display, finds its window,
# sends it keys and close requests, and ends only what it started. A test
# script sources this file, calls e2e_init with the binary, the repository root
# and the close-request tool, then uses the e2e_* helpers. This file loads the
# rest of them from lib/, one file a concern:
#   lib/display.sh      the X display, the window manager and the windows on them
#   lib/game_run.sh     the game's runs: start, window, keys, close, exit, clean-up
#   lib/screenshots.sh  screenshots, the pixels counted in them, and the checks
#                       of the scene, walking, turning and firing made on them
# With E2E_WM=openbox in the environment, e2e_launch runs a window manager on
# the display before the game starts; without it there is none.
# With E2E_EMULATOR set (words split at spaces), the game runs behind that
# emulator: a build for another processor.
# Exit status: 0 pass, 1 fail, 77 skip (missing binary or tools).
#
# Whatever a test checks, the harness reads the standard error of every game
# it ran for a sanitizer report (the sanitizer build): a report fails the test
# and its first lines are printed. The standard error of every run of a failed
# test is kept in $E2E_ARTIFACTS (default: the current directory), and the
# test says where.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../../tools/scripts/xvfb.sh
source "$E2E_LIB_DIR/../../tools/scripts/xvfb.sh"
# shellcheck source=SCRIPTDIR/../../tools/scripts/sanitizer.sh
source "$E2E_LIB_DIR/../../tools/scripts/sanitizer.sh"

# The test's state, which the files in lib/ share: the games and the other
# processes to end at its end, the test's folder, the last game and its window,
# how many runs were filed and whether a sanitizer report was printed.
E2E_SKIP=77
E2E_PIDS=()
E2E_GAME_PIDS=()
E2E_TMP=""
E2E_GAME_PID=""
E2E_WINDOW=""
E2E_RUNS=0
E2E_REPORTED=0

# The helpers, by concern (see above).
# shellcheck source=SCRIPTDIR/lib/display.sh
source "$E2E_LIB_DIR/lib/display.sh"
# shellcheck source=SCRIPTDIR/lib/game_run.sh
source "$E2E_LIB_DIR/lib/game_run.sh"
# shellcheck source=SCRIPTDIR/lib/screenshots.sh
source "$E2E_LIB_DIR/lib/screenshots.sh"

# e2e_skip REASON: ends the test as skipped.
e2e_skip()
{
    echo "SKIP: $*"
    exit "$E2E_SKIP"
}

# e2e_fail REASON: ends the test as failed, with the sanitizer report of the
# game's last run or else that run's standard error.
e2e_fail()
{
    echo "FAIL: $*"
    if [[ -n $E2E_TMP && -s $E2E_TMP/game.err ]]; then
        if ! e2e_print_report "$E2E_TMP/game.err"; then
            echo "--- game stderr:"
            cat "$E2E_TMP/game.err"
        fi
    fi
    exit 1
}

# e2e_require TOOL...: skips unless every TOOL is installed.
e2e_require()
{
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
    done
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
    # The script, the program and the window manager name the test.
    E2E_NAME=$(basename "$0" .sh)_$(basename "$E2E_BINARY")${E2E_WM:+_$E2E_WM}
    E2E_TMP=$(mktemp -d)
    trap e2e_cleanup EXIT
    # Under the leak checker: the session-bus library keeps allocations that
    # nothing can free once SDL has used it. The checker would list the
    # suppressions used at exit, on standard error, where the tests count lines.
    # The sanitizers read only the last suppressions= of their options, so a
    # file the caller names (tools/scripts/sanitizer.sh) is merged into the test's own,
    # which a test may add to and which comes last.
    printf 'leak:libdbus-1.so\n' >"$E2E_TMP/lsan.supp"
    if [[ ${LSAN_OPTIONS:-} =~ (^|:)suppressions=([^:]*) && -r ${BASH_REMATCH[2]} ]]; then
        cat "${BASH_REMATCH[2]}" >>"$E2E_TMP/lsan.supp"
    fi
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$E2E_TMP/lsan.supp:print_suppressions=0"
    # The game must reach the X server, whatever the caller's environment says.
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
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

# shellcheck shell=bash
# End-to-end harness: runs the game binary on a private Xvfb display, finds its
# window, sends it keys and close requests, and ends only what it started.
#
# A test script sources this file, calls e2e_init with the binary, the
# repository root and the close-request tool, then uses the e2e_* helpers.
# With E2E_WM=openbox in the environment, e2e_launch runs a window manager on
# the display before the game starts; without it there is none.
# Exit status: 0 pass, 1 fail, 77 skip (missing binary or tools).
#
# Whatever a test checks, the harness reads the standard error of every game
# it ran for a sanitizer report (the sanitizer build): a report fails the test
# and its first lines are printed. The standard error of every run of a failed
# test is kept in $E2E_ARTIFACTS (default: the current directory), and the
# test says where.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../tools/xvfb.sh
source "$E2E_LIB_DIR/../../tools/xvfb.sh"
# shellcheck source=../../tools/sanitizer.sh
source "$E2E_LIB_DIR/../../tools/sanitizer.sh"

E2E_SKIP=77
E2E_PIDS=()
E2E_GAME_PIDS=()
E2E_TMP=""
E2E_GAME_PID=""
E2E_WINDOW=""
E2E_RUNS=0
E2E_REPORTED=0

e2e_skip()
{
    echo "SKIP: $*"
    exit "$E2E_SKIP"
}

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
    # file the caller names (tools/sanitizer.sh) is merged into the test's own,
    # which a test may add to and which comes last.
    printf 'leak:libdbus-1.so\n' >"$E2E_TMP/lsan.supp"
    if [[ ${LSAN_OPTIONS:-} =~ (^|:)suppressions=([^:]*) && -r ${BASH_REMATCH[2]} ]]; then
        cat "${BASH_REMATCH[2]}" >>"$E2E_TMP/lsan.supp"
    fi
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$E2E_TMP/lsan.supp:print_suppressions=0"
    # The game must reach the X server, whatever the caller's environment says.
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
}

# Starts Xvfb on a free display and exports DISPLAY.
e2e_start_xvfb()
{
    xvfb_start --log "$E2E_TMP/xvfb.log" || e2e_skip "Xvfb did not start: $(tail -n3 "$E2E_TMP/xvfb.log")"
    E2E_PIDS+=("$XVFB_PID")
}

# Starts openbox on the display (its default configuration only, whatever the
# caller's own, and its log kept in the test's folder) and waits until it
# manages windows.
e2e_start_wm()
{
    e2e_require openbox wmctrl
    mkdir -p "$E2E_TMP/wm/config" "$E2E_TMP/wm/data" "$E2E_TMP/wm/cache"
    XDG_CONFIG_HOME=$E2E_TMP/wm/config XDG_DATA_HOME=$E2E_TMP/wm/data XDG_CACHE_HOME=$E2E_TMP/wm/cache \
        openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
    E2E_PIDS+=($!)
    local deadline=$((SECONDS + 10))
    # wmctrl names the manager once it has claimed the screen and announced
    # itself. Each call is bounded: a manager that stalls while it holds the
    # server would otherwise stall the test with it.
    local named=0
    while ((SECONDS < deadline)); do
        if timeout 3 wmctrl -m 2>/dev/null | grep -qi '^Name: *openbox'; then
            named=1
            break
        fi
        sleep 0.05
    done
    ((named)) || e2e_fail "openbox did not start managing windows within 10 s: $(tail -n3 "$E2E_TMP/wm.log")"
    e2e_wm_ready
}

# A manager announces itself before it is ready to frame windows, and its very
# first start on a machine can take many seconds more (caches being built).
# Map a probe window and wait until the manager has framed it, so that the
# game's window is not the one that waits. A probe not framed within 15 s is
# replaced by a new one, once, and the first one's fate is logged.
e2e_wm_ready()
{
    command -v xmessage >/dev/null 2>&1 || return 0
    local attempt
    for attempt in 1 2; do
        e2e_wm_probe 15 && return 0
        echo "window manager probe $attempt not framed: $E2E_PROBE_WHY"
    done
    e2e_fail "openbox did not frame a probe window within 30 s ($E2E_PROBE_WHY): $(tail -n3 "$E2E_TMP/wm.log")"
}

# e2e_wm_probe SECONDS: maps a probe window and succeeds once the manager has
# framed it; otherwise sets E2E_PROBE_WHY to what went wrong: the probe never
# ran, never showed a window, or showed one the manager did not frame.
e2e_wm_probe()
{
    xmessage -title e2e-wm-probe -geometry +900+700 -timeout 120 probe >/dev/null 2>"$E2E_TMP/probe.err" &
    local probe=$! deadline=$((SECONDS + $1)) ids="" id ready=0
    while ((SECONDS < deadline)); do
        # Every window of that name, each time: the first one a search finds
        # need not be the one the manager frames.
        ids=$(timeout 3 xdotool search --name '^e2e-wm-probe$' 2>/dev/null)
        for id in $ids; do
            if timeout 3 xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
                ready=1
                break 2
            fi
        done
        kill -0 "$probe" 2>/dev/null || break
        sleep 0.1
    done
    E2E_PROBE_WHY=""
    if ((!ready)); then
        if ! kill -0 "$probe" 2>/dev/null; then
            E2E_PROBE_WHY="xmessage ended: $(head -n2 "$E2E_TMP/probe.err")"
        elif [[ -z $ids ]]; then
            E2E_PROBE_WHY="no window of that name was found"
        else
            E2E_PROBE_WHY="windows $(echo $ids) found, map state: $(for id in $ids; do
                xwininfo -id "$id" 2>/dev/null | sed -n 's/.*Map State: *//p'
            done | tr '\n' ' ')"
        fi
    fi
    kill "$probe" 2>/dev/null
    wait "$probe" 2>/dev/null
    ((ready))
}

# Starts the window manager named by E2E_WM, if any.
e2e_start_wm_if_asked()
{
    case ${E2E_WM:-} in
        "") ;;
        openbox) e2e_start_wm ;;
        *) e2e_fail "unknown window manager E2E_WM=$E2E_WM" ;;
    esac
}

# e2e_start_game [--in DIR] [ARG...]: starts the game with ARGs in the
# background, from DIR as working directory (default the repository root,
# where ./data/ is); its output goes to $E2E_TMP/game.out and game.err. A
# sanitizer report on the last run's standard error fails the test here.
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
    (cd "$dir" && exec "$E2E_BINARY" "$@") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
    E2E_GAME_PID=$!
    E2E_GAME_PIDS+=("$E2E_GAME_PID")
}

e2e_game_running()
{
    kill -0 "$E2E_GAME_PID" 2>/dev/null
}

# e2e_find_window PATTERN SECONDS: the id of a visible window whose name
# matches PATTERN, waiting up to SECONDS; nothing when none appeared. A search
# ends with an X error when a window it walks past goes away meanwhile (a
# window manager makes and drops windows of its own), so it is repeated.
e2e_find_window()
{
    local deadline=$((SECONDS + $2)) id=""
    while true; do
        id=$(timeout 3 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        [[ -n $id ]] && break
        ((SECONDS >= deadline)) && break
        sleep 0.1
    done
    echo "$id"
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

# --- Screenshots of the real game -------------------------------------------
# The window is 800 x 600 at the top-left corner. Without a window manager its
# pixels are back-buffer pixels; under one the frame takes part of that and
# the back buffer is scaled into the smaller client area, so e2e_capture
# scales the client image back to 800 x 600. Regions below are given in
# back-buffer pixels as X0 Y0 X1 Y1 with the end exclusive.

# e2e_require TOOL...: skips unless every TOOL is installed.
e2e_require()
{
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
    done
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

# Gives the game window the keyboard focus: under a window manager by asking
# it to activate the window; without one nobody else does, and xdotool's keys
# go to the focused window.
e2e_focus()
{
    e2e_focus_window "$E2E_WINDOW"
}

# e2e_focus_window ID: gives window ID the keyboard focus.
e2e_focus_window()
{
    if [[ -n ${E2E_WM:-} ]]; then
        timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || e2e_fail "could not activate window $1"
    else
        timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || e2e_fail "could not focus window $1"
    fi
}

# e2e_outer ID: sets E2E_OUTER to "X Y WIDTH HEIGHT" of the top-level window
# holding window ID (the window manager's frame, or the window itself without
# one) and E2E_TOPLEVEL to its id.
e2e_outer()
{
    local id=$1 parent info
    for ((;;)); do
        parent=$(xwininfo -children -id "$id" 2>/dev/null | grep 'Parent window id:') || return 1
        [[ $parent == *"(the root window)"* ]] && break
        id=$(sed -n 's/.*Parent window id: *\(0x[0-9a-fA-F]*\).*/\1/p' <<<"$parent")
        [[ -n $id ]] || return 1
    done
    E2E_TOPLEVEL=$id
    info=$(xwininfo -id "$id" 2>/dev/null) || return 1
    E2E_OUTER="$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
    E2E_OUTER+=" $(sed -n 's/.*Width: *//p' <<<"$info") $(sed -n 's/.*Height: *//p' <<<"$info")"
}

# e2e_client_size: "WIDTH HEIGHT" of the game window's client area.
e2e_client_size()
{
    local info
    info=$(xwininfo -id "$E2E_WINDOW" 2>/dev/null) || return 1
    echo "$(sed -n 's/.*Width: *//p' <<<"$info") $(sed -n 's/.*Height: *//p' <<<"$info")"
}

# Sets E2E_OUTER and E2E_CLIENT; true when the outer rectangle is 800 x 600 at
# (0, 0): without a window manager the game window itself, under one its frame
# with a smaller client area inside.
e2e_geometry_right()
{
    e2e_outer "$E2E_WINDOW" || return 1
    E2E_CLIENT=$(e2e_client_size) || return 1
    [[ $E2E_OUTER == "0 0 800 600" ]] || return 1
    if [[ -z ${E2E_WM:-} ]]; then
        ((E2E_TOPLEVEL == E2E_WINDOW))
    else
        local w h
        read -r w h <<<"$E2E_CLIENT"
        ((w < 800 && h < 600))
    fi
}

# Fails unless the window's outer rectangle is 800 x 600 at (0, 0) (see
# e2e_geometry_right). A window manager reports its frame late and the game
# fits itself to it then, so this waits a few seconds.
e2e_expect_geometry()
{
    e2e_poll 6 e2e_geometry_right && return 0
    local expected="the window itself 800 x 600 at (0, 0)"
    [[ -n ${E2E_WM:-} ]] && expected="the frame 800 x 600 at (0, 0) around a smaller client area"
    e2e_fail "outer rectangle (x y width height) '$E2E_OUTER', client area '$E2E_CLIENT'; expected $expected"
}

# e2e_capture FILE: the game window's client area; under a window manager
# scaled back to the back buffer's 800 x 600 (nearest neighbour, so that no
# new colours are mixed in).
e2e_capture()
{
    # A window the manager is just restoring or refitting can refuse a
    # screenshot for a moment; three tries before that counts.
    local try
    for try in 1 2 3; do
        import -window "$E2E_WINDOW" "$1" 2>>"$E2E_TMP/import.log" && break
        ((try < 3)) || e2e_fail "screenshot failed: $(tail -n1 "$E2E_TMP/import.log")"
        sleep 0.5
    done
    [[ -n ${E2E_WM:-} ]] || return 0
    local size
    size=$(identify -format '%w %h' "$1" 2>/dev/null)
    if [[ $size != "800 600" ]]; then
        mogrify -sample '800x600!' "$1" 2>>"$E2E_TMP/import.log" || e2e_fail "scaling the screenshot failed"
    fi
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

# e2e_view_ok FILE [layout]: captures the game window into FILE (see
# e2e_capture) and checks it with e2e_view_shows.
e2e_view_ok()
{
    e2e_capture "$1"
    e2e_view_shows "$@"
}

# e2e_view_shows FILE: succeeds when the 800 x 600 image FILE shows what the
# first frames do: the player's hit-point bar at the bottom left and the
# enemy's at the top centre, nothing of bar green between them, grass over
# most of the lower half, the player figure at its centre and the orange enemy
# in view. Otherwise E2E_VIEW_PROBLEM says what is wrong. The terrain is
# random, so the checks count colour classes in regions with margins; callers
# poll, since an enemy projectile may cover something for a moment.
# e2e_view_shows FILE layout: only what holds at any time of a play, where the
# frame puts things: the bars, grass below the horizon and the figure at the
# centre. Later in a play the enemy may be out of view, and its red projectiles
# count as the figure's colours.
e2e_view_shows()
{
    local shot=$1 layout=${2:-} problem stray grass centre lower orange
    E2E_VIEW_PROBLEM=""
    problem=$(e2e_bar_problem "$shot" 0 550)
    [[ -z $problem ]] || { E2E_VIEW_PROBLEM="player's $problem"; return 1; }
    problem=$(e2e_bar_problem "$shot" 330 10)
    [[ -z $problem ]] || { E2E_VIEW_PROBLEM="enemy's $problem"; return 1; }
    # Outside the bars' rows and columns the regions show no bar colours.
    stray=$(e2e_count "$shot" 0 30 800 545 hpgreen)
    if ((stray > 100)); then
        E2E_VIEW_PROBLEM="$stray pixels of bar green between the bars"
        return 1
    fi
    grass=$(e2e_count "$shot" 0 300 800 600 grass)
    if ((grass < 800 * 300 / 2)); then
        E2E_VIEW_PROBLEM="only $grass of 240000 pixels of the lower half are grass"
        return 1
    fi
    centre=$(e2e_count "$shot" 330 360 470 540 player)
    if [[ $layout == layout ]]; then
        ((centre >= 800)) && return 0
        E2E_VIEW_PROBLEM="player figure: $centre shirt and jeans pixels at the centre of the lower half"
        return 1
    fi
    lower=$(e2e_count "$shot" 0 300 800 545 player)
    if ((centre < 800 || centre * 10 < lower * 6)); then
        E2E_VIEW_PROBLEM="player figure: $centre shirt and jeans pixels at the centre of the lower half, $lower in it"
        return 1
    fi
    orange=$(e2e_count "$shot" 0 0 800 600 orange)
    if ((orange < 2000)); then
        E2E_VIEW_PROBLEM="only $orange orange pixels: the enemy is not in view"
        return 1
    fi
    return 0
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

# The terrain beside the player figure, below the horizon and above the
# player's bar: two regions of 280 x 200 that walking changes.
E2E_WALK_AREA=$((280 * 200))

# Sets E2E_WALK_LEFT and E2E_WALK_RIGHT to how many pixels of the terrain
# beside the figure differ between $E2E_TMP/walk_before.png and a new
# $E2E_TMP/walk_after.png; true when both changed by more than a quarter.
e2e_walked()
{
    e2e_capture "$E2E_TMP/walk_after.png"
    E2E_WALK_LEFT=$(e2e_changed "$E2E_TMP/walk_before.png" "$E2E_TMP/walk_after.png" 0 330 280 530)
    E2E_WALK_RIGHT=$(e2e_changed "$E2E_TMP/walk_before.png" "$E2E_TMP/walk_after.png" 520 330 800 530)
    ((E2E_WALK_LEFT * 4 > E2E_WALK_AREA && E2E_WALK_RIGHT * 4 > E2E_WALK_AREA))
}

e2e_hold_w()
{
    xdotool keydown w
}

e2e_release_w()
{
    xdotool keyup w
}

# e2e_expect_walk NAME [HOLD RELEASE WHAT]: holds W (sent to the focused
# window) until the terrain beside the figure has changed, for up to 20
# seconds: the walk is a fixed step per frame, and on a loaded machine frames
# are slow and each look takes seconds. Fails, keeping the two images as
# NAME_before.png and NAME_after.png, when it does not. The last image stays
# in $E2E_TMP/walk_after.png. The commands HOLD and RELEASE, when given, hold
# and let go of WHAT walks instead of W.
e2e_expect_walk()
{
    local walked=0 hold=${2:-e2e_hold_w} release=${3:-e2e_release_w} what=${4:-W}
    e2e_capture "$E2E_TMP/walk_before.png"
    "$hold"
    e2e_poll 20 e2e_walked || walked=$?
    "$release"
    if ((walked != 0)); then
        e2e_keep "$E2E_TMP/walk_before.png" "$1_before.png"
        e2e_keep "$E2E_TMP/walk_after.png" "$1_after.png"
        e2e_fail "holding $what changed only $E2E_WALK_LEFT and $E2E_WALK_RIGHT of $E2E_WALK_AREA pixels beside the player"
    fi
    echo "terrain beside the player changed: $E2E_WALK_LEFT and $E2E_WALK_RIGHT of $E2E_WALK_AREA pixels"
}

# The player figure, and the terrain left and right of it, which only the
# camera's place decides.
E2E_FIGURE_AREA=$((140 * 180))
E2E_SIDE_AREA=$((230 * 180))

# True when, without input, the figure keeps its look for 0.3 s. The enemy
# and its projectiles passing in front of the figure spoil pairs of images,
# on a loaded machine for more than 6 s: poll it for up to 15 s. Sets
# E2E_FIGURE to the pixels that changed; the images are $E2E_TMP/before.png
# and $E2E_TMP/after.png.
e2e_figure_still()
{
    e2e_capture "$E2E_TMP/before.png"
    sleep 0.3
    e2e_capture "$E2E_TMP/after.png"
    E2E_FIGURE=$(e2e_changed "$E2E_TMP/before.png" "$E2E_TMP/after.png" 330 360 470 540)
    ((E2E_FIGURE < 100))
}

# e2e_turned COMMAND...: runs COMMAND between two images and is true when the
# figure's pixels changed while the terrain beside it stayed: the player
# turned and the camera did not. Sets E2E_FIGURE, E2E_LEFT and E2E_RIGHT to
# the pixels that changed; the images are $E2E_TMP/before.png and
# $E2E_TMP/after.png.
e2e_turned()
{
    local before=$E2E_TMP/before.png after=$E2E_TMP/after.png
    e2e_capture "$before"
    "$@"
    sleep 0.3
    e2e_capture "$after"
    E2E_FIGURE=$(e2e_changed "$before" "$after" 330 360 470 540)
    E2E_LEFT=$(e2e_changed "$before" "$after" 0 360 230 540)
    E2E_RIGHT=$(e2e_changed "$before" "$after" 570 360 800 540)
    ((E2E_FIGURE >= 400 && E2E_LEFT * 50 < E2E_SIDE_AREA && E2E_RIGHT * 50 < E2E_SIDE_AREA))
}

# e2e_expect_turn NAME WHAT COMMAND...: the figure is still without input,
# and COMMAND turns it (up to three attempts, for the projectiles passing
# by). Fails naming WHAT and keeping the images as NAME_before.png and
# NAME_after.png when it does not.
e2e_expect_turn()
{
    local name=$1 what=$2
    shift 2
    if ! e2e_poll 15 e2e_figure_still; then
        e2e_keep "$E2E_TMP/before.png" "${name}_still_before.png"
        e2e_keep "$E2E_TMP/after.png" "${name}_still_after.png"
        e2e_fail "without input $E2E_FIGURE pixels of the player figure changed"
    fi
    if ! e2e_turned "$@" && ! e2e_turned "$@" && ! e2e_turned "$@"; then
        e2e_keep "$E2E_TMP/before.png" "${name}_before.png"
        e2e_keep "$E2E_TMP/after.png" "${name}_after.png"
        e2e_fail "$what changed $E2E_FIGURE of $E2E_FIGURE_AREA figure pixels, and $E2E_LEFT and $E2E_RIGHT of $E2E_SIDE_AREA beside it"
    fi
    echo "figure changed by $E2E_FIGURE pixels; beside it $E2E_LEFT and $E2E_RIGHT"
}

# True when the strip between the figure and the horizon holds at least 10
# more yellow pixels (the player's bolts) than $E2E_YELLOW_BEFORE; sets
# E2E_YELLOW to how many it holds, in $E2E_TMP/shot.png.
e2e_fired()
{
    e2e_capture "$E2E_TMP/shot.png"
    E2E_YELLOW=$(e2e_count "$E2E_TMP/shot.png" 340 170 460 395 yellow)
    E2E_ENEMY_BAR=$(e2e_count "$E2E_TMP/shot.png" 330 10 470 25 hpgreen)
    ((E2E_YELLOW >= E2E_YELLOW_BEFORE + 10 || E2E_ENEMY_BAR <= E2E_ENEMY_BAR_BEFORE - 15))
}

# e2e_expect_fire NAME WHAT HOLD RELEASE: runs HOLD, which holds WHAT fires,
# until the player's bolts appear in front of the figure or hit the enemy, for
# up to 20 seconds (under the sanitizers on a loaded machine the game has
# drawn 10 frames a second), then RELEASE. Fails, keeping the last image as
# NAME_last.png, when they do neither.
# The world is random: the enemy may stand right in front of the player, where
# a bolt hits it at once and is hardly ever on screen. Only the player's bolts
# take the enemy's hit points, one column (15 pixels) of its bar a hit, so a
# shorter enemy bar shows the bolts as well as the bolts themselves do.
e2e_expect_fire()
{
    local name=$1 what=$2 hold=$3 release=$4 status=0
    e2e_capture "$E2E_TMP/shot.png"
    E2E_YELLOW_BEFORE=$(e2e_count "$E2E_TMP/shot.png" 340 170 460 395 yellow)
    E2E_ENEMY_BAR_BEFORE=$(e2e_count "$E2E_TMP/shot.png" 330 10 470 25 hpgreen)
    "$hold"
    e2e_poll 20 e2e_fired || status=$?
    "$release"
    if ((status != 0)); then
        e2e_keep "$E2E_TMP/shot.png" "${name}_last.png"
        e2e_fail "no bolt in front of the player and no hit: $E2E_YELLOW yellow pixels, $E2E_YELLOW_BEFORE" \
            "before $what; $E2E_ENEMY_BAR pixels of the enemy's bar green, $E2E_ENEMY_BAR_BEFORE before"
    fi
    echo "yellow pixels in front of the player: $E2E_YELLOW_BEFORE before $what, $E2E_YELLOW while held;" \
        "the enemy's bar: $E2E_ENEMY_BAR_BEFORE green pixels before, $E2E_ENEMY_BAR while held"
}

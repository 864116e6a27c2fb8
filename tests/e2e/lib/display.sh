# shellcheck shell=bash
# The test's X display and window manager, and finding, focusing and measuring windows on them.
#
# Xvfb always; openbox when E2E_WM=openbox asks for it. Sourced by ../lib.sh,
# which holds the state and the helpers every file here uses.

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

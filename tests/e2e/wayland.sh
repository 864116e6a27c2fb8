#!/usr/bin/env bash
# On Wayland the game shows a decorated window with its scene, and ends on Escape and SIGTERM.
# weston runs nested in the test's X display, whose keyboard and pointer its
# X11 backend gives it as a seat, and the game runs on it with
# SDL_VIDEODRIVER=wayland. Its window appears with a title bar (drawn by
# libdecor's plugin: weston draws none for its clients) over the scene, which
# shows what the first frames show; no X11 window of the game appears.
# Escape, typed into weston's window (weston passes it to the focused client),
# ends the game with status 0, and so does SIGTERM. The window's application
# id is 3dvaldrune.
# Usage: wayland.sh BINARY ROOT CLOSE_TOOL game
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require weston convert compare od awk
# libdecor's plugin draws the title with fontconfig's fonts, and fontconfig
# keeps what it loaded to the end of the process.
printf 'leak:libfontconfig.so\n' >>"$E2E_TMP/lsan.supp"
compgen -G "/usr/lib/*/libdecor/plugins-1/libdecor-cairo.so" >/dev/null ||
    e2e_skip "libdecor's cairo plugin (libdecor-0-plugin-1-cairo) is not installed: no title bars on weston"

e2e_start_xvfb

# weston with a runtime folder of its own (where its socket goes), the
# defaults only (no weston.ini), never idle.
runtime=$E2E_TMP/runtime
mkdir -m 700 "$runtime"
socket=e2e-wayland
XDG_RUNTIME_DIR=$runtime weston --no-config --backend=x11-backend.so --socket=$socket --width=1024 --height=768 \
    --idle-time=0 >"$E2E_TMP/weston.log" 2>&1 &
E2E_PIDS+=($!)
weston_window=""
weston_ready()
{
    [[ -S $runtime/$socket ]] || return 1
    # weston names its window only in _NET_WM_NAME, which xdotool does not
    # search; its class is unique enough.
    weston_window=$(timeout 3 xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null | head -n1)
    [[ -n $weston_window ]]
}
e2e_poll 20 weston_ready || e2e_fail "weston did not start within 20 s: $(tail -n3 "$E2E_TMP/weston.log")"
# The desktop shell's panel and background come a moment after the socket.
sleep 1

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket SDL_VIDEODRIVER=wayland

shot=$E2E_TMP/weston.png
view=$E2E_TMP/view.png
problem=""
# The game's client area in the screenshot, found by the player's hit-point
# bar: the lowest row with a run of 20 or more pixels of bar green is its
# bottom row (back-buffer row 564), and the run starts at the left edge.
content_x=""
content_y=""
locate_content()
{
    local found
    found=$(convert "$shot" -depth 8 rgb:- 2>/dev/null | od -An -v -tu1 -w3 | awk -v width=1024 '
        {
            x = (NR - 1) % width
            y = int((NR - 1) / width)
            if (x == 0) run = 0
            if ($2 > $1 + 60 && $2 > $3 + 60) {
                if (run++ == 0) start = x
                if (run >= 20) { row = y; left[y] = start }
            } else {
                run = 0
            }
        }
        END { if (row != "") print left[row], row - 564 }')
    [[ -n $found ]] || { problem="no hit-point bar of the player on weston's screen"; return 1; }
    read -r content_x content_y <<<"$found"
    if ((content_x + 800 > 1024 || content_y < 24 || content_y + 600 > 768)); then
        problem="the player's bar puts the client area at ($content_x, $content_y), not within the screen"
        return 1
    fi
}

# The 800 x 16 strip just above the client area is a title bar: mostly one
# dark colour, with the letters of the title in it, white, or mid grey while
# the window is not the active one (weston may not have activated it yet on a
# loaded machine); weston's background there would be a light grey pattern.
decorated()
{
    local strip=$E2E_TMP/title.png dark light
    convert "$shot" -crop "800x16+$content_x+$((content_y - 20))" +repage "$strip" 2>/dev/null || return 1
    dark=$(convert "$strip" -depth 8 rgb:- | od -An -v -tu1 -w3 | awk '$1 < 80 && $2 < 80 && $3 < 80 { n++ } END { print n + 0 }')
    light=$(convert "$strip" -depth 8 rgb:- | od -An -v -tu1 -w3 | awk '$1 > 120 && $2 > 120 && $3 > 120 { n++ } END { print n + 0 }')
    if ((dark < 800 * 16 * 7 / 10 || light < 20)); then
        problem="no title bar above the client area at ($content_x, $content_y): $dark dark and $light light of 12800 pixels"
        return 1
    fi
}

shown()
{
    import -window "$weston_window" "$shot" 2>>"$E2E_TMP/import.log" || { problem="screenshot failed"; return 1; }
    locate_content || return 1
    decorated || return 1
    convert "$shot" -crop "800x600+$content_x+$content_y" +repage "$view" 2>/dev/null || return 1
    e2e_view_shows "$view" || { problem=$E2E_VIEW_PROBLEM; return 1; }
}

# The first frame of the sanitizer build on a loaded machine has taken more
# than 20 s to show. The client's protocol log on standard error says where
# weston's keyboard is (wl_keyboard enter and leave) and which keys reached
# the game (wl_keyboard key).
WAYLAND_DEBUG=client e2e_start_game
e2e_poll 60 shown || {
    e2e_keep "$shot" wayland_failed.png
    e2e_game_running || e2e_fail "the game ended (status $(e2e_wait_exit 1; echo "$E2E_STATUS")): $problem"
    e2e_fail "$problem"
}
echo "client area at ($content_x, $content_y) under a title bar, the scene in it"
x11=$(timeout 3 xdotool search --name '^3DValdrune$' 2>/dev/null)
[[ -z $x11 ]] || e2e_fail "the game made an X11 window ($x11), not a Wayland one"

# Escape goes to weston's keyboard focus, which is on the game's surface once
# the game's log shows a wl_keyboard enter with no leave after it. Weston
# gives the keyboard to a new window when it maps it, and takes it away from
# all its clients whenever its own X window loses the X focus, giving it back
# when the X window gets the focus again. Escape is typed only while the game
# holds the keyboard, and the test then waits until the key has reached the
# game (its wl_keyboard key event) before it waits for the game to end.
keyboard_trail()
{
    grep -o 'wl_keyboard@[0-9]*\.\(enter\|leave\)' "$E2E_TMP/game.err" 2>/dev/null | sed 's/.*\.//'
}
game_has_keyboard()
{
    [[ $(keyboard_trail | tail -n1) == enter ]]
}
# Escape's key code (evdev's 1) pressed, as the game's log shows it.
escapes_received()
{
    grep -c 'wl_keyboard@[0-9]*\.key([0-9]*, [0-9]*, 1, 1)' "$E2E_TMP/game.err" 2>/dev/null
}
# Where the keyboard is: the game's enter and leave events in order, and the
# window holding the X focus.
keyboard_state()
{
    echo "wl_keyboard events of the game: $(keyboard_trail | tr '\n' ' ')(X focus: $(timeout 3 xdotool getwindowfocus 2>/dev/null || echo "PointerRoot or none"), weston's window: $weston_window)"
}
# Gives weston's window the X focus anew (by way of the root window, so that
# weston sees it arrive even where its window already had it) and clicks into
# the game's client area, where weston activates the window under the
# pointer.
regain_keyboard()
{
    local root
    root=$(xwininfo -root 2>/dev/null | sed -n 's/.*Window id: *\(0x[0-9a-fA-F]*\).*/\1/p')
    [[ -n $root ]] && timeout 5 xdotool windowfocus --sync "$root" 2>/dev/null
    timeout 5 xdotool windowfocus --sync "$weston_window" 2>/dev/null || e2e_fail "could not focus weston's window"
    timeout 5 xdotool mousemove --window "$weston_window" $((content_x + 400)) $((content_y + 300)) click 1 ||
        e2e_fail "could not click into the game's window"
}
# Waits up to 20 s for the keyboard: a loaded machine has taken seconds to
# activate a new window. Fails saying where the keyboard went.
wait_for_keyboard()
{
    e2e_poll 20 game_has_keyboard && return 0
    e2e_game_running || e2e_fail "the game ended (status $(e2e_wait_exit 1; echo "$E2E_STATUS")) before Escape"
    echo "the game's surface has no keyboard focus: $(keyboard_state); focusing weston's window and clicking into the game"
    regain_keyboard
    e2e_poll 20 game_has_keyboard || e2e_fail "the game's surface did not get the keyboard focus: $(keyboard_state)"
}
# After Escape: true once the key reached the game, the game ended, or the
# game lost the keyboard (the key then went nowhere).
escape_went()
{
    (($(escapes_received) > escapes_before)) || ! e2e_game_running ||
        (($(keyboard_trail | wc -l) > trail_before))
}
presses=0
while true; do
    wait_for_keyboard
    escapes_before=$(escapes_received)
    trail_before=$(keyboard_trail | wc -l)
    e2e_key Escape
    presses=$((presses + 1))
    e2e_poll 30 escape_went || e2e_fail "Escape $presses: in 30 s neither reached the game nor was the keyboard taken away: $(keyboard_state)"
    if (($(escapes_received) > escapes_before)) || ! e2e_game_running; then
        # The sanitizer build checks for leaks at exit, which on a loaded
        # machine has taken more than 3 s.
        e2e_wait_exit 15
        [[ $E2E_STATUS == 0 ]] || e2e_fail "after Escape: status $E2E_STATUS; $(keyboard_state)"
        break
    fi
    # Weston took the keyboard away between the look and the key: said, and
    # typed again once the game has the keyboard, twice at most.
    echo "Escape $presses went elsewhere: $(keyboard_state)"
    ((presses < 3)) || e2e_fail "after Escape ($presses presses): the game lost the keyboard each time"
done
echo "Escape: status 0 (after $presses press(es)); $(keyboard_state)"

# Again, with the client's protocol log on standard error (and few frames, to
# keep it short): the window's application id is 3dvaldrune, which names the
# game's desktop entry.
WAYLAND_DEBUG=client VALDRUNE_MAX_FPS=10 e2e_start_game
e2e_poll 60 shown || e2e_fail "second run: $problem"
kill -TERM "$E2E_GAME_PID"
e2e_wait_exit 5
[[ $E2E_STATUS == 0 ]] || e2e_fail "after SIGTERM: status $E2E_STATUS"
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("3dvaldrune")' "$E2E_TMP/game.err" ||
    e2e_fail "the window's application id is not 3dvaldrune: $(grep -o 'set_app_id([^)]*)' "$E2E_TMP/game.err" | head -n1)"
echo "PASS: on weston the game shows its decorated window and scene, and ends with 0 on Escape and SIGTERM"

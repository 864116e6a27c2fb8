#!/usr/bin/env bash
# On a Wayland compositor without a seat the game plays on X11, or ends with status 1 saying why.
# The compositor is weston's headless backend (no keyboard, no pointer), on
# which SDL's Wayland driver would crash while it starts. With
# SDL_VIDEODRIVER=wayland and an X display, the game says so on standard error
# and plays on X11 (Escape ends it with status 0); without an X display it
# ends with status 1 and a line that says why.
# Usage: wayland_seatless.sh BINARY ROOT CLOSE_TOOL game
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require weston

runtime=$E2E_TMP/runtime
mkdir -m 700 "$runtime"
socket=e2e-seatless
XDG_RUNTIME_DIR=$runtime weston --no-config --backend=headless-backend.so --socket=$socket --idle-time=0 \
    >"$E2E_TMP/weston.log" 2>&1 &
E2E_PIDS+=($!)
e2e_poll 20 test -S "$runtime/$socket" || e2e_fail "weston did not start within 20 s: $(tail -n3 "$E2E_TMP/weston.log")"
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket SDL_VIDEODRIVER=wayland

e2e_start_xvfb
e2e_start_game
e2e_wait_window
e2e_expect_running
grep -q '^video: the Wayland compositor offers no seat (no keyboard, no pointer); using x11$' "$E2E_TMP/game.err" ||
    e2e_fail "no line on standard error saying that X11 is used: $(head -n3 "$E2E_TMP/game.err")"
e2e_escape_ends
echo "with an X display: the game played on X11, status 0"

unset DISPLAY
e2e_start_game
e2e_wait_exit 20
[[ $E2E_STATUS == 1 ]] || e2e_fail "without an X display: status $E2E_STATUS, expected 1"
grep -q 'creating the main window failed: the Wayland compositor offers no seat' "$E2E_TMP/game.err" ||
    e2e_fail "without an X display, standard error does not say why: $(head -n3 "$E2E_TMP/game.err")"
echo "PASS: on a compositor without a seat the game plays on X11, or ends with status 1 and the reason"

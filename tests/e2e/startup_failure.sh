#!/usr/bin/env bash
# When the window cannot be made, the game ends with status 1 and one line naming the cause.
# The X11 video driver is asked for, with no display to open.
# Usage: startup_failure.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

(cd "$E2E_ROOT" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 10 "$E2E_BINARY") \
    >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err"
status=$?
[[ $status == 1 ]] || e2e_fail "status $status, expected 1"
lines=$(wc -l <"$E2E_TMP/game.err")
[[ $lines == 1 ]] || e2e_fail "expected one line on standard error, got $lines"
grep -q '^3DValdrune: ' "$E2E_TMP/game.err" || e2e_fail "unexpected message: $(cat "$E2E_TMP/game.err")"
echo "PASS: $(cat "$E2E_TMP/game.err")"

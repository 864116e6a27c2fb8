#!/usr/bin/env bash
# With no display to use, the game ends within 5 s with status 1 and one line saying so.
# Neither DISPLAY nor WAYLAND_DISPLAY is set and no video driver is asked for.
# SDL would fall back to a driver that shows nothing; the game must not.
# Usage: no_display.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

start=$SECONDS
(cd "$E2E_ROOT" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$E2E_BINARY") \
    >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err"
status=$?
((SECONDS - start <= 5)) || e2e_fail "took $((SECONDS - start)) s, expected at most 5"
[[ $status == 1 ]] || e2e_fail "status $status, expected 1"
lines=$(wc -l <"$E2E_TMP/game.err")
[[ $lines == 1 ]] || e2e_fail "expected one line on standard error, got $lines"
grep -q '^3DValdrune: .*no display: set DISPLAY or WAYLAND_DISPLAY$' "$E2E_TMP/game.err" ||
    e2e_fail "unexpected message: $(cat "$E2E_TMP/game.err")"
echo "PASS: $(cat "$E2E_TMP/game.err")"

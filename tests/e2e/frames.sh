#!/usr/bin/env bash
# Frames keep coming: the game stays alive and responsive over two
# screenshots; the real game's window is cleared to black.
# Usage: frames.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_MODE=${4:-game}
e2e_launch

e2e_screenshot "$E2E_TMP/first.png" || e2e_fail "first screenshot failed"
sleep 1
if ! e2e_game_running; then
    e2e_wait_exit 1
    e2e_fail "the game ended on its own (status $E2E_STATUS)"
fi
e2e_screenshot "$E2E_TMP/second.png" || e2e_fail "second screenshot failed"
if [[ $E2E_MODE == game ]]; then
    for point in "400 300" "100 100" "700 500"; do
        pixel=$(e2e_pixel $point)
        [[ $pixel == 0,0,0 ]] || e2e_fail "pixel at $point is '$pixel', expected black"
    done
fi
xprop -id "$E2E_WINDOW" WM_NAME >/dev/null || e2e_fail "the window went away"
e2e_key Escape
e2e_wait_exit 2
[[ $E2E_STATUS == 0 ]] || e2e_fail "after Escape: status $E2E_STATUS"
echo "PASS: running and responsive"

#!/usr/bin/env bash
# The real game plays a checked-in demo by itself, in sync to its last frame, and ends with status 0.
# The demo's frame count is its expected trace's; the game draws them as fast
# as it can (VALDRUNE_MAX_FPS=0), on its own display, with no input sent.
# Usage: demo_play.sh BINARY ROOT DEMO
# With E2E_EMULATOR set the game runs behind it (lib.sh): at a few frames a
# second, so the wait for its end allows a second a frame.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" ""
demo=$(realpath -e "$3") || e2e_fail "no demo $3"
trace=${demo%.demo}.trace.gz
frames=$(gzip -dc "$trace" | wc -l) || e2e_fail "no expected trace $trace"
((frames > 0)) || e2e_fail "$trace holds no frames"

e2e_start_xvfb
start=$SECONDS
VALDRUNE_DEMO_PLAY=$demo VALDRUNE_MAX_FPS=0 e2e_start_game
e2e_wait_exit $((60 + frames))
[[ $E2E_STATUS == 0 ]] || e2e_fail "the demo's playback ended with status $E2E_STATUS"
mapfile -t lines <"$E2E_TMP/game.err"
[[ ${lines[*]} == "demo: $demo: $frames frames, in sync" ]] ||
    e2e_fail "playback printed '${lines[*]}', not one 'in sync' line for $frames frames"
echo "PASS: $(basename "$demo"): $frames frames in sync in $((SECONDS - start)) s${E2E_EMULATOR:+ under $E2E_EMULATOR}"

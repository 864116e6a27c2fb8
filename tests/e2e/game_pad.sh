#!/usr/bin/env bash
# A game controller plays the game: it fires, turns and walks, and Back ends it with status 0.
# Its right trigger fires, its right stick turns the player, its left stick
# walks. The controller is the platform's virtual test controller inside the
# game process, driven through a FIFO (VALDRUNE_TEST_PAD); the keyboard and
# the mouse are left alone. The frame rate is held to 60, the frame limit the
# turning speed is meant for. The play is recorded as a demo and played back
# in sync.
# Usage: game_pad.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk mkfifo

fifo=$E2E_TMP/pad
mkfifo "$fifo" || e2e_fail "no FIFO at $fifo"
demo=$E2E_TMP/pad.demo
VALDRUNE_TEST_PAD=$fifo VALDRUNE_MAX_FPS=60 VALDRUNE_DEMO_RECORD=$demo e2e_launch
e2e_focus
# Opened for reading and writing, so that the open never waits; what is
# written waits in the FIFO until the game, which opened it at start, reads it.
exec 3<>"$fifo"

# pad LINE...: sets the controller's axes and buttons.
pad()
{
    printf '%s\n' "$@" >&3
}
trigger_pressed()
{
    pad "righttrigger 32767"
}
trigger_released()
{
    pad "righttrigger 0"
}
e2e_expect_fire game_pad_fire "the right trigger" trigger_pressed trigger_released

# The right stick turns the figure, and not the camera (after firing, which
# looks for the bolts straight ahead).
stick_right()
{
    pad "rightx 32767"
    sleep 0.4
    pad "rightx 0"
}
e2e_expect_turn game_pad_turn "the right stick" stick_right

# Walked last: the walk may lead the player into the enemy.
stick_forward()
{
    pad "lefty -32768"
}
stick_rest()
{
    pad "lefty 0"
}
e2e_expect_walk game_pad_walk stick_forward stick_rest "the left stick forward"

e2e_game_running || e2e_fail "the game ended before Back was pressed"
pad "back 1"
e2e_wait_exit 3
[[ $E2E_STATUS == 0 ]] || e2e_fail "after Back: status $E2E_STATUS"
if grep -q 'VALDRUNE_TEST_PAD' "$E2E_TMP/game.err"; then
    e2e_fail "the test controller complained: $(grep 'VALDRUNE_TEST_PAD' "$E2E_TMP/game.err" | head -3)"
fi
recorded=$(sed -n "s|^demo: $demo: \([0-9]*\) frames recorded\$|\1|p" "$E2E_TMP/game.err")
[[ -n $recorded ]] || e2e_fail "no 'frames recorded' line for $demo"
echo "Back ended the game with status 0; $recorded frames recorded"

# The demo holds what the controller did: it plays back in sync, and the
# controller, pushed all the while, is not read during playback.
printf '%s\n' "lefty 32767" "leftx -32768" "rightx -32768" "righttrigger 32767" >"$E2E_TMP/pushed"
VALDRUNE_TEST_PAD=$E2E_TMP/pushed VALDRUNE_DEMO_PLAY=$demo VALDRUNE_MAX_FPS=0 e2e_start_game
e2e_wait_exit 120
[[ $E2E_STATUS == 0 ]] || e2e_fail "playback ended with status $E2E_STATUS: $(head -3 "$E2E_TMP/game.err")"
played=$(cat "$E2E_TMP/game.err")
[[ $played == "demo: $demo: $recorded frames, in sync" ]] ||
    e2e_fail "playback printed '$played', not one 'in sync' line for $recorded frames"
echo "PASS: the controller fires, turns, walks and Back ends the game with status 0; its demo plays back in sync"

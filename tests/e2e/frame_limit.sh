#!/usr/bin/env bash
# The frame-rate limit holds the game at 60 fps, and its statistics line has the documented form.
# Held to 60 frames per second for about five seconds, the game prints at
# Escape one line in the documented form whose mean lies within 57-63 (only
# what a loaded machine keeps steady; the benchmark measures precisely). When
# the mean falls short and a frame took longer than two periods (the machine
# stalled the game), the game is measured again, up to three runs, and the
# test skips only if it stalled in each; otherwise the game runs uncapped as long,
# and the test skips if the machine cannot render clearly faster than 60
# either. An invalid limit draws one warning naming the variable and the game
# still runs.
# Usage: frame_limit.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" ""
e2e_require convert od awk
# The shader paths add what they built.
readonly line_form='^frames: [0-9]+ in [0-9]+\.[0-9]{2} s, mean [0-9]+\.[0-9] fps, 1% low [0-9]+\.[0-9] fps, worst [0-9]+\.[0-9] ms(, shaders built [0-9]+, the last in frame [0-9]+)?$'

# measure ATTEMPT: one run held to 60 fps for five seconds from its first
# frame, ended with Escape (the first run starts the display too); sets line,
# seconds, mean and worst from its statistics line.
measure()
{
    if (($1 == 1)); then
        VALDRUNE_MAX_FPS=60 VALDRUNE_FRAME_STATS=1 VALDRUNE_VSYNC='' e2e_launch
    else
        VALDRUNE_MAX_FPS=60 VALDRUNE_FRAME_STATS=1 VALDRUNE_VSYNC='' e2e_start_game
        e2e_wait_window
    fi
    e2e_poll 10 drawn || e2e_fail "no frame with the player's hit-point bar within 10 s of the window"
    sleep 5
    e2e_game_running || e2e_fail "the game ended on its own"
    e2e_escape_ends
    mapfile -t lines < <(grep '^frames: ' "$E2E_TMP/game.err")
    [[ ${#lines[@]} == 1 ]] || e2e_fail "expected one statistics line, got ${#lines[@]}"
    line=${lines[0]}
    [[ $line =~ $line_form ]] || e2e_fail "statistics line not in the documented form: '$line'"
    seconds=$(sed -n 's/^frames: [0-9]* in \([0-9.]*\) s.*/\1/p' <<<"$line")
    mean=$(sed -n 's/.*, mean \([0-9.]*\) fps.*/\1/p' <<<"$line")
    worst=$(sed -n 's/.*, worst \([0-9.]*\) ms\(,.*\)\{0,1\}$/\1/p' <<<"$line")
    awk -v s="$seconds" 'BEGIN { exit !(s >= 5) }' || e2e_fail "the line covers $seconds s, not the whole run: '$line'"
    awk -v m="$mean" 'BEGIN { exit !(m <= 63) }' || e2e_fail "mean $mean fps with the limit at 60: '$line'"
}
# The statistics start with the first frame, which comes once the world is
# loaded: on a loaded machine or in the sanitizer build well after the window
# shows. The five seconds count from the first frame seen.
drawn()
{
    e2e_capture "$E2E_TMP/first.png"
    [[ -z $(e2e_bar_problem "$E2E_TMP/first.png" 0 550) ]]
}
# A frame later than two periods is not made up by the pacer, so a machine
# that stalled the game lowers the mean whatever the limit does (seen on a
# loaded machine: 55.0 fps, worst frame 130.3 ms, and 110 fps uncapped a
# moment later). Such a run judges nothing, and the game is measured again,
# up to three runs, for five seconds in which the machine let it be.
for ((attempt = 1; ; attempt++)); do
    measure "$attempt"
    awk -v m="$mean" 'BEGIN { exit !(m >= 57) }' && break
    awk -v w="$worst" 'BEGIN { exit !(w > 2000 / 60) }' || break
    echo "limit 60, run $attempt: the game stalled for $worst ms: '$line'"
    ((attempt < 3)) ||
        e2e_skip "the game stalled for more than two frame periods in each of 3 runs (last $worst ms): a limit of 60 cannot be judged"
done
echo "limit 60: $line"
if ! awk -v m="$mean" 'BEGIN { exit !(m >= 57) }'; then
    # The limit can only be met by a machine that renders faster: the same
    # span uncapped tells whether this one, now, does.
    VALDRUNE_MAX_FPS=0 VALDRUNE_FRAME_STATS=1 VALDRUNE_VSYNC='' e2e_start_game
    e2e_wait_window
    sleep 5.5
    e2e_escape_ends
    free_line=$(grep -m1 '^frames: ' "$E2E_TMP/game.err")
    free_mean=$(sed -n 's/.*, mean \([0-9.]*\) fps.*/\1/p' <<<"$free_line")
    echo "uncapped: $free_line"
    awk -v m="$free_mean" 'BEGIN { exit !(m < 100) }' &&
        e2e_skip "the machine renders only $free_mean fps uncapped: a limit of 60 cannot be judged"
    e2e_fail "mean $mean fps with the limit at 60, $free_mean fps uncapped: '$line'"
fi

VALDRUNE_MAX_FPS=sixty VALDRUNE_FRAME_STATS='' VALDRUNE_VSYNC='' e2e_start_game
e2e_wait_window
sleep 0.5
e2e_expect_running
e2e_escape_ends
warnings=$(grep -c 'VALDRUNE_MAX_FPS' "$E2E_TMP/game.err")
[[ $warnings == 1 ]] || e2e_fail "expected one warning naming VALDRUNE_MAX_FPS, got $warnings"
grep -q '^frames: ' "$E2E_TMP/game.err" && e2e_fail "a statistics line without VALDRUNE_FRAME_STATS=1"
echo "PASS: statistics line in form, mean $mean fps at a limit of 60; an invalid limit warns once"

#!/usr/bin/env bash
# The platform's settings in the Windows build under Wine, as a player meets
# them: the settings file beside the executable, the environment over it, and
# the log file 3DValdrune.log beside it that keeps what the layer prints.
# Each case writes 3DValdrune.ini, starts the packaged game with the
# variables it names (and none else of the platform's), lets it present for
# a while, ends it with Escape and reads the log. Two sets of cases:
#   file   - a bad value, and a line that is no setting: exactly one warning
#            naming the file's line, the other settings as written, the
#            default kept;
#          - the environment over the file, even over a value the file has
#            wrong (a mean above twice the file's limit of 1 fps, at most
#            22 fps);
#          - the log beside the executable cannot be made: it goes to the
#            local application-data folder.
#   limit  - max_fps=20 in the file: one statistics line, mean 18-22 fps, and
#            nothing else in the log. A run uncapped comes first, to fill
#            the caches of a first start (the first run of a fresh package
#            stalled for up to a second at a time). The pacer makes up a
#            frame that is late by less than a period and restarts its series
#            after a later one, by design; so when the mean falls short and
#            the longest interval exceeds two periods (100 ms: at least one
#            restart), the machine stalled the game: the run is made again,
#            and the test skips when the game stalled in 3 runs; it also
#            skips when the run uncapped had a mean below 25 fps (the
#            machine cannot keep up with the limit). A mean above 22 always
#            fails. These runs look for no first frame
#            (the statistics start with it anyway), so that no screenshot
#            falls into the span measured.
#   settings_test.sh SOURCE_DIR WINDOWS_BUILD_DIR file|limit
# $VALDRUNE_WINDOWS_BUILD_DIR, when set, replaces WINDOWS_BUILD_DIR.
# Exits 77 (skipped) when Wine, the cross compiler or the X tools are missing.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/wine_env.sh"
. "$here/x_session.sh"

fail() {
    echo "settings: FAIL: $*"
    exit 1
}

cases="${3:-}"
case "$cases" in
    file | limit) ;;
    *) echo "usage: $0 SOURCE_DIR WINDOWS_BUILD_DIR file|limit" >&2; exit 2 ;;
esac
wine_game_test_setup settings "$1" "$2"
game="$work/3DValdrune"
grep -q '^max_fps=60' "$game/3DValdrune.ini" || fail "the package's 3DValdrune.ini does not hold max_fps=60"
x_session_start || fail "starting Xvfb"

readonly line_form='^frames: [0-9]+ in [0-9]+\.[0-9]{2} s, mean [0-9]+\.[0-9] fps, 1% low [0-9]+\.[0-9] fps, worst [0-9]+\.[0-9] ms$'

# run_game NAME SECONDS LOG [VARIABLE=VALUE...]: the game with the settings
# file as it is in $game, presenting for SECONDS after its first frame (after
# its window when watch_frames is 0); its log, without CRs, in $work/NAME.log
# (LOG: where the game writes it).
watch_frames=1
run_game() {
    local name="$1" seconds="$2" log="$3" attempt presented=0
    shift 3
    rm -f "$log"
    (cd "$game" && exec env -u VALDRUNE_MAX_FPS -u VALDRUNE_VSYNC -u VALDRUNE_FRAME_STATS "$@" \
        "$WINE_LOADER" 3DValdrune.exe) >"$work/$name.out" 2>&1 &
    game_pid=$!
    x_session_wait_window 60 || { cat "$work/$name.out"; fail "$name: no window within 60 s"; }
    for ((attempt = 0; attempt < 30 && watch_frames; attempt++)); do
        x_session_window_image "$work/$name.png" || fail "$name: taking a screenshot"
        if awk -v w="$(x_session_white "$work/$name.png")" 'BEGIN { exit !(w < 0.5) }'; then
            presented=1
            break
        fi
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 1
    done
    [ "$presented" = 1 ] || [ "$watch_frames" = 0 ] ||
        { cat "$work/$name.out"; fail "$name: no presented frame within 30 s"; }
    sleep "$seconds"
    kill -0 "$game_pid" 2>/dev/null || { cat "$work/$name.out"; fail "$name: the game ended on its own"; }
    # No window manager: the keyboard focus follows the pointer.
    xdotool mousemove --sync 400 300
    xdotool key Escape
    x_session_wait_exit "$game_pid" 15 || fail "$name: the game did not end within 15 s of Escape"
    game_pid=""
    [ "$EXIT_STATUS" -eq 0 ] || { cat "$work/$name.out"; fail "$name: exit status $EXIT_STATUS"; }
    [ -f "$log" ] || fail "$name: no log at $log"
    tr -d '\r' <"$log" >"$work/$name.log"
    echo "settings: $name: log:"
    sed 's/^/    /' "$work/$name.log"
}

# The settings file, with the line endings Notepad writes.
write_settings() {
    printf '%s\r\n' "$@" >"$game/3DValdrune.ini"
}

lines() {
    grep -c '' "$work/$1.log"
}

# mean_of NAME: the mean rate of the only statistics line of the log.
mean_of() {
    local stats
    stats="$(grep '^frames: ' "$work/$1.log")"
    [ "$(grep -c '^frames: ' "$work/$1.log")" = 1 ] || fail "$1: expected one statistics line"
    [[ $stats =~ $line_form ]] || fail "$1: statistics line not in the documented form: '$stats'"
    sed -n 's/.*, mean \([0-9.]*\) fps.*/\1/p' <<<"$stats"
}

# check_limit NAME FREE: succeeds when the mean of NAME's statistics line is
# within 18-22. When it is short: skips when FREE, the mean uncapped, is below
# 25; returns 2 when the longest interval exceeds 100 ms (the machine stalled
# the game, and the run judges nothing); fails otherwise.
check_limit() {
    local name="$1" free="$2" mean worst
    mean="$(mean_of "$name")"
    worst="$(sed -n 's/.*, worst \([0-9.]*\) ms$/\1/p' "$work/$name.log")"
    awk -v m="$mean" 'BEGIN { exit !(m >= 18 && m <= 22) }' && return 0
    awk -v m="$mean" 'BEGIN { exit !(m < 18) }' || fail "$name: mean $mean fps at a limit of 20"
    if awk -v f="$free" 'BEGIN { exit !(f < 25) }'; then
        echo "settings: SKIP: mean $mean fps at a limit of 20, but only $free fps uncapped:" \
            "the machine is too slow or too loaded to judge the limit"
        exit 77
    fi
    if awk -v w="$worst" 'BEGIN { exit !(w > 100) }'; then
        echo "settings: $name: mean $mean fps at a limit of 20, but the game stalled for up to $worst ms"
        return 2
    fi
    fail "$name: mean $mean fps at a limit of 20, no interval longer than $worst ms"
}

log="$game/3DValdrune.log"

if [ "$cases" = limit ]; then
    watch_frames=0
    write_settings "max_fps=0" "frame_stats=1"
    run_game uncapped 5 "$log"
    free="$(mean_of uncapped)"
    write_settings "; frames at most" "max_fps=20" "frame_stats=1"
    # A run the machine stalled is measured again, up to three runs.
    for ((attempt = 1; ; attempt++)); do
        run_game limit 10 "$log"
        [ "$(lines limit)" = 1 ] || fail "limit: the log holds more than the statistics line"
        seconds="$(sed -n 's/^frames: [0-9]* in \([0-9.]*\) s.*/\1/p' "$work/limit.log")"
        awk -v s="$seconds" 'BEGIN { exit !(s >= 5) }' || fail "limit: the statistics cover only $seconds s"
        verdict=0
        check_limit limit "$free" || verdict=$?
        [ "$verdict" -eq 0 ] && break
        if [ "$attempt" -ge 3 ]; then
            echo "settings: SKIP: the game stalled for more than 100 ms in each of 3 runs at a limit of 20:" \
                "the machine is too loaded to judge the limit"
            exit 77
        fi
    done
    echo "settings: PASS: mean $(mean_of limit) fps at max_fps=20 from the file"
    exit 0
fi

write_settings "max_fps=20" "frame_stats=yes"
run_game bad_value 1 "$log"
[ "$(lines bad_value)" = 1 ] || fail "bad_value: expected exactly one line, a warning"
grep -q '3DValdrune\.ini line 2: frame_stats="yes"' "$work/bad_value.log" ||
    fail "bad_value: the warning does not name the file's line and setting"

write_settings "frame_stats=1" "max_fps 20"
run_game no_setting 1 "$log"
[ "$(lines no_setting)" = 2 ] || fail "no_setting: expected a warning and the statistics line"
grep -q '3DValdrune\.ini line 2: "max_fps 20" is not name=value' "$work/no_setting.log" ||
    fail "no_setting: the warning does not name the file's line"
mean_of no_setting >/dev/null

write_settings "max_fps=1" "frame_stats=yes"
run_game environment 3 "$log" VALDRUNE_MAX_FPS=20 VALDRUNE_FRAME_STATS=1
[ "$(lines environment)" = 1 ] || fail "environment: the log holds more than the statistics line"
mean="$(mean_of environment)"
awk -v m="$mean" 'BEGIN { exit !(m > 2 && m <= 22) }' ||
    fail "environment: mean $mean fps with VALDRUNE_MAX_FPS=20 over max_fps=1"

# A folder where the log would be: the file cannot be made beside the game.
write_settings "frame_stats=1"
local_log="$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -ipath '*/AppData/Local' | head -n 1)/3DValdrune/3DValdrune.log"
rm -f "$local_log" "$log"
mkdir "$log"
run_game local_log 1 "$local_log"
rmdir "$log"
mean_of local_log >/dev/null
echo "settings: PASS"

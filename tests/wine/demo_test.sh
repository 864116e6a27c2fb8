#!/usr/bin/env bash
# Demos across the builds: the Windows build under Wine plays the demos the
# Linux build recorded, and the Linux build plays one the Windows build
# recorded, both in sync (the same file format, the same frame digests).
#   play    - each checked-in demo (tests/fixtures/demos) plays in the
#             packaged game, set in 3DValdrune.ini (demo_play=): status 0 and
#             one line in 3DValdrune.log, "demo: FILE: N frames, in sync",
#             with N the frames of its summary. With the player's and the
#             enemy's meshes swapped the last demo goes out of sync at the
#             first frame: status 1; with one byte inverted it is refused:
#             status 1, one line naming the file.
#   record  - the packaged game records a short play, set in the
#             environment (VALDRUNE_DEMO_RECORD): a few keys and mouse moves,
#             then Escape; "demo: FILE: N frames recorded" in the log, and
#             frames of walking and of firing in the demo (the keys reached
#             the game; the Linux replay tool, REPLAY, sums the demo up). The
#             Linux build (LINUX_GAME) plays the file: status 0 and
#             "demo: FILE: N frames, in sync" on its standard error.
#   demo_test.sh SOURCE_DIR WINDOWS_BUILD_DIR play|record [LINUX_GAME REPLAY]
# $VALDRUNE_WINDOWS_BUILD_DIR, when set, replaces WINDOWS_BUILD_DIR.
# Exits 77 (skipped) when Wine, the cross compiler or the X tools are missing.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/wine_env.sh"
. "$here/x_session.sh"

fail() {
    echo "demo: FAIL: $*"
    exit 1
}

cases="${3:-}"
linux_game="${4:-}"
replay="${5:-}"
case "$cases" in
    play) ;;
    record)
        if [ ! -x "$linux_game" ] || [ ! -x "$replay" ]; then
            echo "demo: the Linux game '$linux_game' or replay tool '$replay' is missing" >&2
            exit 2
        fi
        ;;
    *) echo "usage: $0 SOURCE_DIR WINDOWS_BUILD_DIR play|record [LINUX_GAME REPLAY]" >&2; exit 2 ;;
esac
wine_game_test_setup demo "$1" "$2"
game="$work/3DValdrune"
log="$game/3DValdrune.log"
x_session_start || fail "starting Xvfb"

# The settings file, with the line endings Notepad writes.
write_settings() {
    printf '%s\r\n' "$@" >"$game/3DValdrune.ini"
}

# start_game NAME [VARIABLE=VALUE...]: the packaged game in the background,
# with none of the platform's variables but those given; its output in
# $work/NAME.out.
start_game() {
    local name="$1"
    shift
    rm -f "$log"
    (cd "$game" && exec env -u VALDRUNE_MAX_FPS -u VALDRUNE_VSYNC -u VALDRUNE_FRAME_STATS -u VALDRUNE_DEMO_PLAY \
        -u VALDRUNE_DEMO_RECORD "$@" "$WINE_LOADER" 3DValdrune.exe) >"$work/$name.out" 2>&1 &
    game_pid=$!
}

# finish_game NAME SECONDS: waits up to SECONDS for the game to end; sets
# EXIT_STATUS and copies its log, without CRs, to $work/NAME.log.
finish_game() {
    local name="$1"
    x_session_wait_exit "$game_pid" "$2" || { cat "$work/$name.out"; fail "$name: still running after $2 s"; }
    game_pid=""
    [ -f "$log" ] || { cat "$work/$name.out"; fail "$name: no log at $log (exit status $EXIT_STATUS)"; }
    tr -d '\r' <"$log" >"$work/$name.log"
    echo "demo: $name: exit status $EXIT_STATUS, log:"
    sed 's/^/    /' "$work/$name.log"
}

if [ "$cases" = play ]; then
    count=0
    for demo in "$source_dir"/tests/fixtures/demos/*.demo; do
        [ -f "$demo" ] || continue
        name="$(basename "$demo" .demo)"
        count=$((count + 1))
        frames="$(sed -n 's/^frames \([0-9]*\)$/\1/p' "$source_dir/tests/fixtures/demos/$name.summary")"
        [ -n "$frames" ] || fail "$name: no frame count in $name.summary"
        cp "$demo" "$game/$name.demo"
        write_settings "max_fps=0" "demo_play=$name.demo"
        start_game "$name"
        x_session_wait_window 60 || { cat "$work/$name.out"; fail "$name: no window within 60 s"; }
        # Under Wine a loaded machine may draw no more than a few frames a second.
        finish_game "$name" 2400
        [ "$EXIT_STATUS" -eq 0 ] || {
            # What the game and Wine said outside the log names the cause.
            cat "$work/$name.out"
            fail "$name: playback ended with status $EXIT_STATUS"
        }
        grep -qx "demo: $name.demo: $frames frames, in sync" "$work/$name.log" ||
            fail "$name: no line 'demo: $name.demo: $frames frames, in sync' in the log"
        [ "$(grep -c '^demo: ' "$work/$name.log")" = 1 ] || fail "$name: more than one line of the demo in the log"
        rm -f "$game/$name.demo"
    done
    [ "$count" -gt 0 ] || fail "no demos in $source_dir/tests/fixtures/demos"

    # The player's and the enemy's meshes swapped: something else is drawn
    # from the first frame on.
    cp "$demo" "$game/swapped.demo"
    swap_meshes() {
        local data="$game/data"
        mv "$data/Cowboy.x" "$data/swap.x" || return 1
        mv "$data/tiger.x" "$data/Cowboy.x" || return 1
        mv "$data/swap.x" "$data/tiger.x"
    }
    swap_meshes || fail "swapping the meshes"
    write_settings "max_fps=0" "demo_play=swapped.demo"
    start_game swapped
    finish_game swapped 600
    swap_meshes || fail "swapping the meshes back"
    [ "$EXIT_STATUS" -eq 1 ] || fail "swapped: status $EXIT_STATUS, not 1"
    [ "$(grep -c '^demo: ' "$work/swapped.log")" = 1 ] || fail "swapped: not one line of the demo in the log"
    grep -qx 'demo: swapped\.demo: out of sync at frame 1' "$work/swapped.log" ||
        fail "swapped: no line 'demo: swapped.demo: out of sync at frame 1'"

    # One byte near the end inverted: the file is refused before any frame.
    size="$(stat -c %s "$demo")"
    cp "$demo" "$game/flipped.demo"
    byte="$(od -An -tu1 -j $((size - 2)) -N1 "$demo" | tr -d ' ')"
    printf "\\x$(printf '%02x' $((byte ^ 255)))" |
        dd of="$game/flipped.demo" bs=1 seek=$((size - 2)) conv=notrunc status=none
    cmp -s "$demo" "$game/flipped.demo" && fail "flipping a byte left the demo unchanged"
    write_settings "max_fps=0" "demo_play=flipped.demo"
    start_game flipped
    finish_game flipped 120
    [ "$EXIT_STATUS" -eq 1 ] || fail "flipped: status $EXIT_STATUS, not 1"
    [ "$(grep -c '' "$work/flipped.log")" = 1 ] || fail "flipped: the log holds more than one line"
    grep -q '^demo: flipped\.demo: .*checksum mismatch' "$work/flipped.log" ||
        fail "flipped: the line does not name the file and the checksum"
    echo "demo: PASS: $count demos of the Linux build in sync under Wine; out of sync with other meshes;" \
        "a damaged one refused"
    exit 0
fi

# A short play recorded under Wine, with the frame limit of the package's
# settings file (max_fps=60).
start_game record VALDRUNE_DEMO_RECORD=record.demo
x_session_wait_window 60 || { cat "$work/record.out"; fail "record: no window within 60 s"; }
presented=0
for ((attempt = 0; attempt < 30; attempt++)); do
    x_session_window_image "$work/record.png" || fail "record: taking a screenshot"
    if awk -v w="$(x_session_white "$work/record.png")" 'BEGIN { exit !(w < 0.5) }'; then
        presented=1
        break
    fi
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 1
done
[ "$presented" = 1 ] || { cat "$work/record.out"; fail "record: no presented frame within 30 s"; }
# No window manager: the keyboard focus follows the pointer.
xdotool mousemove --sync 400 300 || fail "record: moving the pointer"
xdotool keydown w || fail "record: sending keys"
sleep 1
xdotool keydown space || fail "record: sending keys"
for _ in 1 2 3; do
    xdotool mousemove_relative -- 15 0
    sleep 0.2
done
xdotool keyup space keyup w || fail "record: sending keys"
sleep 0.5
xdotool key Escape || fail "record: sending Escape"
finish_game record 30
[ "$EXIT_STATUS" -eq 0 ] || fail "record: the game ended with status $EXIT_STATUS"
recorded="$(sed -n 's/^demo: record\.demo: \([0-9]*\) frames recorded$/\1/p' "$work/record.log")"
[ -n "$recorded" ] || fail "record: no 'demo: record.demo: N frames recorded' line in the log"
[ -f "$game/record.demo" ] || fail "record: no record.demo beside the game"
summary="$(cd "$source_dir" && "$replay" --summary "$game/record.demo")" || fail "record: the replay tool failed"
walk="$(sed -n 's/^walk_frames \([0-9]*\)$/\1/p' <<<"$summary")"
fire="$(sed -n 's/^fire_frames \([0-9]*\)$/\1/p' <<<"$summary")"
echo "demo: record: $walk frames of walking, $fire of firing"
((${walk:-0} > 0 && ${fire:-0} > 0)) ||
    fail "record: no walking or no firing in the demo: the keys did not reach the game"
wine_wait_idle

# The Linux build plays it from the source tree, where its data is.
played="$work/linux.err"
(cd "$source_dir" && unset SDL_VIDEODRIVER WAYLAND_DISPLAY &&
    exec env -u VALDRUNE_MAX_FPS -u VALDRUNE_DEMO_RECORD VALDRUNE_DEMO_PLAY="$game/record.demo" \
        VALDRUNE_MAX_FPS=0 "$linux_game") >"$work/linux.out" 2>"$played" &
game_pid=$!
x_session_wait_exit "$game_pid" 600 || fail "playing on Linux: still running after 600 s"
game_pid=""
echo "demo: Linux playback: exit status $EXIT_STATUS:"
sed 's/^/    /' "$played"
[ "$EXIT_STATUS" -eq 0 ] || fail "playing on Linux: status $EXIT_STATUS"
grep -qx "demo: $game/record.demo: $recorded frames, in sync" "$played" ||
    fail "playing on Linux: no line 'demo: $game/record.demo: $recorded frames, in sync'"
echo "demo: PASS: $recorded frames recorded under Wine, in sync on Linux"

#!/usr/bin/env bash
# The native game against the Windows game under Wine, as a Linux player with
# only the Windows game would run it. Both run on one private Xvfb display
# (one 1024 x 768 screen), one at a time and alternately (native, Wine,
# native, Wine, ...), uncapped (VALDRUNE_MAX_FPS=0) with the game's own
# statistics line at exit (VALDRUNE_FRAME_STATS=1), for SECONDS each after the
# window appeared; then Escape goes to the window, and the run fails unless the
# game ends with status 0 within 15 s.
#
# Per run it reports the mean frame rate of the statistics line (from the
# first frame to the exit; the native game writes the line on its standard
# error, the Windows game to 3DValdrune.log beside the executable) and the
# window time: from the launch to the first time `xdotool search
# --onlyvisible` finds a mapped window titled 3DValdrune, polled every 50 ms.
# The window comes before the first frame: it includes the start of the
# process (of Wine's loader, server and services for the Windows game) and the
# window's creation, not the loading of the world or the first frame. The
# time to the first frame is derived: from the launch to the sending of Escape,
# less the seconds the statistics line covers (which start at the first
# frame); it is late by the time the game takes to see the Escape, a frame or
# two. The span after the window is the same for both games, so the statistics
# of the one that takes longer to its first frame cover fewer seconds.
#
# Usage: bench/wine_native/run.sh LINUX_BUILD WINDOWS_BUILD [ROUNDS] [SECONDS]
#   LINUX_BUILD    a build with the target 3DValdrune
#   WINDOWS_BUILD  a cross build (or an unpacked package) with 3DValdrune.exe;
#                  the game writes 3DValdrune.log there, replacing the last one
#   ROUNDS         native and Wine runs each; default 3
#   SECONDS        length of each run after its window appeared; default 10
# Both games run from the repository root and read its ./data/. The Wine
# prefix is $WINEPREFIX when set, otherwise a fresh one made for this run and
# removed at exit; it is made (wineboot) before the first timed run, so no
# window time includes the prefix's creation. Wine's server is let go idle
# after each Wine run, so the next run starts with no Wine process. Not a
# test: the figures depend on the machine and on what else it is doing.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if (($# < 2)); then
    echo "usage: $0 LINUX_BUILD WINDOWS_BUILD [ROUNDS] [SECONDS]" >&2
    exit 2
fi
native_dir=$(realpath "$1")
windows_dir=$(realpath "$2")
rounds=${3:-3}
seconds=${4:-10}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "ROUNDS must be a whole number above 0: $rounds" >&2; exit 2; }
[[ $seconds =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "SECONDS must be a number: $seconds" >&2; exit 2; }

# shellcheck source=tests/wine/wine_env.sh
source "$root/tests/wine/wine_env.sh"
# shellcheck source=tests/wine/x_session.sh
source "$root/tests/wine/x_session.sh"

for file in "$native_dir/3DValdrune" "$windows_dir/3DValdrune.exe"; do
    [[ -f $file ]] || { echo "not built: $file" >&2; exit 1; }
done
wine_find_loader || { echo "no Wine loader (install wine64)" >&2; exit 1; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

# $work, and at exit: the game in $game_pid ended, the server of a prefix made
# here ended, Wine idle, Xvfb stopped, $work removed.
wine_work_start
xvfb_start --log "$work/xvfb.log" || { echo "Xvfb did not start: $(tail -n3 "$work/xvfb.log")" >&2; exit 1; }
unset SDL_VIDEODRIVER WAYLAND_DISPLAY VALDRUNE_VSYNC
export VALDRUNE_MAX_FPS=0 VALDRUNE_FRAME_STATS=1

prefix_start=$(date +%s%N)
[[ -z ${WINEPREFIX:-} ]] && prefix_note="a fresh prefix" || prefix_note="the prefix $WINEPREFIX"
wine_use_prefix || { echo "could not create the Wine prefix $WINEPREFIX" >&2; exit 1; }
wine_wait_idle
prefix_ms=$((($(date +%s%N) - prefix_start) / 1000000))

# The shader paths add what they built.
readonly line_form='^frames: [0-9]+ in [0-9]+\.[0-9]{2} s, mean [0-9]+\.[0-9] fps, 1% low [0-9]+\.[0-9] fps, worst [0-9]+\.[0-9] ms(, shaders built [0-9]+, the last in frame [0-9]+)?$'
windows_log="$windows_dir/3DValdrune.log"

# run KIND: one run of the native or the Wine game; sets fps, window_ms,
# first_ms and line (the statistics line).
run()
{
    local kind=$1 launched escaped window="" i status out=$work/$1.out
    [[ $kind == wine ]] && rm -f "$windows_log"
    launched=$(date +%s%N)
    if [[ $kind == native ]]; then
        (cd "$root" && exec "$native_dir/3DValdrune") >"$out" 2>&1 </dev/null &
    else
        (cd "$root" && exec "$WINE_LOADER" "$windows_dir/3DValdrune.exe") >"$out" 2>&1 </dev/null &
    fi
    game_pid=$!
    for ((i = 0; i < 1200; i++)); do
        window=$(xdotool search --onlyvisible --name '^3DValdrune$' 2>/dev/null | head -n1)
        [[ -n $window ]] && break
        kill -0 "$game_pid" 2>/dev/null || { echo "$kind: the game ended before its window: $(cat "$out")" >&2; exit 1; }
        sleep 0.05
    done
    [[ -n $window ]] || { echo "$kind: no window within 60 s: $(cat "$out")" >&2; exit 1; }
    window_ms=$((($(date +%s%N) - launched) / 1000000))
    # No window manager: the keyboard focus is given, and the pointer put on
    # the window as well for the Windows game, whose focus follows it here.
    xdotool mousemove --window "$window" --sync 20 20 windowfocus --sync "$window" 2>/dev/null
    sleep "$seconds"
    kill -0 "$game_pid" 2>/dev/null || { echo "$kind: the game ended on its own: $(cat "$out")" >&2; exit 1; }
    xdotool mousemove --window "$window" 20 20 windowfocus --sync "$window" key Escape 2>/dev/null
    escaped=$(date +%s%N)
    x_session_wait_exit "$game_pid" 15 || { echo "$kind: the game did not end within 15 s of Escape" >&2; exit 1; }
    game_pid=""
    status=$EXIT_STATUS
    ((status == 0)) || { echo "$kind: exit status $status after Escape: $(cat "$out")" >&2; exit 1; }
    if [[ $kind == native ]]; then
        line=$(grep -m1 '^frames: ' "$out")
    else
        wine_wait_idle
        line=$(tr -d '\r' <"$windows_log" 2>/dev/null | grep -m1 '^frames: ')
    fi
    [[ $line =~ $line_form ]] || { echo "$kind: no statistics line: $(cat "$out")" >&2; exit 1; }
    fps=$(sed -n 's/.*, mean \([0-9.]*\) fps.*/\1/p' <<<"$line")
    first_ms=$(sed -n 's/^frames: [0-9]* in \([0-9.]*\) s.*/\1/p' <<<"$line" |
        awk -v t="$(((escaped - launched) / 1000000))" '{ printf "%d", t - $1 * 1000 }')
}

# stats VALUES...: "min-max, median M, mean A" of the values.
stats()
{
    printf '%s\n' "$@" | sort -g | awk '
        { v[NR] = $1; sum += $1 }
        END {
            median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%g-%g, median %g, mean %.1f", v[1], v[NR], median, sum / NR
        }'
}

median()
{
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Wine: $("$WINE_LOADER" --version 2>/dev/null), $prefix_note made ready in $prefix_ms ms before the runs"
echo "display $DISPLAY, 1024x768, $rounds rounds of $seconds s after the window, VALDRUNE_MAX_FPS=0"
native_fps=() wine_fps=() native_window=() wine_window=() native_first=() wine_first=()
for ((round = 1; round <= rounds; round++)); do
    for kind in native wine; do
        run "$kind"
        printf 'round %d %-6s window %5d ms, first frame %5d ms, %s\n' "$round" "$kind" "$window_ms" "$first_ms" "$line"
        if [[ $kind == native ]]; then
            native_fps+=("$fps") native_window+=("$window_ms") native_first+=("$first_ms")
        else
            wine_fps+=("$fps") wine_window+=("$window_ms") wine_first+=("$first_ms")
        fi
    done
done

echo
echo "native fps:       $(stats "${native_fps[@]}")"
echo "Wine fps:         $(stats "${wine_fps[@]}")"
echo "Wine / native:    $(awk -v w="$(median "${wine_fps[@]}")" -v n="$(median "${native_fps[@]}")" \
    'BEGIN { printf "%.2f", w / n }') (of the medians)"
echo "native window ms: $(stats "${native_window[@]}")"
echo "Wine window ms:   $(stats "${wine_window[@]}") (first run: ${wine_window[0]})"
echo "native first frame ms: $(stats "${native_first[@]}")"
echo "Wine first frame ms:   $(stats "${wine_first[@]}") (first run: ${wine_first[0]})"

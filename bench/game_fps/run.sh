#!/usr/bin/env bash
# Frame rate of the real game on a private Xvfb display, measured from outside:
# the frame counter library is preloaded and counts SDL_GL_SwapWindow calls,
# so the game runs unchanged. For the game it reports the time from launch to
# the first presented frame, frames per second with no input and with
# scripted input (W and Space held, the mouse moving), and the peak resident
# memory; the same for bare_loop, the game's loop around an empty scene.
# Then it plays every checked-in demo (tests/fixtures/demos) uncapped as a
# time-demo, and runs the game held to 30, 60 and 144 frames per second
# (VALDRUNE_MAX_FPS) and reports, from the game's own statistics line
# (VALDRUNE_FRAME_STATS), the mean rate and its error against the limit, the
# 1 % low rate and the worst interval, and the CPU time per second it uses.
#
# The time-demos run on each renderer path asked for (VALDRUNE_GL), the paths
# alternated within each round, and the summary gives each path's median rate
# over the rounds and its ratio to the first path's.
#
# Usage: bench/game_fps/run.sh [--paths P1,P2,...] [--rounds N] [BUILD_DIR] [SECONDS]
#   --paths    the renderer paths of the time-demos, the first one the
#              reference of the ratios; default: the platform's own choice
#   --rounds   rounds of time-demos; default 1
#   BUILD_DIR  a build with the targets 3DValdrune, bare_loop and
#              valdrune_frame_counter; default build/linux
#   SECONDS    length of each measured span; default 10
# The live game, the bare loop and the limits take the path VALDRUNE_GL names,
# or the platform's own choice. Runs from the repository root, where ./data/
# is. Not a test: the figures depend on the machine and on what else it is
# doing.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
paths=("")
rounds=1
while [[ ${1:-} == --* ]]; do
    case $1 in
        --paths) IFS=, read -r -a paths <<<"$2" ;;
        --rounds) rounds=$2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift 2
done
build=$(realpath "${1:-$root/build/linux}")
seconds=${2:-10}
game=$build/3DValdrune
bare=$build/bench/game_fps/bare_loop
counter=$build/bench/game_fps/libvaldrune_frame_counter.so

for file in "$game" "$bare" "$counter"; do
    [[ -e $file ]] || { echo "not built: $file" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

tmp=$(mktemp -d)
pids=()
cleanup()
{
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT

# shellcheck source=../../tools/scripts/xvfb.sh
source "$root/tools/scripts/xvfb.sh"
xvfb_start --log "$tmp/xvfb.log" || { echo "Xvfb did not start: $(tail -n3 "$tmp/xvfb.log")" >&2; exit 1; }
pids+=("$XVFB_PID")
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
# The uncapped figures are the designed loop, whatever the caller's settings.
unset VALDRUNE_MAX_FPS VALDRUNE_VSYNC VALDRUNE_FRAME_STATS

# field NAME: a field of the frame counter's file.
field()
{
    sed -n "s/^$1 //p" "$tmp/frames" 2>/dev/null
}

# ticks: CPU time the program has used so far (user and system), in clock ticks.
ticks()
{
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat"
}

# measure SECONDS: sets fps to the frames per second over the next SECONDS,
# from the counter's own timestamps of the last frame before and the last
# frame after the span, and cpu to the program's CPU seconds per second.
measure()
{
    local frames0 time0 frames1 time1 ticks0 ticks1 wall0 wall1
    frames0=$(field frames)
    time0=$(field last_present_ns)
    ticks0=$(ticks)
    wall0=$(date +%s%N)
    sleep "$1"
    frames1=$(field frames)
    time1=$(field last_present_ns)
    ticks1=$(ticks)
    wall1=$(date +%s%N)
    fps=$(awk -v f="$((frames1 - frames0))" -v t="$((time1 - time0))" \
        'BEGIN { printf "%.1f", (t > 0 ? f / (t / 1e9) : 0) }')
    cpu=$(awk -v c="$((ticks1 - ticks0))" -v hz="$(getconf CLK_TCK)" -v t="$((wall1 - wall0))" \
        'BEGIN { printf "%.2f", c / hz / (t / 1e9) }')
}

# launch PROGRAM TITLE: starts PROGRAM from the repository root under the
# counter, waits for its first frame and its window, and gives it the focus.
# Sets pid, window and startup_ms.
launch()
{
    rm -f "$tmp/frames"
    local launched first i
    launched=$(date +%s%N)
    (cd "$root" && VALDRUNE_FRAME_COUNTER_FILE="$tmp/frames" LD_PRELOAD="$counter" exec "$1") \
        >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    pids+=("$pid")
    for ((i = 0; i < 300; i++)); do
        first=$(field first_present_ns)
        [[ -n $first && $first != 0 ]] && break
        kill -0 "$pid" 2>/dev/null || { echo "$1 ended: $(cat "$tmp/err")" >&2; exit 1; }
        sleep 0.05
    done
    [[ -n $first && $first != 0 ]] || { echo "$1: no frame within 15 s" >&2; exit 1; }
    startup_ms=$(((first - launched) / 1000000))
    window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$2\$" | head -n1)
    [[ -n $window ]] || { echo "$1: no window" >&2; exit 1; }
    xdotool windowfocus --sync "$window"
}

# finish: peak resident memory in kB into peak_kb, then Escape; fails unless
# the program ends with status 0.
finish()
{
    local i status
    peak_kb=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status")
    xdotool key Escape
    for ((i = 0; i < 100; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    wait "$pid"
    status=$?
    [[ $status == 0 ]] || { echo "status $status after Escape" >&2; exit 1; }
}

launch "$game" 3DValdrune
game_startup=$startup_ms
sleep 1
measure "$seconds"
game_idle=$fps
game_idle_cpu=$cpu
xdotool keydown w space
(while true; do
    xdotool mousemove_relative -- 6 0
    sleep 0.05
done) &
mover=$!
pids+=("$mover")
sleep 1
measure "$seconds"
game_busy=$fps
kill "$mover" 2>/dev/null
xdotool keyup w space
finish
game_peak=$peak_kb

launch "$bare" "bare loop"
bare_startup=$startup_ms
sleep 1
measure "$seconds"
bare_fps=$fps
finish
bare_peak=$peak_kb

# The limit: the game's own statistics line over a run of SECONDS with no
# input, from its first frame to Escape, and the CPU time while it runs.
declare -A limited_line limited_cpu
for limit in 30 60 144; do
    VALDRUNE_MAX_FPS=$limit VALDRUNE_FRAME_STATS=1 launch "$game" 3DValdrune
    measure "$seconds"
    limited_cpu[$limit]=$cpu
    finish
    limited_line[$limit]=$(grep -m1 '^frames: ' "$tmp/err")
    [[ -n ${limited_line[$limit]} ]] || { echo "no statistics line at $limit: $(cat "$tmp/err")" >&2; exit 1; }
done

# Time-demos: each checked-in demo played uncapped with the statistics on, on
# each path, the paths alternated. The same frames are drawn on every run, so
# these figures compare builds, paths and machines; the demo must end in sync
# with status 0. demo_fps[NAME/PATH] holds the rate of each round.
declare -A demo_line demo_fps
demos=()
for demo in "$root"/tests/fixtures/demos/*.demo; do
    [[ -f $demo ]] && demos+=("$(basename "$demo" .demo)")
done
for ((round = 1; round <= rounds; round++)); do
    for name in "${demos[@]}"; do
        for path in "${paths[@]}"; do
            demo=$root/tests/fixtures/demos/$name.demo
            (cd "$root" && VALDRUNE_GL=${path:-${VALDRUNE_GL:-}} VALDRUNE_MAX_FPS=0 VALDRUNE_FRAME_STATS=1 \
                VALDRUNE_DEMO_PLAY=$demo exec "$game") >"$tmp/out" 2>"$tmp/err" </dev/null ||
                { echo "time-demo $name ${path:+on $path }failed: $(cat "$tmp/err")" >&2; exit 1; }
            grep -q "^demo: .*, in sync$" "$tmp/err" || { echo "time-demo $name: $(cat "$tmp/err")" >&2; exit 1; }
            demo_line[$name/$path]=$(grep -m1 '^frames: ' "$tmp/err")
            demo_fps[$name/$path]+=" $(sed -n 's/.*, mean \([0-9.]*\) fps.*/\1/p' <<<"${demo_line[$name/$path]}")"
            [[ -n $path ]] && echo "round $round, $name on $path: ${demo_line[$name/$path]}"
        done
    done
done

# median LIST: the median of the numbers in LIST.
median()
{
    tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

printf '%-34s %10s %14s\n' "" "game" "bare loop"
printf '%-34s %10s %14s\n' "launch to first frame (ms)" "$game_startup" "$bare_startup"
printf '%-34s %10s %14s\n' "frames per second, no input" "$game_idle" "$bare_fps"
printf '%-34s %10s %14s\n' "frames per second, W+Space+mouse" "$game_busy" "-"
printf '%-34s %10s %14s\n' "CPU seconds per second, no input" "$game_idle_cpu" "-"
printf '%-34s %10s %14s\n' "peak resident memory (MiB)" "$((game_peak / 1024))" "$((bare_peak / 1024))"
echo
printf '%-10s %10s %10s %12s %12s %10s\n' "limit" "mean fps" "error" "1% low fps" "worst ms" "CPU s/s"
for limit in 30 60 144; do
    # frames: N in S.SS s, mean F.F fps, 1% low L.L fps, worst W.W ms[, shaders built ...]
    read -r mean low worst < <(sed -n 's/.*mean \([0-9.]*\) fps, 1% low \([0-9.]*\) fps, worst \([0-9.]*\) ms.*/\1 \2 \3/p' \
        <<<"${limited_line[$limit]}")
    error=$(awk -v m="$mean" -v n="$limit" 'BEGIN { printf "%+.2f%%", (m - n) / n * 100 }')
    printf '%-10s %10s %10s %12s %12s %10s\n' "$limit" "$mean" "$error" "$low" "$worst" "${limited_cpu[$limit]}"
done
if ((${#demos[@]} > 0)); then
    echo
    printf '%-10s %-7s %10s %10s %12s %12s\n' "time-demo" "path" "frames" "mean fps" "1% low fps" "worst ms"
    for name in "${demos[@]}"; do
        for path in "${paths[@]}"; do
            # The last round's line: frames: N in S.SS s, mean F.F fps, 1% low L.L fps, worst W.W ms[, shaders ...]
            read -r frames mean low worst < <(sed -n \
                's/^frames: \([0-9]*\) in .*mean \([0-9.]*\) fps, 1% low \([0-9.]*\) fps, worst \([0-9.]*\) ms.*/\1 \2 \3 \4/p' \
                <<<"${demo_line[$name/$path]}")
            printf '%-10s %-7s %10s %10s %12s %12s\n' "$name" "${path:-default}" "$frames" "$mean" "$low" "$worst"
        done
    done
    if ((rounds > 1 || ${#paths[@]} > 1)); then
        echo
        # The ratio of the medians, and the median of each round's ratio,
        # which a machine whose load drifts between rounds moves less.
        echo "time-demo mean fps over $rounds round(s): the median, its ratio to ${paths[0]:-the default path}'s, the"
        echo "median of the rounds' ratios, and each round's rate:"
        for name in "${demos[@]}"; do
            reference=$(median "${demo_fps[$name/${paths[0]}]}")
            read -r -a first <<<"${demo_fps[$name/${paths[0]}]}"
            for path in "${paths[@]}"; do
                m=$(median "${demo_fps[$name/$path]}")
                read -r -a these <<<"${demo_fps[$name/$path]}"
                ratios=""
                for i in "${!these[@]}"; do
                    ratios+=" $(awk -v a="${these[$i]}" -v b="${first[$i]}" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }')"
                done
                printf '%-10s %-7s %10s %8s %8s   (%s)\n' "$name" "${path:-default}" "$m" \
                    "$(awk -v a="$m" -v b="$reference" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')" \
                    "$(median "$ratios" | awk '{ printf "%.3f", $1 }')" "$(echo ${demo_fps[$name/$path]})"
            done
        done
    fi
fi

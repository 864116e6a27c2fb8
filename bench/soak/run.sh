#!/usr/bin/env bash
# Long play of the real game: on a private Xvfb display with openbox as window
# manager, random input goes to the game for MINUTES (W, S, A, D and Space
# held and released, mouse motion, the window minimised and restored, the
# focus taken by another window and given back). Every second the game's
# resident memory, open descriptors and frame count (from the preloaded frame
# counter) are sampled. The last five seconds are quiet: keys up, the window
# shown and focused. The counter also has the C library return its free heap
# pages once a second, so that resident memory follows the memory in use: the
# driver's first compile of a shader for a new kind of object leaves up to
# about 2 MiB of freed heap resident otherwise, at a random time in the run.
#
# Usage: bench/soak/run.sh BUILD MINUTES
#   BUILD    a build with the targets 3DValdrune and valdrune_frame_counter
#   MINUTES  length of the run, at least 0.5; may be fractional
#
# Prints a summary whose last line is `rss growth: N KiB`: the median resident
# memory of the last five samples minus the median of the five samples from
# 20 s on (medians, so that one noisy sample on a busy machine decides
# nothing). Exits 1, after the summary, when the growth is over
# SOAK_RSS_LIMIT_KIB (default 2048), when the descriptors grew (least count
# of the last five samples against the least of the five from 20 s on), when
# no frame came for SOAK_STALL_LIMIT seconds (default 10) while the window was
# shown, when the game ended or failed to end on Escape with status 0, or when
# its standard error holds a sanitizer report. Exits 77 when a tool or the
# build is missing. A failed run keeps the game's standard error in
# SOAK_ARTIFACTS (default: the current directory) and says where.
#
# The sanitizer build (VALDRUNE_SANITIZE) runs too: its AddressSanitizer
# runtime is preloaded ahead of the frame counter, since it must come first
# in the initial library list. Its resident memory is reported but not judged:
# the sanitizer's shadow memory and its quarantine of freed blocks grow as the
# game plays, whatever the game does.
#
# Environment: SOAK_SEED (the random input sequence; default from the clock,
# printed), SOAK_SAMPLES (a file to keep the samples in: seconds, resident KiB,
# descriptors, threads, frames, and 1 while the window was shown).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

usage()
{
    echo "usage: $0 BUILD MINUTES" >&2
    exit 2
}
skip()
{
    echo "SKIP: $*"
    exit 77
}
(($# == 2)) || usage
build=$(realpath -e "$1" 2>/dev/null) || skip "no build directory: $1"
duration=$(awk -v m="$2" 'BEGIN { if (m !~ /^[0-9]+(\.[0-9]+)?$/ || m < 0.5) exit 1; printf "%d", m * 60 }') ||
    usage
rss_limit=${SOAK_RSS_LIMIT_KIB:-2048}
stall_limit=${SOAK_STALL_LIMIT:-10}
seed=${SOAK_SEED:-$(($(date +%s) % 32768))}
RANDOM=$seed

game=$build/3DValdrune
counter=$build/bench/game_fps/libvaldrune_frame_counter.so
for file in "$game" "$counter"; do
    [[ -e $file ]] || skip "not built: $file"
done
for tool in Xvfb openbox wmctrl xdotool xwininfo xmessage readelf ldd; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

# shellcheck source=../../tools/scripts/sanitizer.sh
source "$root/tools/scripts/sanitizer.sh"
preload=$counter
sanitized=0
if grep -qw __asan_init <<<"$(readelf --dyn-syms -W "$game")"; then
    sanitized=1
    # A runtime linked as a shared library must be loaded first (a static one
    # is part of the game); the loader finds the one the game names.
    runtime=$(ldd "$game" | awk '$1 ~ /^lib(asan|clang_rt\.asan)/ { print $3; exit }')
    [[ -n $runtime ]] && preload="$runtime $counter"
    # The session-bus library and the GL driver keep allocations for the life
    # of the process; the caller's own options come after and win.
    export LSAN_OPTIONS="suppressions=$root/tools/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi

tmp=$(mktemp -d)
pids=()
game_pid=""
cleanup()
{
    local status=$? pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    if ((status == 1)) && [[ -s $tmp/game.err ]]; then
        local kept=${SOAK_ARTIFACTS:-$PWD}/soak.stderr
        cp "$tmp/game.err" "$kept" 2>/dev/null && echo "kept the game's standard error: $kept"
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# Prints the game's standard error: the first lines of a sanitizer report when
# it holds one, its last lines otherwise.
print_stderr()
{
    [[ -s $tmp/game.err ]] || return 0
    if sanitizer_report "$tmp/game.err" >/dev/null; then
        echo "--- a sanitizer report on the game's standard error (first lines):"
        sanitizer_report "$tmp/game.err"
    else
        echo "--- game stderr:"
        tail -n 20 "$tmp/game.err"
    fi
}

fail_now()
{
    echo "FAIL: $*"
    print_stderr
    exit 1
}

# --- Display, window manager, game ------------------------------------------
# shellcheck source=../../tools/scripts/xvfb.sh
source "$root/tools/scripts/xvfb.sh"
xvfb_start --log "$tmp/xvfb.log" || skip "Xvfb did not start: $(tail -n 3 "$tmp/xvfb.log")"
pids+=("$XVFB_PID")
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 100; i++)); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
done
wmctrl -m >/dev/null 2>&1 || skip "openbox did not start: $(tail -n 3 "$tmp/openbox.log")"

(cd "$root" && VALDRUNE_FRAME_STATS=1 VALDRUNE_FRAME_COUNTER_FILE="$tmp/frames" VALDRUNE_FRAME_COUNTER_TRIM=1 LD_PRELOAD="$preload" exec "$game") \
    >"$tmp/game.out" 2>"$tmp/game.err" &
game_pid=$!
pids+=("$game_pid")
start_ns=$(date +%s%N)
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^3DValdrune$' 2>/dev/null | head -n 1)
[[ -n $window ]] || fail_now "no window titled 3DValdrune within 30 s"

# The other window that takes the focus away; started again should it end.
other="" other_pid=""
start_other()
{
    xmessage -name soak-other -title soak-other -geometry +600+500 "another window" >/dev/null 2>&1 &
    other_pid=$!
    pids+=("$other_pid")
    other=$(timeout 20 xdotool search --sync --onlyvisible --name '^soak-other$' 2>/dev/null | head -n 1)
}
start_other
[[ -n $other ]] || fail_now "the other window did not appear"
timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1

echo "soak: $((duration / 60)) min $((duration % 60)) s, seed $seed, display $DISPLAY"

# --- Sampling ---------------------------------------------------------------
# One line a second: seconds since launch, VmRSS in KiB, open descriptors,
# threads, frames presented, 1 when the window is shown (mapped). Built-ins
# where they do, so that a sample stays cheap on a busy machine; a sample that
# comes late is labelled with its own time and the next one is not hurried.
sampler()
{
    local next=$((start_ns + 1000000000)) now wait key value rss threads frames shown fds info status
    while kill -0 "$game_pid" 2>/dev/null; do
        now=$(date +%s%N)
        if ((next > now)); then
            wait=$(((next - now) / 1000000))
            sleep "$((wait / 1000)).$(printf '%03d' $((wait % 1000)))"
        fi
        now=$(date +%s%N)
        next=$((next + 1000000000))
        ((next > now)) || next=$((now + 1000000000))
        rss="" threads="" frames=0
        # Read whole in one go: bash's read seeks back after each line, and the
        # kernel makes the file anew at each seek, so a field before the
        # offset that changed length (the state "R (running)" against
        # "S (sleeping)") would shift every line after it.
        status=$(<"/proc/$game_pid/status") 2>/dev/null || continue
        while read -r key value _; do
            case $key in
                VmRSS:) rss=$value ;;
                Threads:) threads=$value ;;
            esac
        done <<<"$status"
        [[ -n $rss && -n $threads ]] || continue
        fds=(/proc/"$game_pid"/fd/*)
        if [[ -r $tmp/frames ]]; then
            while read -r key value; do
                [[ $key == frames ]] && frames=$value
            done <"$tmp/frames"
        fi
        # Bounded, so that a stuck query costs one sample, not the rest.
        info=$(timeout 2 xwininfo -id "$window" 2>/dev/null)
        shown=0
        [[ $info == *"Map State: IsViewable"* ]] && shown=1
        echo "$(((now - start_ns) / 1000000000)) $rss ${#fds[@]} $threads $frames $shown"
    done
}
sampler >"$tmp/samples" &
sampler_pid=$!
pids+=("$sampler_pid")

# --- Random input -----------------------------------------------------------
keys=(w s a d space)
held=(0 0 0 0 0)
elapsed()
{
    echo $((($(date +%s%N) - start_ns) / 1000000000))
}
alive()
{
    kill -0 "$game_pid" 2>/dev/null
}
# pause MIN MAX: sleeps between MIN and MAX tenths of a second.
pause()
{
    local tenths=$(($1 + RANDOM % ($2 - $1 + 1)))
    sleep "$((tenths / 10)).$((tenths % 10))"
}
release_keys()
{
    local i
    for i in "${!keys[@]}"; do
        ((held[i])) && xdotool keyup "${keys[i]}" 2>/dev/null
        held[i]=0
    done
}
give_back_focus()
{
    timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || wmctrl -i -a "$window" 2>/dev/null
}

minimised=0 focused_away=0 presses=0 moves=0
quiet_at=$((duration - 5))
while alive && (($(elapsed) < quiet_at)); do
    roll=$((RANDOM % 100))
    if ((roll < 50)); then
        i=$((RANDOM % ${#keys[@]}))
        if ((held[i])); then
            xdotool keyup "${keys[i]}" 2>/dev/null
            held[i]=0
        else
            xdotool keydown "${keys[i]}" 2>/dev/null
            held[i]=1
        fi
        presses=$((presses + 1))
        pause 1 5
    elif ((roll < 94)); then
        # A short sweep of the mouse, now and then back to the window's middle
        # so that the pointer does not stay pinned at a screen edge.
        if ((RANDOM % 10 == 0)); then
            xdotool mousemove --window "$window" 400 300 2>/dev/null
        fi
        dx=$((RANDOM % 41 - 20)) dy=$((RANDOM % 11 - 5))
        for ((step = 0; step < 5; step++)); do
            xdotool mousemove_relative -- "$dx" "$dy" 2>/dev/null
            sleep 0.03
        done
        moves=$((moves + 1))
    elif ((roll < 97)); then
        timeout 5 xdotool windowminimize --sync "$window" >/dev/null 2>&1
        minimised=$((minimised + 1))
        pause 5 30
        give_back_focus
        pause 2 10
    else
        kill -0 "$other_pid" 2>/dev/null || start_other
        timeout 5 xdotool windowactivate --sync "$other" >/dev/null 2>&1
        focused_away=$((focused_away + 1))
        # Keys pressed while another window has the focus go to that window.
        pause 5 30
        give_back_focus
        pause 2 10
    fi
done
release_keys
give_back_focus
while alive && (($(elapsed) < duration)); do
    sleep 0.2
done
kill "$sampler_pid" 2>/dev/null
wait "$sampler_pid" 2>/dev/null

# --- Ending and summary -----------------------------------------------------
failures=()
status=""
if alive; then
    timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key Escape
    for ((i = 0; i < 100; i++)); do
        alive || break
        sleep 0.1
    done
    if alive; then
        failures+=("the game did not end within 10 s of Escape")
    else
        wait "$game_pid"
        status=$?
        ((status == 0)) || failures+=("status $status after Escape")
    fi
else
    wait "$game_pid"
    status=$?
    failures+=("the game ended during the run with status $status")
fi
[[ -n ${SOAK_SAMPLES:-} ]] && cp "$tmp/samples" "$SOAK_SAMPLES"
sanitizer_report "$tmp/game.err" >/dev/null && failures+=("a sanitizer report on the game's standard error")

summary=$(awk -v limit="$stall_limit" '
    function median(a, n,    i, j, t) {
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return n % 2 ? a[(n + 1) / 2] : int((a[n / 2] + a[n / 2 + 1]) / 2)
    }
    {
        n++; t[n] = $1; rss[n] = $2; fds[n] = $3; threads[n] = $4; frames[n] = $5; shown[n] = $6
        if ($2 > peak) peak = $2
        if (n > 1 && shown[n] && shown[n - 1] && frames[n] == frames[n - 1]) {
            stall += t[n] - t[n - 1]
            if (stall > worst) worst = stall
        } else {
            stall = 0
        }
        if (shown[n]) shown_s++
    }
    END {
        if (n == 0) { print "samples 0"; exit }
        for (i = 1; i <= n && t[i] < 20; i++) {}
        first = i
        if (first + 4 > n - 4) { print "samples " n; exit }
        for (k = 0; k < 5; k++) { a[k + 1] = rss[first + k]; b[k + 1] = rss[n - 4 + k] }
        base_rss = median(a, 5); end_rss = median(b, 5)
        base_fd = fds[first]; end_fd = fds[n - 4]
        for (k = 1; k < 5; k++) {
            if (fds[first + k] < base_fd) base_fd = fds[first + k]
            if (fds[n - 4 + k] < end_fd) end_fd = fds[n - 4 + k]
        }
        last_rise = frames[n] > frames[n - 4]
        printf "last_t %d\n", t[n]
        printf "samples %d\nbase_t %d\nbase_rss %d\nend_rss %d\npeak_rss %d\nbase_fd %d\nend_fd %d\n", \
            n, t[first], base_rss, end_rss, peak, base_fd, end_fd
        printf "base_threads %d\nend_threads %d\nframes %d\nshown_s %d\nworst_stall %d\nlast_rise %d\n", \
            threads[first], threads[n], frames[n], shown_s, worst, last_rise
    }' "$tmp/samples")
value()
{
    sed -n "s/^$1 //p" <<<"$summary"
}
samples=$(value samples)
report_failures()
{
    local message
    for message in "${failures[@]}"; do echo "FAIL: $message"; done
    ((${#failures[@]} == 0)) || print_stderr
}
if [[ -z $(value base_rss) ]]; then
    failures+=("only ${samples:-0} samples: too few to judge")
    report_failures
    echo "rss growth: unknown KiB"
    exit 1
fi
rss_growth=$(($(value end_rss) - $(value base_rss)))
fd_growth=$(($(value end_fd) - $(value base_fd)))
frames=$(value frames)
shown_s=$(value shown_s)
if ((!sanitized && rss_growth > rss_limit)); then
    failures+=("resident memory grew by $rss_growth KiB (limit $rss_limit KiB)")
fi
((fd_growth > 0)) && failures+=("open descriptors grew by $fd_growth")
(($(value worst_stall) >= stall_limit)) &&
    failures+=("no frame for $(value worst_stall) s while the window was shown (limit $stall_limit s)")
(($(value last_rise))) || failures+=("no frame in the last five seconds")
(($(value last_t) >= duration - 3)) || failures+=("the samples stop at $(value last_t) s of $duration s")

report_failures
# The game's own frame statistics line, when it prints one.
grep -h '^frames: ' "$tmp/game.out" "$tmp/game.err" 2>/dev/null | tail -n 1
echo "input: $presses key changes, $moves mouse sweeps, $minimised minimised, $focused_away focus taken away"
echo "frames: $frames presented in $(value last_t) s, the window shown in $shown_s of $samples samples," \
    "longest stall while shown $(value worst_stall) s"
echo "threads: $(value base_threads) at $(value base_t) s, $(value end_threads) at the end"
echo "descriptors: $(value base_fd) at $(value base_t) s, $(value end_fd) at the end, growth $fd_growth"
echo "rss: $(value base_rss) KiB at $(value base_t) s, $(value end_rss) KiB at the end, peak $(value peak_rss) KiB"
((sanitized)) && echo "rss growth not judged: AddressSanitizer build"
echo "rss growth: $rss_growth KiB"
((${#failures[@]} == 0))

#!/usr/bin/env bash
# The web build beside the native game, in one run:
#   - time-demos: every checked-in demo (tests/fixtures/demos, but short)
#     played uncapped with the frame statistics on, each round alternating
#     the packaged page in headless Chromium (WebGL 2 on SwiftShader, a fresh
#     browser for each play), the native game on the ES path (the shader
#     pipeline the browser uses) and on the native default path, compat,
#     both on a private Xvfb. Every play must end in sync. Per demo: the
#     median mean rate over the rounds of each, and web / native ES as the
#     ratio of the medians and the median of the rounds' own ratios.
#   - load: the page opened as a player opens it, in a fresh browser with a
#     new profile and the cache off, once a round; the median time from the
#     start of the navigation to the WebAssembly instance being ready and to
#     the first frame presented, both seen from the page (timedemo.mjs).
#   - download: the sizes of 3DValdrune.wasm, 3DValdrune.js, index.html and
#     of data/ (the sum of its files, each served on its own), raw, with
#     gzip -9 and, when the brotli command is there, brotli -q 11.
#
# Usage: bash bench/web/run.sh [--rounds N] [PACKAGE_DIR] [LINUX_BUILD_DIR]
#   --rounds         rounds of time-demos and of load; default 3
#   PACKAGE_DIR      the packaged web folder; default build/web/3dvaldrune
#   LINUX_BUILD_DIR  a build with the target 3DValdrune; default build/linux
# Run from anywhere; the native game runs from the repository root, where
# ./data/ is. Pin it to a set of processors when others share the machine
# (taskset -c 8-13 bash bench/web/run.sh); browser and game then share the
# same ones. VALDRUNE_CHROMIUM names another chromium. Not a test: the
# figures depend on the machine and on what else it is doing; only a play
# that fails or ends out of sync fails the run. Three rounds take about
# 14 minutes on a 6-processor share.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rounds=3
while [[ ${1:-} == --* ]]; do
    case $1 in
        --rounds) rounds=$2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift 2
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "--rounds wants a positive number, not $rounds" >&2; exit 2; }
package=$(realpath "${1:-$root/build/web/3dvaldrune}")
build=$(realpath "${2:-$root/build/linux}")
game=$build/3DValdrune
driver=$root/bench/web/timedemo.mjs

for file in "$package/index.html" "$package/3DValdrune.js" "$package/3DValdrune.wasm" "$package/data" "$game"; do
    [[ -e $file ]] || { echo "not built: $file" >&2; exit 1; }
done
for tool in node Xvfb gzip; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[[ -n ${VALDRUNE_CHROMIUM:-} ]] || command -v chromium >/dev/null || { echo "chromium is not installed" >&2; exit 1; }

demos=()
for demo in "$root"/tests/fixtures/demos/*.demo; do
    name=$(basename "$demo" .demo)
    [[ -f $demo && $name != short ]] || continue
    [[ -f $package/demos/$name.demo ]] || { echo "not packaged: $package/demos/$name.demo" >&2; exit 1; }
    demos+=("$name")
done
((${#demos[@]} > 0)) || { echo "no demos in tests/fixtures/demos" >&2; exit 1; }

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
trap 'exit 130' INT
trap 'exit 143' TERM

# shellcheck source=../../tools/scripts/xvfb.sh
source "$root/tools/scripts/xvfb.sh"
xvfb_start --log "$tmp/xvfb.log" || { echo "Xvfb did not start: $(tail -n3 "$tmp/xvfb.log")" >&2; exit 1; }
pids+=("$XVFB_PID")
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
# The uncapped figures are the designed loop, whatever the caller's settings.
unset VALDRUNE_MAX_FPS VALDRUNE_VSYNC VALDRUNE_FRAME_STATS VALDRUNE_DEMO_RECORD

# run OUT ERR COMMAND...: runs COMMAND in the background, so that the exit
# trap can end it, and waits for it; its status.
run()
{
    local out=$1 err=$2 pid
    shift 2
    "$@" >"$out" 2>"$err" </dev/null &
    pid=$!
    pids+=("$pid")
    wait "$pid"
}

# median LIST: the median of the numbers in LIST ("-" when it has none).
median()
{
    tr ' ' '\n' <<<"$1" | grep . | sort -g |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# mean_fps LINE: the mean rate of a "frames:" line.
mean_fps()
{
    sed -n 's/^frames: .*, mean \([0-9.]*\) fps.*/\1/p' <<<"$1"
}

# check_demo WHAT: the play's "demo:" line in $tmp/err must say it ended in
# sync; sets frames_line and demo_frames, or fails the run.
check_demo()
{
    local line
    line=$(grep -m1 '^demo: ' "$tmp/err")
    [[ $line =~ ^demo:\ .*:\ ([0-9]+)\ frames,\ in\ sync$ ]] ||
        { echo "$1: NOT IN SYNC or no demo line: ${line:-(none)}" >&2; cat "$tmp/err" >&2; exit 1; }
    demo_frames=${BASH_REMATCH[1]}
    frames_line=$(grep -m1 '^frames: ' "$tmp/err")
    [[ -n $(mean_fps "$frames_line") ]] || { echo "$1: no frames: line" >&2; cat "$tmp/err" >&2; exit 1; }
}

# Download sizes first: they need nothing running.
brotli_ok=0
command -v brotli >/dev/null && brotli_ok=1
declare -A size_raw size_gz size_br
size_of()
{
    local key=$1 file
    shift
    size_raw[$key]=0 size_gz[$key]=0 size_br[$key]=0
    for file in "$@"; do
        ((size_raw[$key] += $(stat -c %s "$file")))
        ((size_gz[$key] += $(gzip -9 -c "$file" | wc -c)))
        ((brotli_ok)) && ((size_br[$key] += $(brotli -q 11 -c "$file" | wc -c)))
    done
}
size_of wasm "$package/3DValdrune.wasm"
size_of js "$package/3DValdrune.js"
size_of html "$package/index.html"
mapfile -t data_files < <(find "$package/data" -type f | sort)
size_of data "${data_files[@]}"
size_keys=(wasm js html data)
declare -A size_label=([wasm]=3DValdrune.wasm [js]=3DValdrune.js [html]=index.html [data]="data/ (${#data_files[@]} files)")

declare -A fps frames last_line
load_wasm="" load_first=""
kinds=(web es compat)
for ((round = 1; round <= rounds; round++)); do
    run "$tmp/out" "$tmp/err" node "$driver" "$package" load ||
        { echo "load, round $round, failed:" >&2; cat "$tmp/err" >&2; exit 1; }
    line=$(grep -m1 '^load: ' "$tmp/out")
    read -r _ _ wasm _ first <<<"$line"
    load_wasm+=" ${wasm/-/}"
    load_first+=" $first"
    echo "round $round, load: to the wasm instance $wasm ms, to the first frame $first ms"
    for name in "${demos[@]}"; do
        for kind in "${kinds[@]}"; do
            if [[ $kind == web ]]; then
                run "$tmp/out" "$tmp/err.node" node "$driver" "$package" demo "$name" ||
                    { echo "time-demo $name on the web failed:" >&2; cat "$tmp/err.node" >&2; exit 1; }
                mv "$tmp/out" "$tmp/err"
            else
                run "$tmp/out" "$tmp/err" env -C "$root" VALDRUNE_GL="$kind" VALDRUNE_MAX_FPS=0 VALDRUNE_FRAME_STATS=1 \
                    VALDRUNE_DEMO_PLAY="$root/tests/fixtures/demos/$name.demo" timeout -k 10 900 "$game" ||
                    { echo "time-demo $name on native $kind failed:" >&2; cat "$tmp/err" >&2; exit 1; }
            fi
            check_demo "round $round, $name on $kind"
            fps[$name/$kind]+=" $(mean_fps "$frames_line")"
            frames[$name/$kind]=$demo_frames
            last_line[$name/$kind]=$frames_line
            echo "round $round, $name on $kind: $frames_line"
        done
    done
done

# The frames of every play of a demo are the same frames, on every path.
for name in "${demos[@]}"; do
    [[ ${frames[$name/web]} == "${frames[$name/es]}" && ${frames[$name/es]} == "${frames[$name/compat]}" ]] ||
        echo "warning: $name played ${frames[$name/web]} frames on the web, ${frames[$name/es]} on es, ${frames[$name/compat]} on compat" >&2
done

echo
echo "## Time-demos: mean fps, median over $rounds round(s)"
echo
echo "| demo | frames | web | native es | native compat | web / es (of medians) | web / es (median of rounds) | web rounds | es rounds | compat rounds |"
echo "|---|---:|---:|---:|---:|---:|---:|---|---|---|"
for name in "${demos[@]}"; do
    web=$(median "${fps[$name/web]}")
    es=$(median "${fps[$name/es]}")
    compat=$(median "${fps[$name/compat]}")
    read -r -a w <<<"${fps[$name/web]}"
    read -r -a e <<<"${fps[$name/es]}"
    ratios=""
    for i in "${!w[@]}"; do
        ratios+=" $(awk -v a="${w[$i]}" -v b="${e[$i]}" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }')"
    done
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$name" "${frames[$name/es]}" "$web" "$es" "$compat" \
        "$(awk -v a="$web" -v b="$es" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')" \
        "$(median "$ratios" | awk '{ printf "%.3f", $1 }')" \
        "${fps[$name/web]# }" "${fps[$name/es]# }" "${fps[$name/compat]# }"
done
echo
echo "The last round's statistics lines:"
for name in "${demos[@]}"; do
    for kind in "${kinds[@]}"; do
        printf '  %-8s %-7s %s\n' "$name" "$kind" "${last_line[$name/$kind]}"
    done
done

echo
echo "## Load in the browser, fresh profile and cache off, median over $rounds round(s)"
echo
echo "| from navigation start to | median ms | rounds |"
echo "|---|---:|---|"
echo "| WebAssembly instance ready | $(median "$load_wasm") | ${load_wasm# } |"
echo "| first frame presented | $(median "$load_first") | ${load_first# } |"

echo
echo "## Download size (bytes)"
echo
if ((brotli_ok)); then
    echo "| file | raw | gzip -9 | brotli -q 11 |"
    echo "|---|---:|---:|---:|"
else
    echo "| file | raw | gzip -9 |"
    echo "|---|---:|---:|"
fi
total_raw=0 total_gz=0 total_br=0
for key in "${size_keys[@]}"; do
    ((total_raw += size_raw[$key], total_gz += size_gz[$key], total_br += size_br[$key]))
    if ((brotli_ok)); then
        echo "| ${size_label[$key]} | ${size_raw[$key]} | ${size_gz[$key]} | ${size_br[$key]} |"
    else
        echo "| ${size_label[$key]} | ${size_raw[$key]} | ${size_gz[$key]} |"
    fi
done
if ((brotli_ok)); then
    echo "| total | $total_raw | $total_gz | $total_br |"
else
    echo "| total | $total_raw | $total_gz |"
    echo
    echo "brotli: not available (the brotli command is not installed; Debian package brotli)"
fi

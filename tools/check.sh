#!/usr/bin/env bash
# Builds everything and runs every test: the unit, rendering and end-to-end
# tests (under a virtual X server) and the two-minute soak, the same tests and
# soak again under AddressSanitizer and UndefinedBehaviorSanitizer (a report
# ends a program with status 23; see tools/scripts/sanitizer.sh), the unit
# tests of the clang build, those of the arm64 build under qemu with its
# package and a short demo played by its game, the Windows syntax check of
# the game code, the Windows build with its package and its tests under Wine
# (and the Windows build over the SDK's D3DX), the web build with its page in
# headless Chromium and its tools under node, the replay traces of every
# build compared, and each fuzz target for a bounded time.
# Every build and every test run is one of CMakePresets.json's presets, in
# build/<preset>. The builds that follow the first and the format checks run
# beside the end-to-end stages, at a lower priority; every compile goes
# through one compile cache shared by all clones on the machine.
# It closes with the wall time of each stage, the ten slowest tests, the tests
# and steps that skipped (each with its reason: a skip checked nothing), the
# failures, and last "check: N passed, M failed, K skipped"; its status is
# non-zero on any failure.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/deps.sh test || exit 1

jobs=$(nproc)
# One compile cache for every clone on this machine: paths under the clone are
# hashed relative to it, and the build folder is not hashed, so a fresh clone
# in another folder compiles nothing the machine has compiled before. Every
# configure below (and those the Wine tests and fuzz/run.sh make) takes the
# launcher from the environment.
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    ccache --zero-stats >/dev/null
fi
# The font cache: on a new machine, the first program that asks fontconfig for
# fonts (the window manager, as root) would otherwise scan every font while an
# end-to-end test waits for its first window.
fc-cache >/dev/null 2>&1 || true
passed=0
failed=0
skipped=0
failures=()
# Each skip, with its reason: "NAME (WHERE): REASON".
skips=()
# Each test that failed and then passed when run again: "NAME (PRESET)".
reruns=()
# One line per test run by ctest: "SECONDS<tab>NAME (PRESET)".
timings=$(mktemp)
# Each stage of the check and its wall time in seconds.
stage_names=()
stage_seconds=()
stage_name=""
stage_start=0

# stage NAME: ends the stage running (recording its wall time) and begins
# NAME; no NAME only ends it.
stage() {
    if [ -n "$stage_name" ]; then
        stage_names+=("$stage_name")
        stage_seconds+=($((SECONDS - stage_start)))
    fi
    stage_name="${1:-}"
    stage_start=$SECONDS
    [ -n "$stage_name" ] && echo "== $stage_name"
    return 0
}

# A step's skip: the status 77, as the tests use it, and its reason in the
# last "SKIP:" line it wrote.
SKIP_STATUS=77

# skip_reason FILE: the reason after the last "SKIP:" in FILE, or nothing.
skip_reason() {
    grep -a 'SKIP:' "$1" 2>/dev/null | tail -n 1 | sed 's/.*SKIP: *//'
}

step() {
    local name="$1"
    shift
    echo "== $name"
    local out status
    out=$(mktemp)
    "$@" 2>&1 | tee "$out"
    status=${PIPESTATUS[0]}
    count_step "$name" "$status" "$out"
    rm -f "$out"
}

# count_step NAME STATUS OUTPUT_FILE: counts a step that ended with STATUS as
# passed, skipped (with the reason in its output) or failed.
count_step() {
    local name="$1" status="$2" out="$3"
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
    elif [ "$status" -eq "$SKIP_STATUS" ]; then
        skipped=$((skipped + 1))
        skips+=("$name: $(skip_reason "$out" | grep . || echo "no reason given")")
    else
        failed=$((failed + 1))
        failures+=("$name")
    fi
}

# Work that judges nothing by time (builds, the format checks, the tests of
# the clang and arm64 builds) runs beside a stage of end-to-end tests, which
# mostly wait, at a lower priority, so that the tests keep the processors
# when they want them.
#   beside KIND NAME COMMAND...   starts COMMAND in the background; KIND is
#                                 "step" (counted as a step) or "build"
#                                 (counted only when it fails)
#   beside tests PRESET           runs the test preset PRESET in the
#                                 background, counted test by test as
#                                 run_ctest counts them
#   beside_wait                   waits for each, prints its output and its
#                                 time, and counts it; BESIDE_STATUS[NAME] is
#                                 its status
beside_pids=()
beside_kinds=()
beside_names=()
beside_logs=()
beside_notes=()
declare -A BESIDE_STATUS=()
beside() {
    local kind="$1" name="$2" log
    shift 2
    log=$(mktemp)
    if [ "$kind" = tests ]; then
        set -- ctest --preset "$name" -j "${CTEST_JOBS:-$jobs}" --output-junit "$log.junit"
    fi
    (
        start=$SECONDS
        renice -n 10 -p "$BASHPID" >/dev/null
        "$@"
        status=$?
        echo "$((SECONDS - start))" >"$log.seconds"
        echo "$status" >"$log.status.new" && mv "$log.status.new" "$log.status"
        exit $status
    ) >"$log" 2>&1 </dev/null &
    beside_pids+=($!)
    beside_kinds+=("$kind")
    beside_names+=("$name")
    beside_logs+=("$log")
}
beside_wait() {
    local i status label
    for i in "${!beside_pids[@]}"; do
        # The status comes from the job's own file: bash forgets the status of
        # a job that ended once a new process gets its number (the machine's
        # process numbers wrap at 32768, which a check's builds pass), and
        # wait then answers 127.
        wait "${beside_pids[$i]}" 2>/dev/null
        while [ ! -f "${beside_logs[$i]}.status" ] && kill -0 "${beside_pids[$i]}" 2>/dev/null; do
            sleep 1
        done
        status=$(cat "${beside_logs[$i]}.status" 2>/dev/null || echo 1)
        echo "== ${beside_names[$i]} (ran beside the stage)"
        cat "${beside_logs[$i]}"
        BESIDE_STATUS[${beside_names[$i]}]=$status
        label="${beside_names[$i]}"
        [ "${beside_kinds[$i]}" = tests ] && label="ctest --preset $label"
        beside_notes+=("$(printf '%6d s  %s' "$(cat "${beside_logs[$i]}.seconds" 2>/dev/null || echo 0)" "$label")")
        if [ "${beside_kinds[$i]}" = tests ]; then
            count_ctest "${beside_names[$i]}" "${beside_logs[$i]}" "${beside_logs[$i]}.junit"
        elif [ "${beside_kinds[$i]}" = step ] || [ "$status" -ne 0 ]; then
            count_step "${beside_names[$i]}" "$status" "${beside_logs[$i]}"
        fi
        rm -f "${beside_logs[$i]}" "${beside_logs[$i]}.seconds" "${beside_logs[$i]}.junit" "${beside_logs[$i]}.status"
    done
    beside_pids=()
    beside_kinds=()
    beside_names=()
    beside_logs=()
}

# junit_results FILE: one line per test of ctest's JUnit file FILE,
# "RESULT<tab>SECONDS<tab>NAME<tab>REASON", RESULT being pass, fail or skip.
# A skip is a test that ended with its SKIP_RETURN_CODE (the reason: its last
# "SKIP:" line, as the end-to-end harness and the Wine tests write it), a
# Google Test that skipped itself (its "Skipped" message; ctest counts it as
# passed) or a disabled test. A test ctest could not run is a failure.
junit_results() {
    awk '
        function attr(line, key,    re) {
            re = key "=\"[^\"]*\""
            if (!match(line, re)) return ""
            return substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 3)
        }
        function unescape(text) {
            gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
            gsub(/&apos;/, "\047", text); gsub(/&#10;/, " ", text); gsub(/&amp;/, "\\&", text)
            return text
        }
        function finish(    n, lines, i, reason, result, gtest_skip) {
            n = split(out, lines, "\n")
            reason = ""
            gtest_skip = 0
            for (i = 1; i <= n; i++) {
                if (lines[i] ~ /SKIP:/) { reason = lines[i]; sub(/.*SKIP: */, "", reason) }
                if (lines[i] ~ /^\[  SKIPPED \] [^0-9]/) gtest_skip = 1
                if (lines[i] ~ /: Skipped$/ && i < n && lines[i + 1] !~ /^\[/) reason = lines[i + 1]
            }
            if (status == "fail") result = "fail"
            else if (status == "disabled") { result = "skip"; if (reason == "") reason = "disabled" }
            else if (status == "notrun") {
                if (skipmsg ~ /^SKIP_/) result = "skip"
                else { result = "fail"; reason = skipmsg }
            }
            else if (gtest_skip) result = "skip"
            else result = "pass"
            if (result == "skip" && reason == "") reason = (skipmsg != "" ? skipmsg : "no reason given")
            gsub(/\t/, " ", reason)
            printf "%s\t%s\t%s\t%s\n", result, time, unescape(name), unescape(reason)
        }
        /<testcase / {
            name = attr($0, "name"); time = attr($0, "time"); status = attr($0, "status")
            skipmsg = ""; out = ""; collecting = 0; intest = 1
        }
        intest && /<skipped message="/ { skipmsg = unescape(attr($0, "message")) }
        intest && /<failure message="/ && status == "" { status = "fail" }
        intest {
            line = $0
            if (!collecting && index(line, "<system-out>")) {
                collecting = 1
                line = substr(line, index(line, "<system-out>") + 12)
            }
            if (collecting) {
                done = index(line, "</system-out>")
                if (done) { line = substr(line, 1, done - 1); collecting = 0 }
                out = out line "\n"
                if (done) next
            }
        }
        intest && /<\/testcase>/ { finish(); intest = 0 }
    ' "$1"
}

# Runs a test preset and adds its counts to the totals: passed, failed and
# skipped as its JUnit file has them, each skip with its reason. The preset
# keeps the whole output of passing and skipped tests (ctest keeps 1 kB by
# default): a skip's reason is its last line.
run_ctest() {
    local preset="$1"
    shift
    local log junit
    log=$(mktemp)
    junit=$(mktemp)
    ctest --preset "$preset" -j "${CTEST_JOBS:-$jobs}" --output-junit "$junit" "$@" 2>&1 | tee "$log"
    count_ctest "$preset" "$log" "$junit"
    rm -f "$log" "$junit"
}

# count_ctest PRESET LOG JUNIT: adds the counts of a run of the preset, whose
# output is in LOG and whose JUnit file is JUNIT.
count_ctest() {
    local preset="$1" log="$2" junit="$3" results summary
    summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    if [ -z "$summary" ] || [ ! -s "$junit" ]; then
        failed=$((failed + 1))
        failures+=("ctest --preset $preset (no summary)")
        return
    fi
    results=$(junit_results "$junit")
    local result seconds name reason bad=0 names=""
    while IFS=$'\t' read -r result seconds name reason; do
        [ -n "$result" ] || continue
        printf '%s\t%s (%s)\n' "$seconds" "$name" "$preset" >>"$timings"
        case $result in
            pass) passed=$((passed + 1)) ;;
            skip)
                skipped=$((skipped + 1))
                skips+=("$name ($preset): $reason")
                ;;
            *)
                failed=$((failed + 1))
                bad=$((bad + 1))
                names+="$name "
                ;;
        esac
    done <<<"$results"
    if [ "$bad" -ne 0 ]; then
        # Name them, so that the closing lines alone say what to look at.
        failures+=("$bad test(s) in $preset: $names")
    fi
    # A test ctest ran again (--repeat until-pass) after a failure counts as
    # its last run says, and is named among the closing lines.
    local first
    while read -r first; do
        [ -n "$first" ] || continue
        if printf '%s\n' "$results" | awk -F '\t' -v n="$first" '$3 == n && $1 == "pass" { found = 1 } END { exit !found }'; then
            reruns+=("$first ($preset)")
        fi
    done < <(grep -E 'Test +#[0-9]+: [^ ]+ .*[*]{3}' "$log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .*/\1/' | sort -u)
}

# A virtual X server for whatever needs a display; the end-to-end tests start
# their own on separate display numbers.
. tools/scripts/xvfb.sh
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    xvfb_start || echo "the virtual X server did not start; going on without a display"
fi
wine_tmp=""
cleanup() {
    xvfb_stop
    [ -n "$wine_tmp" ] && rm -rf "$wine_tmp"
    rm -f "$timings"
}
trap cleanup EXIT

# build PRESET: configures and builds the preset, in build/PRESET.
build() {
    cmake --preset "$1" && cmake --build --preset "$1" -j "$jobs"
}
build_sanitize() { build sanitize; }
build_clang() { build clang; }
build_arm64() { build arm64; }
build_windows() { build windows; }
# The game still builds against the SDK's own D3DX (the Wine tests compare
# the two builds' pictures).
build_windows_sdk_d3dx() { build windows-sdk-d3dx; }
# The web build, packaged (its libraries built first from Debian's sources),
# with its tools that the tests run under node, and the browser driver its
# tests use, from the lock file.
build_web() {
    # node trusts the system's certificate authorities, as apt does, besides
    # its own (a proxy's on the way to the registry, say).
    [ -z "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f /etc/ssl/certs/ca-certificates.crt ] &&
        export NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt
    npm ci --prefix tests/web --no-audit --no-fund --loglevel=error && bash tools/packaging/package-web.sh build/web &&
        cmake --build build/web --target replay crtprobe -j "$jobs"
}
sanitize_build="build (AddressSanitizer + UndefinedBehaviorSanitizer)"
clang_build="clang build"
arm64_build="arm64 build (cross-built)"
windows_build="windows build (mingw-w64)"
windows_sdk_build="windows build over the SDK's D3DX"
web_build="web build (emscripten) and its page"

# The builds and checks that run beside the first stage of end-to-end tests.
beside_builds() {
    beside build "$sanitize_build" build_sanitize
    beside build "$clang_build" build_clang
    beside build "$arm64_build" build_arm64
    beside build "$web_build" build_web
    beside step "format" bash tools/scripts/format-check.sh
    beside step "windows syntax check" bash tools/scripts/check-windows-syntax.sh
}

stage "build (RelWithDebInfo)"
if build linux; then
    stage "tests (RelWithDebInfo)"
    run_ctest linux-unit
    # The end-to-end tests, each on its own X display, two at a time: each
    # waits for what it judges (a window, a frame, the focus) rather than for
    # a fixed time, and most of a test is waiting; the frame-limit test, which
    # times frames, runs alone (RUN_SERIAL). The two-minute soak runs beside
    # the others, and so do the sanitizer, clang and arm64 builds and the
    # format checks.
    stage "end-to-end tests and soak (RelWithDebInfo), the sanitizer, clang, arm64 and web builds and format checks beside them"
    beside_builds
    run_ctest linux-e2e
    beside_wait
else
    failed=$((failed + 1))
    failures+=("build")
    stage "the sanitizer, clang, arm64 and web builds and format checks"
    beside_builds
    beside_wait
fi

# The clang build's unit tests, and the arm64 build's under qemu (with its
# package and one short demo played by its game), judge nothing by time:
# they run beside the next stage, when their builds were made.
beside_other_tests() {
    [ "${BESIDE_STATUS[$clang_build]:-1}" -eq 0 ] && beside tests clang
    [ "${BESIDE_STATUS[$arm64_build]:-1}" -eq 0 ] && beside tests arm64
    return 0
}

if [ "${BESIDE_STATUS[$sanitize_build]:-1}" -eq 0 ]; then
    . tools/scripts/sanitizer.sh
    stage "tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
    sanitizer_run "$root" run_ctest sanitize-unit
    # The real game under the sanitizers: the same end-to-end tests and soak
    # as above, two at a time, with the Windows builds and the Wine prefix
    # made beside them. The harness fails a test on any sanitizer report the
    # game writes; the soak does not judge resident memory here.
    stage "end-to-end tests and soak (AddressSanitizer + UndefinedBehaviorSanitizer), the Windows builds and the clang and arm64 tests beside them"
    beside build "$windows_build" build_windows
    beside build "$windows_sdk_build" build_windows_sdk_d3dx
    beside_other_tests
    sanitizer_run "$root" run_ctest sanitize-e2e
    beside_wait
else
    stage "the Windows builds, and the clang and arm64 tests"
    beside build "$windows_build" build_windows
    beside build "$windows_sdk_build" build_windows_sdk_d3dx
    beside_other_tests
    beside_wait
fi

# The Windows build, packaged and run under Wine (its unit tests, then the
# Linux build's tests of it), all in one fresh Wine prefix made for this run.
stage "windows tests under Wine"
wine_tmp="$(mktemp -d)"
export WINEPREFIX="$wine_tmp/prefix" VALDRUNE_WINDOWS_BUILD_DIR="$root/build/windows" \
    VALDRUNE_WINDOWS_SDK_D3DX_BUILD_DIR="$root/build/windows-sdk-d3dx"
. tests/wine/wine_env.sh
if ! wine_find_loader; then
    failed=$((failed + 1))
    failures+=("windows: no Wine loader")
elif [ "${BESIDE_STATUS[$windows_build]:-1}" -eq 0 ]; then
    step "windows package" bash tools/packaging/package-windows.sh build/windows
    if wine_ensure_prefix; then
        # One Wine server, with its services already started, for all the
        # unit tests spares each of them Wine's start-up.
        "$WINE_SERVER" -p
        "$WINE_LOADER" cmd /c exit 0 >/dev/null 2>&1 </dev/null
        # A Windows test program under Wine has, about once in ten runs of
        # this stage, ended at once with no word of its own (status 3 just
        # after its first test started; once with nothing printed at all),
        # never the same test twice: such a test is run once more, and named
        # below if it passed then. A test that fails twice fails.
        run_ctest windows --repeat until-pass:2
        "$WINE_SERVER" -k
        wine_wait_idle
        run_ctest linux-wine
        # Reported, not judged: the scene is random per run.
        step "windows: screenshots of both builds compared" \
            bash tests/wine/compare_builds.sh build/linux/3DValdrune build/windows 5 build/windows/compare
    else
        failed=$((failed + 1))
        failures+=("windows: Wine prefix")
    fi
fi
rm -rf "$wine_tmp"
wine_tmp=""
unset WINEPREFIX VALDRUNE_WINDOWS_BUILD_DIR VALDRUNE_WINDOWS_SDK_D3DX_BUILD_DIR
# The web build's page in headless Chromium and its tools under node, on their
# own: a browser with a software rasteriser takes several processors, which
# the sanitized game beside it would miss.
if [ "${BESIDE_STATUS[$web_build]:-1}" -eq 0 ]; then
    stage "web tests (headless Chromium, node)"
    run_ctest linux-web
fi
if [ -f fuzz/run.sh ]; then
    stage "fuzz targets"
    step "fuzz targets" bash fuzz/run.sh "${FUZZ_SECONDS:-60}"
fi
stage

echo
echo "wall time of each stage:"
for i in "${!stage_names[@]}"; do
    printf '  %6d s  %s\n' "${stage_seconds[$i]}" "${stage_names[$i]}"
done
if [ ${#beside_notes[@]} -ne 0 ]; then
    echo "wall time of what ran beside the stages:"
    printf '  %s\n' "${beside_notes[@]}"
fi
if [ -s "$timings" ]; then
    echo "the ten slowest tests:"
    sort -t $'\t' -k1,1 -g -r "$timings" | head -n 10 | while IFS=$'\t' read -r seconds name; do
        printf '  %8.1f s  %s\n' "$seconds" "$name"
    done
fi
if [ "$skipped" -ne 0 ]; then
    # A skip checked nothing: a timing test skipped on a busy machine did not
    # judge what it exists to judge.
    echo "skipped, so not checked:"
    printf '  %s\n' "${skips[@]}"
fi
if [ ${#reruns[@]} -ne 0 ]; then
    echo "passed when run again, after a first run that failed:"
    printf '  %s\n' "${reruns[@]}"
fi
if [ "$failed" -ne 0 ]; then
    printf 'failed: %s\n' "${failures[@]}"
fi
echo "check: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]

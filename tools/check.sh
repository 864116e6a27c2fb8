#!/usr/bin/env bash
# Builds everything and runs every test: the unit, rendering and end-to-end
# tests (under a virtual X server) and the two-minute soak, the same tests and
# soak again under AddressSanitizer and UndefinedBehaviorSanitizer (a report
# ends a program with status 23; see tools/sanitizer.sh), the Windows syntax
# check of the game code, the Windows build with its package and its tests
# under Wine (and the Windows build over the SDK's D3DX), and each fuzz target for a bounded time.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/deps.sh test || exit 1

jobs=$(nproc)
# The font cache: on a new machine, the first program that asks fontconfig for
# fonts (the window manager, as root) would otherwise scan every font while an
# end-to-end test waits for its first window.
fc-cache >/dev/null 2>&1 || true
passed=0
failed=0
failures=()

step() {
    local name="$1"
    shift
    echo "== $name"
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        failures+=("$name")
    fi
}

# Runs ctest in a build directory and adds its counts to the totals.
run_ctest() {
    local dir="$1"
    shift
    local log
    log=$(mktemp)
    ctest --test-dir "$dir" --output-on-failure --timeout 600 -j "${CTEST_JOBS:-$jobs}" "$@" 2>&1 | tee "$log"
    local summary
    summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    rm -f "$log"
    if [ -z "$summary" ]; then
        failed=$((failed + 1))
        failures+=("ctest in $dir (no summary)")
        return
    fi
    local bad total
    bad=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    total=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/')
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    if [ "$bad" -ne 0 ]; then
        # Name them, so that the closing lines alone say what to look at.
        local names
        names=$(sed -n 's/^[0-9]*:\(.*\)$/\1/p' "$dir/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | tr '\n' ' ')
        failures+=("$bad test(s) in $dir: ${names:-see above}")
    fi
}

# A virtual X server for whatever needs a display; the end-to-end tests start
# their own on separate display numbers.
. tools/xvfb.sh
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    xvfb_start || echo "the virtual X server did not start; going on without a display"
fi
wine_tmp=""
cleanup() {
    xvfb_stop
    [ -n "$wine_tmp" ] && rm -rf "$wine_tmp"
}
trap cleanup EXIT

echo "== build (RelWithDebInfo)"
if cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDRUNE_BENCH=ON &&
    cmake --build build/check -j "$jobs"; then
    run_ctest build/check -LE 'wine|e2e'
    # The end-to-end tests judge what a real window shows within a few
    # seconds; one at a time, they do not starve each other of the two cores.
    CTEST_JOBS=1 run_ctest build/check -L e2e
else
    failed=$((failed + 1))
    failures+=("build")
fi

echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer)"
if cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVALDRUNE_SANITIZE=ON -DVALDRUNE_BENCH=OFF &&
    cmake --build build/sanitize -j "$jobs"; then
    . tools/sanitizer.sh
    sanitizer_run "$root" run_ctest build/sanitize -LE 'e2e|wine'
    # The real game under the sanitizers: the same end-to-end tests and soak
    # as above, one at a time. The harness fails a test on any sanitizer
    # report the game writes; the soak does not judge resident memory here.
    echo "== end-to-end tests and soak (AddressSanitizer + UndefinedBehaviorSanitizer)"
    sanitize_e2e_start=$SECONDS
    CTEST_JOBS=1 sanitizer_run "$root" run_ctest build/sanitize -L e2e
    echo "== end-to-end tests and soak under the sanitizers: $((SECONDS - sanitize_e2e_start)) s"
else
    failed=$((failed + 1))
    failures+=("sanitizer build")
fi

step "format" bash tools/format-check.sh
step "windows syntax check" bash tools/check-windows-syntax.sh

# The Windows build: cross-compiled, packaged, and run under Wine (its unit
# tests, then the Linux build's smoke and message-box tests), all in one fresh
# Wine prefix made for this run.
echo "== windows build (mingw-w64) and tests under Wine"
windows_start=$SECONDS
wine_tmp="$(mktemp -d)"
export WINEPREFIX="$wine_tmp/prefix" VALDRUNE_WINDOWS_BUILD_DIR="$root/build/win" \
    VALDRUNE_WINDOWS_SDK_D3DX_BUILD_DIR="$root/build/win-sdkd3dx"
. tests/windows_build/wine_env.sh
if ! wine_find_loader; then
    failed=$((failed + 1))
    failures+=("windows: no Wine loader")
elif cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake && cmake --build build/win -j "$jobs"; then
    step "windows package" bash tools/package-windows.sh build/win
    # The game still builds against the SDK's own D3DX (the Wine tests
    # compare the two builds' pictures).
    step "windows build over the SDK's D3DX" bash -c "cmake -S . -B build/win-sdkd3dx -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDRUNE_TESTS=OFF -DVALDRUNE_SDK_D3DX=ON \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake && cmake --build build/win-sdkd3dx -j $jobs"
    if wine_ensure_prefix; then
        # One Wine server, with its services already started, for all the
        # unit tests spares each of them Wine's start-up.
        "$WINE_SERVER" -p
        "$WINE_LOADER" cmd /c exit 0 >/dev/null 2>&1 </dev/null
        run_ctest build/win
        "$WINE_SERVER" -k
        wine_wait_idle
        run_ctest build/check -L wine
        # Reported, not judged: the scene is random per run.
        step "windows: screenshots of both builds compared" \
            bash tests/windows_build/compare_builds.sh build/check/3DValdrune build/win 5 build/win/compare
    else
        failed=$((failed + 1))
        failures+=("windows: Wine prefix")
    fi
else
    failed=$((failed + 1))
    failures+=("windows build")
fi
rm -rf "$wine_tmp"
wine_tmp=""
unset WINEPREFIX VALDRUNE_WINDOWS_BUILD_DIR VALDRUNE_WINDOWS_SDK_D3DX_BUILD_DIR
echo "== windows: $((SECONDS - windows_start)) s"
if [ -f fuzz/run.sh ]; then
    step "fuzz targets" bash fuzz/run.sh "${FUZZ_SECONDS:-60}"
fi

echo
if [ "$failed" -ne 0 ]; then
    printf 'failed: %s\n' "${failures[@]}"
fi
echo "check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

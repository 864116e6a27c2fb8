#!/usr/bin/env bash
# One game on every build: the replay tool of this build (Linux on x86-64,
# GCC), of the clang build, of the arm64 build under qemu and of the Windows
# build under Wine plays every checked-in demo and must write the expected
# trace byte for byte. tests/tools/replay/trace_check.sh compares them and
# names the build, the frame and the field of the first difference.
#   demo_traces.sh SOURCE_DIR LINUX_REPLAY WINDOWS_BUILD_DIR CLANG_BUILD_DIR ARM64_BUILD_DIR
# ($VALDRUNE_WINDOWS_BUILD_DIR, $VALDRUNE_CLANG_BUILD_DIR and
# $VALDRUNE_ARM64_BUILD_DIR, when set, replace the folders; each tool is
# built there when missing, a folder without a build configured with the
# preset of the same kind.) Skips (exit 77) without Wine, a compiler or qemu.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/wine_env.sh"
. "$here/x_session.sh"

source_dir="$(cd "$1" && pwd)"
linux_tool="$2"
windows_dir="${VALDRUNE_WINDOWS_BUILD_DIR:-$3}"
clang_dir="${VALDRUNE_CLANG_BUILD_DIR:-$4}"
arm64_dir="${VALDRUNE_ARM64_BUILD_DIR:-$5}"

skip() {
    echo "demo-traces: SKIP: $*"
    exit 77
}
wine_find_loader || skip "no Wine loader (install wine64)"
for tool in x86_64-w64-mingw32-g++-posix clang++ aarch64-linux-gnu-g++ qemu-aarch64-static; do
    command -v "$tool" >/dev/null || skip "no $tool (bash tools/deps.sh test)"
done

wine_work_start
fail() {
    echo "demo-traces: FAIL: $*"
    exit 1
}

# replay_in PRESET FOLDER: builds the replay tool in FOLDER (configured with
# PRESET when it has no build); sets tool to its path and dir to the folder's.
replay_in() {
    local preset="$1"
    dir="$2"
    mkdir -p "$dir" && dir="$(cd "$dir" && pwd)" || fail "no build folder $dir"
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$source_dir" --preset "$preset" -B "$dir" >"$work/$preset.log" 2>&1 ||
            fail "configuring $dir: $(tail -n 5 "$work/$preset.log")"
    fi
    cmake --build "$dir" --target replay >"$work/$preset.log" 2>&1 ||
        fail "building the $preset replay tool: $(tail -n 5 "$work/$preset.log")"
    for tool in "$dir/tools/programs/replay/replay" "$dir/tools/programs/replay/replay.exe"; do
        [ -f "$tool" ] && return 0
    done
    fail "no replay tool in $dir (configured without tests?)"
}
replay_in windows "$windows_dir"
windows_tool=$tool
replay_in clang "$clang_dir"
clang_tool=$tool
replay_in arm64 "$arm64_dir"
# The arm64 build's emulator, as its toolchain put it in the cache.
arm64_tool="$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$dir/CMakeCache.txt" | tr ';' ' ') $tool"
[[ $arm64_tool != " "* ]] || fail "the arm64 build in $dir names no emulator"

x_session_start || fail "no X server"
wine_use_prefix || fail "could not create the Wine prefix"

# Wine reads the Linux paths through its Z: drive.
bash "$source_dir/tests/tools/replay/trace_check.sh" "$source_dir" "linux=$linux_tool" "clang=$clang_tool" \
    "arm64=$arm64_tool" "windows=$WINE_LOADER $windows_tool" </dev/null

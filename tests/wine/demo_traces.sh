#!/usr/bin/env bash
# One game on both systems: the Windows build of the replay tool, under Wine,
# plays every checked-in demo and must write the Linux build's trace byte for
# byte. At the first difference it names the frame and the field.
#   demo_traces.sh SOURCE_DIR LINUX_REPLAY WINDOWS_BUILD_DIR
# ($VALDRUNE_WINDOWS_BUILD_DIR, when set, replaces WINDOWS_BUILD_DIR; the
# Windows tool is built there when missing.) Skips (exit 77) without Wine or
# the cross compiler.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/wine_env.sh"
. "$here/x_session.sh"

source_dir="$(cd "$1" && pwd)"
linux_tool="$2"
build_dir="${VALDRUNE_WINDOWS_BUILD_DIR:-$3}"

wine_find_loader || { echo "demo-traces: SKIP: no Wine loader (install wine64)"; exit 77; }
command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "demo-traces: SKIP: no cross compiler"; exit 77; }

wine_work_start
fail() {
    echo "demo-traces: FAIL: $*"
    exit 1
}

mkdir -p "$build_dir" && build_dir="$(cd "$build_dir" && pwd)" || fail "no build folder $build_dir"
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$source_dir" --preset windows -B "$build_dir" >/dev/null || fail "configuring $build_dir"
fi
cmake --build "$build_dir" --target replay >/dev/null || fail "building the Windows replay tool"
windows_tool="$build_dir/tools/programs/replay/replay.exe"
[ -f "$windows_tool" ] || fail "no $windows_tool (configured without tests?)"

x_session_start || fail "no X server"
if [ -z "${WINEPREFIX:-}" ]; then
    export WINEPREFIX="$work/prefix"
    own_prefix=1
fi
wine_ensure_prefix || fail "could not create the Wine prefix"

status=0
count=0
for demo in "$source_dir"/tests/fixtures/demos/*.demo; do
    [ -f "$demo" ] || continue
    name=$(basename "$demo" .demo)
    count=$((count + 1))
    (cd "$source_dir" && "$linux_tool" "$demo" -o "$work/$name.linux") || fail "$name: the Linux tool failed"
    # Wine reads the Linux path through its Z: drive.
    (cd "$source_dir" && "$WINE_LOADER" "$windows_tool" "$demo" -o "$work/$name.windows" </dev/null \
        >"$work/$name.out" 2>"$work/$name.err") ||
        fail "$name: the Windows tool failed: $(grep -v '^[0-9a-f]*:fixme:' "$work/$name.err" | head -n 5)"
    if cmp -s "$work/$name.linux" "$work/$name.windows"; then
        echo "demo-traces: $name: $(wc -l <"$work/$name.linux") frames, the same on both builds"
        continue
    fi
    status=1
    awk -v name="$name" '
        NR == FNR { want[FNR] = $0; next }
        $0 != want[FNR] {
            n = split(want[FNR], a, " "); split($0, b, " ")
            for (i = 1; i <= n; i++) if (a[i] != b[i]) break
            printf "demo-traces: FAIL: %s: frame %d: Linux %s, Windows %s\n", name, FNR, a[i], b[i]
            exit
        }
    ' "$work/$name.linux" "$work/$name.windows"
    cmp "$work/$name.linux" "$work/$name.windows" | head -n 1
done
[ "$count" -gt 0 ] || fail "no demos in tests/fixtures/demos"
exit $status

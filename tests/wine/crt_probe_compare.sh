#!/usr/bin/env bash
# Runs tools/programs/crtprobe on both builds: ours on Linux (the C runtime's generator
# and maths of platform/common/crt) and the Windows one under Wine, on its own
# X server, once it has made a Direct3D 9 device as the game does (which sets
# the x87's precision control, as while the game plays). Their outputs,
# rand() sequences and the sine, cosine, tangent, square root and atan2 of
# about 130 000 arguments in hex bits, must be byte for byte the same; on a
# difference the script counts the differing results per function and shows
# the first of them. The Windows crtprobe then runs again without a device:
# its output may differ only in the sine and cosine of arguments of 2^63 and
# more, the ones the runtime reduces with an addition the precision control
# rounds (the count is printed).
#   crt_probe_compare.sh SOURCE_DIR LINUX_CRTPROBE WINDOWS_BUILD_DIR
# ($VALDRUNE_WINDOWS_BUILD_DIR, when set, replaces WINDOWS_BUILD_DIR; the
# Windows crtprobe is built there when missing.) Skips (exit 77) without Wine,
# the cross compiler or Xvfb.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/wine_env.sh"
. "$here/x_session.sh"

source_dir="$(cd "$1" && pwd)"
linux_probe="$2"
build_dir="${VALDRUNE_WINDOWS_BUILD_DIR:-$3}"

wine_find_loader || { echo "crt-probe: SKIP: no Wine loader (install wine64)"; exit 77; }
command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "crt-probe: SKIP: no mingw-w64 cross compiler"; exit 77; }
command -v Xvfb >/dev/null || { echo "crt-probe: SKIP: Xvfb not found"; exit 77; }

work="$(mktemp -d)"
own_prefix=0
cleanup() {
    [ "$own_prefix" -eq 0 ] || "$WINE_SERVER" -k 2>/dev/null
    wine_wait_idle
    x_session_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "crt-probe: FAIL: $*"
    exit 1
}

mkdir -p "$build_dir" && build_dir="$(cd "$build_dir" && pwd)" || fail "no build folder $build_dir"
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$source_dir" --preset windows -B "$build_dir" -DVALDRUNE_TESTS=OFF >/dev/null ||
        fail "configuring $build_dir"
fi
cmake --build "$build_dir" --target crtprobe >/dev/null || fail "building the Windows crtprobe"

"$linux_probe" >"$work/linux.txt" || fail "the Linux crtprobe failed (status $?)"
if [ -z "${WINEPREFIX:-}" ]; then
    export WINEPREFIX="$work/prefix"
    own_prefix=1
fi
wine_ensure_prefix || fail "creating the Wine prefix $WINEPREFIX"
x_session_start || fail "starting Xvfb"
windows_probe="$build_dir/tools/programs/crtprobe/crtprobe.exe"
"$WINE_LOADER" "$windows_probe" --device >"$work/windows.txt" 2>"$work/windows.err" </dev/null ||
    fail "the Windows crtprobe failed (status $?): $(head -c 2000 "$work/windows.err")"
"$WINE_LOADER" "$windows_probe" >"$work/windows-no-device.txt" 2>"$work/windows-no-device.err" </dev/null ||
    fail "the Windows crtprobe without a device failed (status $?): $(head -c 2000 "$work/windows-no-device.err")"

# Without the device: only float lines of arguments of magnitude 2^63 or
# more (bits 5F000000 to 7F7FFFFF, either sign) may differ, in their sine
# and cosine.
no_device=$(paste -d '\n' "$work/windows.txt" "$work/windows-no-device.txt" | awk '
    function hex(text,    i, v) {
        v = 0
        for (i = 1; i <= length(text); i++) v = v * 16 + index("0123456789ABCDEF", substr(text, i, 1)) - 1
        return v
    }
    NR % 2 == 1 { with = $0; next }
    $0 != with {
        differ++
        # "SET BITS: sin S cos C sincos S C tan T sqrt Q"
        n = split(with, a, " "); split($0, b, " ")
        bits = hex(substr(a[2], 1, 8))
        if (bits >= 2147483648) bits -= 2147483648
        if (n != 13 || a[3] != "sin" || a[1] a[2] != b[1] b[2] || bits < 1593835520 || a[11] != b[11] || a[13] != b[13]) {
            print "unexpected: " with " / " $0
            exit 1
        }
    }
    END { print differ + 0 }')
[ $? -eq 0 ] || fail "without a device the Windows build differs elsewhere: $no_device"
echo "crt-probe: without a device the Windows build differs in $no_device lines, all of arguments from 2^63 on"

lines=$(wc -l <"$work/linux.txt")
if cmp -s "$work/linux.txt" "$work/windows.txt"; then
    echo "crt-probe: both builds print the same $lines lines"
    exit 0
fi

# Lines are "SET ARGUMENTS: NAME VALUE... NAME VALUE..." or "rand...: VALUE...";
# a result is a name with its values.
echo "crt-probe: the builds differ (Linux first, Windows second):"
diff "$work/linux.txt" "$work/windows.txt" | head -n 20
paste -d '\n' "$work/linux.txt" "$work/windows.txt" | awk '
    function results(line, out,    n, i, words, key) {
        split("", out)
        if (line ~ /^s?rand/) { out["rand"] = line; return }
        n = split(substr(line, index(line, ": ") + 2), words, " ")
        for (i = 1; i <= n; i++) {
            if (words[i] ~ /^[0-9A-F]+$/) out[key] = out[key] " " words[i]
            else key = words[i]
        }
    }
    NR % 2 == 1 { ours = $0; next }
    {
        results(ours, a)
        results($0, b)
        for (k in a) { total[k]++; if (!(k in b) || a[k] != b[k]) differ[k]++ }
    }
    END { for (k in total) printf "  %-8s %6d of %6d differ\n", k, differ[k], total[k] }' | sort
fail "the outputs differ"

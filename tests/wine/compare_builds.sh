#!/usr/bin/env bash
# Takes a screenshot of the Linux build and of the Windows build (under Wine)
# of the game after the same number of seconds, each on its own virtual X
# server, and reports how much the two window images differ. The terrain is
# random per run, so the figures are a rough guide, not a pass mark: the
# script fails only when a build cannot be started or photographed.
#   compare_builds.sh LINUX_EXE WINDOWS_BUILD_DIR [SECONDS] [OUT_DIR]
# Both run with ./data from the source tree beside them. The images and the
# difference image are kept in OUT_DIR when given.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
. "$here/wine_env.sh"
. "$here/x_session.sh"

if [ $# -lt 2 ]; then
    echo "usage: $0 LINUX_EXE WINDOWS_BUILD_DIR [SECONDS] [OUT_DIR]" >&2
    exit 2
fi
linux_exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
build_dir="$(mkdir -p "$2" && cd "$2" && pwd)"
seconds="${3:-5}"
out_dir="${4:-}"

wine_find_loader || { echo "compare: SKIP: no Wine loader (install wine64)"; exit 77; }
[ -x "$linux_exe" ] || { echo "compare: $linux_exe not found" >&2; exit 1; }

wine_work_start

bash "$source_dir/tools/packaging/package-windows.sh" "$build_dir" >/dev/null || { echo "compare: packaging failed" >&2; exit 1; }
(cd "$work" && cmake -E tar xf "$build_dir/3DValdrune-windows.zip") || exit 1
mkdir -p "$work/linux" && cp -r "$source_dir/data" "$work/linux/" || exit 1
wine_use_prefix || { echo "compare: could not create the Wine prefix" >&2; exit 1; }

# shoot NAME DIR COMMAND...: runs COMMAND in DIR, photographs its window after
# $seconds seconds, then ends it with Escape.
shoot() {
    local name="$1" dir="$2"
    shift 2
    x_session_start || return 1
    (cd "$dir" && exec "$@") >"$work/$name.log" 2>&1 &
    game_pid=$!
    if ! x_session_wait_window 60; then
        echo "compare: $name: no window" >&2
        cat "$work/$name.log" >&2
        return 1
    fi
    sleep "$seconds"
    x_session_window_image "$work/$name.png" || return 1
    echo "compare: $name: $(identify -format '%wx%h' "$work/$name.png") after $seconds s," \
        "mean grey $(x_session_mean "$work/$name.png")"
    xdotool mousemove --sync 400 300 key Escape
    if ! x_session_wait_exit "$game_pid" 15; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    game_pid=""
    wine_wait_idle
    x_session_stop
}

shoot linux "$work/linux" "$linux_exe" || exit 1
shoot windows "$work/3DValdrune" "$WINE_LOADER" 3DValdrune.exe || exit 1

# The two windows' client areas may differ by a few pixels of frame; both are
# scaled to the same size before comparing.
size="$(identify -format '%wx%h' "$work/linux.png")"
convert "$work/windows.png" -resize "${size}!" "$work/windows-scaled.png"
rmse="$(compare -metric RMSE "$work/linux.png" "$work/windows-scaled.png" "$work/difference.png" 2>&1)"
ae="$(compare -metric AE -fuzz 10% "$work/linux.png" "$work/windows-scaled.png" null: 2>&1)"
pixels="$(identify -format '%[fx:w*h]' "$work/linux.png")"
echo "compare: RMSE $rmse; pixels differing by more than 10%: $ae of $pixels"
if [ -n "$out_dir" ]; then
    mkdir -p "$out_dir" && cp "$work/linux.png" "$work/windows.png" "$work/difference.png" "$out_dir/"
fi
exit 0

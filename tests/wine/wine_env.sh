# Shared by the scripts that run the Windows build under Wine; source it.
#   wine_find_loader     sets WINE_LOADER and WINE_SERVER, or returns 1
#   wine_ensure_prefix   creates $WINEPREFIX once (safe to call concurrently)
# Output of Wine itself is silenced (WINEDEBUG=-all) unless the caller set it.

export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64

wine_find_loader() {
    local candidate
    WINE_LOADER=""
    for candidate in "${VALDRUNE_WINE:-}" "$(command -v wine64 2>/dev/null)" /usr/lib/wine/wine64 \
        "$(command -v wine 2>/dev/null)"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            WINE_LOADER="$candidate"
            break
        fi
    done
    [ -n "$WINE_LOADER" ] || return 1
    WINE_SERVER=""
    for candidate in "$(dirname "$WINE_LOADER")/wineserver" /usr/lib/wine/wineserver \
        "$(command -v wineserver 2>/dev/null)"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            WINE_SERVER="$candidate"
            break
        fi
    done
    export WINELOADER="$WINE_LOADER"
    [ -z "$WINE_SERVER" ] || export WINESERVER="$WINE_SERVER"
    return 0
}

# The first start of Wine in an empty prefix takes several seconds and must not
# race with another one, so it happens here, under a lock, before any program
# runs. The Mono and Gecko installers are skipped: nothing here needs them.
# Wine's Direct3D is set to make its OpenGL calls on the calling thread
# (csmt=0): its command-stream thread spin-waits for work, and without a GPU
# that takes a processor from llvmpipe; a demo under Wine plays 1.5 times as
# fast without it, on half the processor time. What the game asks of
# Direct3D is the same either way.
wine_ensure_prefix() {
    [ -n "${WINEPREFIX:-}" ] || { echo "wine_ensure_prefix: WINEPREFIX is not set" >&2; return 1; }
    mkdir -p "$WINEPREFIX" || return 1
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.valdrune-ready" ]; then
            WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE_LOADER" wineboot -i >/dev/null 2>&1
            "$WINE_LOADER" reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f >/dev/null 2>&1 ||
                exit 1
            [ -z "${WINE_SERVER:-}" ] || "$WINE_SERVER" -w
            [ -f "$WINEPREFIX/system.reg" ] && touch "$WINEPREFIX/.valdrune-ready"
        fi
        [ -f "$WINEPREFIX/.valdrune-ready" ]
    ) 9>"$WINEPREFIX/.valdrune-lock"
}

# Wine's desktop process stays bound to the X display of the program that
# started it, as long as the prefix's server runs. A script that ran a program
# on its own X server calls this after the program ended and before that X
# server goes away, so the next program (on another display) starts afresh.
wine_wait_idle() {
    [ -n "${WINE_SERVER:-}" ] || return 0
    timeout 30 "$WINE_SERVER" -w 2>/dev/null
}

# A work folder for a script that runs programs under Wine on its own X
# server (the caller sources x_session.sh): makes $work and, at exit, ends the
# program in $game_pid, the Wine server of a prefix made for this run (see
# wine_use_prefix), waits for Wine to go idle, stops the X server and removes
# the folder. Sets work, game_pid (empty; the caller sets it to the program it
# starts) and own_prefix (0).
wine_work_start() {
    work="$(mktemp -d)"
    game_pid=""
    own_prefix=0
    trap wine_work_cleanup EXIT
}

wine_work_cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    [ "$own_prefix" -eq 0 ] || "$WINE_SERVER" -k 2>/dev/null
    wine_wait_idle
    x_session_stop
    rm -rf "$work"
}

# Makes sure a Wine prefix exists: $WINEPREFIX, or when it is not set a fresh
# one in the work folder, whose Wine server is then ended at exit.
wine_use_prefix() {
    if [ -z "${WINEPREFIX:-}" ]; then
        export WINEPREFIX="$work/prefix"
        own_prefix=1
    fi
    wine_ensure_prefix
}

# The shared start of the tests that run the packaged game under Wine. The
# caller sources x_session.sh and defines fail() first. Skips (exit 77) when
# Wine, the cross compiler or the X tools are missing; makes the work folder
# (wine_work_start); builds the package in the Windows build folder and
# unpacks it into $work/3DValdrune; makes sure a Wine prefix exists
# (wine_use_prefix).
#   wine_game_test_setup NAME SOURCE_DIR WINDOWS_BUILD_DIR
# ($VALDRUNE_WINDOWS_BUILD_DIR, when set, replaces WINDOWS_BUILD_DIR.)
# Sets source_dir and build_dir, and what wine_work_start sets.
wine_game_test_setup() {
    local name="$1" tool
    source_dir="$(cd "$2" && pwd)"
    build_dir="${VALDRUNE_WINDOWS_BUILD_DIR:-$3}"
    build_dir="$(mkdir -p "$build_dir" && cd "$build_dir" && pwd)"
    wine_find_loader || { echo "$name: SKIP: no Wine loader (install wine64)"; exit 77; }
    for tool in x86_64-w64-mingw32-g++-posix Xvfb xdotool xwininfo import convert; do
        command -v "$tool" >/dev/null || { echo "$name: SKIP: $tool not found"; exit 77; }
    done

    wine_work_start

    # The game runs from the unpacked package, as a Windows user would start
    # it; it reads ./data relative to its working directory.
    bash "$source_dir/tools/packaging/package-windows.sh" "$build_dir" >/dev/null || fail "building the Windows package"
    (cd "$work" && cmake -E tar xf "$build_dir/3DValdrune-windows.zip") || fail "unpacking the package"
    [ -f "$work/3DValdrune/3DValdrune.exe" ] && [ -d "$work/3DValdrune/data" ] ||
        fail "the package lacks the game or data/"

    wine_use_prefix || fail "creating the Wine prefix $WINEPREFIX"
}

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
wine_ensure_prefix() {
    [ -n "${WINEPREFIX:-}" ] || { echo "wine_ensure_prefix: WINEPREFIX is not set" >&2; return 1; }
    mkdir -p "$WINEPREFIX" || return 1
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE_LOADER" wineboot -i >/dev/null 2>&1
            [ -z "${WINE_SERVER:-}" ] || "$WINE_SERVER" -w
        fi
        [ -f "$WINEPREFIX/system.reg" ]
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

#!/usr/bin/env bash
# Runs a Windows program under Wine; the Windows build uses it as the emulator
# of its tests.
#   wine_run.sh DEFAULT_PREFIX PROGRAM [ARGS...]
# The prefix is $WINEPREFIX when set (tools/check.sh makes one per run),
# otherwise DEFAULT_PREFIX, created on first use.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/wine/wine_env.sh
. "$here/wine_env.sh"
if [ $# -lt 2 ]; then
    echo "usage: $0 DEFAULT_PREFIX PROGRAM [ARGS...]" >&2
    exit 2
fi
prefix="${WINEPREFIX:-$1}"
shift
# Wine accepts only an absolute prefix path.
mkdir -p "$prefix" && WINEPREFIX="$(cd "$prefix" && pwd)" && export WINEPREFIX || exit 1
if ! wine_find_loader; then
    echo "wine_run: no Wine loader found (install wine64)" >&2
    exit 127
fi
wine_ensure_prefix || { echo "wine_run: could not create the Wine prefix $WINEPREFIX" >&2; exit 1; }
# Wine's background processes (services, the desktop) may outlive the program
# and would keep a pipe on our standard output open, so the caller (ctest)
# would wait for them. The program writes to files instead, copied out after.
out="$(mktemp)"
err="$(mktemp)"
"$WINE_LOADER" "$@" >"$out" 2>"$err" </dev/null
status=$?
cat "$out"
cat "$err" >&2
# A program that fails before it prints anything (its output is buffered in
# a file, and lost if it dies) would otherwise leave no trace of why.
if [ "$status" -ne 0 ]; then
    printf 'wine_run: %s ended with status %d after printing %d bytes\n' "$1" "$status" \
        "$(($(wc -c <"$out") + $(wc -c <"$err")))" >&2
fi
rm -f "$out" "$err"
exit "$status"

#!/usr/bin/env bash
# A signal while start-up waits in a blocking call ends the program at once with status 1.
# SIGTERM or SIGINT ends it within a second with one line on standard error,
# instead of waiting for the call to return. A sanitizer report on its
# standard error fails the test first.
# Usage: startup_signal.sh BLOCKED_STARTUP_BINARY
[[ -x $1 ]] || { echo "SKIP: not built: $1"; exit 77; }
# shellcheck source=../../tools/scripts/sanitizer.sh
source "$(dirname "$0")/../../tools/scripts/sanitizer.sh"
tmp=$(mktemp -d)
pid=""
cleanup()
{
    [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
mkfifo "$tmp/asset.x" || { echo "FAIL: mkfifo"; exit 1; }
# How long both start-ups may take together: the test's time limit (180 s, in
# tests/e2e/CMakeLists.txt) less a margin for the rest, so that a program that
# never says it waits fails here, saying so, rather than at that limit.
deadline=$((SECONDS + 150))
for signal in TERM INT; do
    # The files exist before the program does: its shell opens them only once
    # it runs, which on a busy machine comes after the first look.
    : >"$tmp/out"
    : >"$tmp/err"
    "$1" "$tmp/asset.x" >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    # Until the program says it waits, however long a loaded machine takes to
    # start it (the sanitized build has taken over 5 s); a program that ends
    # first fails the test at once.
    while ((SECONDS < deadline)); do
        grep -qs waiting "$tmp/out" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if ! grep -qs waiting "$tmp/out"; then
        if kill -0 "$pid" 2>/dev/null; then
            echo "FAIL: the program did not say it waits within the test's time"
        else
            wait "$pid"
            echo "FAIL: the program ended (status $?) before it said it waits: $(head -c 2000 "$tmp/err")"
        fi
        exit 1
    fi
    sleep 0.2
    kill -"$signal" "$pid"
    status=timeout
    for ((i = 0; i < 20; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            break
        fi
        sleep 0.05
    done
    if report=$(sanitizer_report "$tmp/err"); then
        echo "FAIL: SIG$signal during start-up: status $status and a sanitizer report (first lines):"
        echo "$report"
        exit 1
    fi
    [[ $status == 1 ]] || { echo "FAIL: SIG$signal during start-up: status $status, expected 1 within 1 s"; exit 1; }
    pid=""
    [[ $(wc -l <"$tmp/err") == 1 ]] || { echo "FAIL: expected one line, got: $(cat "$tmp/err")"; exit 1; }
    echo "SIG$signal during start-up: status 1: $(cat "$tmp/err")"
done
echo "PASS: a signal during start-up ends the program at once with status 1"

#!/usr/bin/env bash
# SIGTERM or SIGINT while start-up waits in a blocking call ends the program
# within a second with status 1 and one line on standard error, instead of
# waiting for the call to return. A sanitizer report on its standard error
# fails the test first.
# Usage: startup_signal.sh BLOCKED_STARTUP_BINARY
[[ -x $1 ]] || { echo "SKIP: not built: $1"; exit 77; }
# shellcheck source=../../tools/sanitizer.sh
source "$(dirname "$0")/../../tools/sanitizer.sh"
tmp=$(mktemp -d)
pid=""
cleanup()
{
    [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
mkfifo "$tmp/asset.x" || { echo "FAIL: mkfifo"; exit 1; }
for signal in TERM INT; do
    "$1" "$tmp/asset.x" >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    for ((i = 0; i < 100; i++)); do
        grep -q waiting "$tmp/out" && break
        sleep 0.05
    done
    grep -q waiting "$tmp/out" || { echo "FAIL: the program did not start"; exit 1; }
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

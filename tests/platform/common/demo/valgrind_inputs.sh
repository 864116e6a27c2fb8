#!/bin/sh
# Plays fuzz_demo_play's kept corpus, its generated seeds that play (those at
# the size limits take half a minute each under valgrind and play no frame)
# and the checked-in demos through PROGRAM (demo_play_inputs) under valgrind;
# any error valgrind reports fails.
# Usage: valgrind_inputs.sh [--direct] PROGRAM SEED_MAKER ROOT
# --direct: runs PROGRAM without valgrind, for a build whose own sanitizers
# check it (valgrind cannot run a program built with AddressSanitizer), or
# one for another processor, which valgrind cannot run either.
# PROGRAM and SEED_MAKER are commands, split at spaces: the program, behind
# the emulator it runs under if any.
# Exits 77 (skipped) when valgrind is not installed.
set -eu
direct=0
if [ "$1" = "--direct" ]; then
    direct=1
    shift
fi
program=$1
maker=$2
root=$3
if [ "$direct" -eq 0 ] && ! command -v valgrind >/dev/null 2>&1; then
    echo "SKIP: valgrind is not installed (tools/deps.sh test installs it)"
    exit 77
fi
corpus="$root/fuzz/corpus/fuzz_demo_play"
if [ ! -d "$corpus" ]; then
    echo "FAIL: no kept corpus at $corpus"
    exit 1
fi
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
$maker --playing "$seeds"
# The session is never destroyed by design: leaks are not what is checked.
status=0
if [ "$direct" -eq 1 ]; then
    $program "$corpus" "$seeds" "$root"/tests/fixtures/demos/*.demo || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: status $status"
        exit 1
    fi
    exit 0
fi
valgrind --quiet --error-exitcode=99 --track-origins=yes --leak-check=no \
    "$program" "$corpus" "$seeds" "$root"/tests/fixtures/demos/*.demo || status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL: status $status (99: valgrind reported errors)"
    exit 1
fi

#!/usr/bin/env bash
# A sanitizer report of the game fails the test, even a test that checks only the status.
# A stand-in game writes one kind of report on standard error and ends with
# status 0, either on its own (the test waits for it) or when the harness ends
# it at the test's end. A test that checks only the status must fail all the
# same, print the report's first line and keep the game's standard error;
# without a report it passes. Needs no display.
# Usage: harness_reports.sh ROOT
source "$(dirname "$0")/lib.sh"
e2e_init /bin/sh "$1" ""
work=$E2E_TMP/self
mkdir -p "$work/kept"

# The stand-in game: writes REPORT (a file) on standard error when it ends,
# at once or on SIGTERM (after saying on standard output that it is ready
# for it), and ends with status 0.
cat >"$work/game" <<'GAME'
#!/bin/sh
report=$1
finish() { cat "$report" >&2; exit 0; }
trap finish TERM
[ "$2" = wait ] && finish
echo ready
while :; do sleep 0.1; done
GAME
chmod +x "$work/game"

# A test as a script writes it: the status checked, and nothing else.
cat >"$work/test.sh" <<TEST
source "$E2E_LIB_DIR/lib.sh"
e2e_init "$work/game" "$E2E_ROOT" ""
e2e_start_game "\$1" "\$2"
if [[ \$2 == wait ]]; then
    e2e_wait_exit 10
    [[ \$E2E_STATUS == 0 ]] || e2e_fail "status \$E2E_STATUS"
else
    e2e_poll 10 grep -q ready "\$E2E_TMP/game.out" || e2e_fail "the game did not start"
fi
echo "PASS: status checked"
TEST

# Reports as the runtimes write them: the line that opens each and the next.
printf '%s\n' '==4242==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602000000015' \
    'READ of size 1 at 0x602000000015 thread T0' >"$work/asan"
printf '%s\n' '' '==4242==ERROR: LeakSanitizer: detected memory leaks' '' \
    'Direct leak of 64 byte(s) in 1 object(s) allocated from:' >"$work/lsan"
printf '%s\n' 'platform/common/d3dx9/x.cpp:12:5: runtime error: signed integer overflow' \
    '    #0 0x55d0 in Parse platform/common/d3dx9/x.cpp:12' >"$work/ubsan"
printf '%s\n' '3DValdrune: ./data/hp.bmp: not a bitmap' >"$work/none"

# kind  how the game ends  expected opening line in the output ("" : passes)
cases=(
    "asan wait ==4242==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602000000015"
    "asan cleanup ==4242==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602000000015"
    "lsan cleanup ==4242==ERROR: LeakSanitizer: detected memory leaks"
    "ubsan wait platform/common/d3dx9/x.cpp:12:5: runtime error: signed integer overflow"
    "none wait "
    "none cleanup "
)
for case in "${cases[@]}"; do
    read -r kind ending opening <<<"$case"
    rm -f "$work"/kept/*
    output=$(cd "$work/kept" && bash "$work/test.sh" "$work/$kind" "$ending" 2>&1)
    status=$?
    if [[ -z $opening ]]; then
        ((status == 0)) || e2e_fail "no report, game ended by $ending: status $status: $output"
        [[ -z $(ls "$work/kept") ]] || e2e_fail "no report, game ended by $ending: stderr kept"
        echo "no report, game ended by $ending: passes"
        continue
    fi
    ((status == 1)) || e2e_fail "$kind report, game ended by $ending: status $status, expected 1: $output"
    grep -qxF "$opening" <<<"$output" ||
        e2e_fail "$kind report, game ended by $ending: the output lacks its opening line: $output"
    kept=$(sed -n "s/^kept the game's standard error: //p" <<<"$output")
    [[ -n $kept ]] && grep -qxF "$opening" "$kept" ||
        e2e_fail "$kind report, game ended by $ending: the standard error is not kept: $output"
    echo "$kind report, game ended by $ending: fails with '$opening'"
done
echo "PASS: every report fails the test that checks only the status, and its standard error is kept"

# shellcheck shell=bash
# The sanitizer build at run time: the options its programs run with, and how
# the scripts that run them (tools/check.sh, the end-to-end harness, the soak)
# find a sanitizer report in what a program wrote on standard error.

# The status a program of the sanitizer build ends with after a report; no
# program of ours ends with it otherwise (the game: 0, or 1 when start-up
# fails). cmake/sanitizer_defaults.cpp builds it in as the default.
SANITIZER_EXIT_STATUS=23

# sanitizer_run ROOT COMMAND...: runs COMMAND (a shell function too) with
# ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS set for the sanitizer build's
# tests, the leak suppressions taken from ROOT/tools/scripts/lsan.supp. A
# report ends the program with SANITIZER_EXIT_STATUS; the suppressions used are
# not listed at exit (tests count the lines their programs write on standard
# error).
sanitizer_run()
{
    local supp=$1/tools/scripts/lsan.supp exit=exitcode=$SANITIZER_EXIT_STATUS
    shift
    local ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:$exit"
    local UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:$exit"
    local LSAN_OPTIONS="suppressions=$supp:print_suppressions=0:$exit"
    export ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
    "$@"
}

# The first line of a report from AddressSanitizer (with its leak checker) or
# UndefinedBehaviorSanitizer, and the runtime's refusal to start.
SANITIZER_REPORT_PATTERN='ERROR: (AddressSanitizer|LeakSanitizer)|UndefinedBehaviorSanitizer|runtime error: |==[0-9]+==ASan runtime does not come first'

# sanitizer_report FILE [LINES]: when FILE holds a sanitizer report, prints
# its first LINES lines (default 15), from the line that opens it, and
# succeeds; otherwise prints nothing and fails.
sanitizer_report()
{
    [[ -s $1 ]] || return 1
    local first
    first=$(grep -En -m1 "$SANITIZER_REPORT_PATTERN" "$1" | cut -d: -f1)
    [[ -n $first ]] || return 1
    tail -n "+$first" "$1" | head -n "${2:-15}"
}

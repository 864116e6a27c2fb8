#!/usr/bin/env bash
# The web build's tools run under node give what this build's give.
#   node_tools_test.sh SOURCE_DIR WEB_BUILD_DIR traces LINUX_REPLAY
#       every checked-in demo replayed: the same traces byte for byte
#       (tests/tools/replay/trace_check.sh)
#   node_tools_test.sh SOURCE_DIR WEB_BUILD_DIR crt LINUX_CRTPROBE
#       the C runtime's generator and maths (tools/programs/crtprobe): the
#       same output, but for two things the web build cannot give alike:
#       rand on a second thread (it has none), and the sign of the NaN that
#       sincos of an infinity gives (clang for wasm keeps a sine and a cosine
#       of one argument as two calls, each of which gives the positive NaN,
#       where GCC makes them one sincos, which gives the negative one).
# Skips (77) without the web build (tools/packaging/package-web.sh) or node.
set -uo pipefail
source_dir=$(cd "$1" && pwd)
web_build=$2
what=$3
linux_tool=$4

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*"
    exit 1
}
command -v node >/dev/null || skip "no node"
case $what in
    traces)
        tool=$web_build/tools/programs/replay/replay.js
        [[ -f $tool ]] || skip "no web build of the replay tool: $tool (tools/packaging/package-web.sh)"
        bash "$source_dir/tests/tools/replay/trace_check.sh" "$source_dir" "linux=$linux_tool" "web=node $tool" </dev/null
        ;;
    crt)
        tool=$web_build/tools/programs/crtprobe/crtprobe.js
        [[ -f $tool ]] || skip "no web build of crtprobe: $tool (tools/packaging/package-web.sh)"
        tmp=$(mktemp -d)
        trap 'rm -rf "$tmp"' EXIT
        "$linux_tool" >"$tmp/linux" || fail "the Linux crtprobe failed"
        node "$tool" >"$tmp/web" || fail "the web crtprobe failed"
        # The two known differences, each made alike in both outputs, and
        # counted: each must be there, as described above.
        normalise() {
            awk '/^rand on a new thread: / { threads++; next }
                 /^edge (7F800000|FF800000): / && sub(/sincos (7FC00000 7FC00000|FFC00000 FFC00000)/, "sincos NaN NaN") { nans++ }
                 { print }
                 END { print "normalised: " threads + 0 " thread line, " nans + 0 " sincos of an infinity" > "/dev/stderr" }' "$1"
        }
        normalise "$tmp/linux" >"$tmp/linux.n" 2>"$tmp/linux.count"
        normalise "$tmp/web" >"$tmp/web.n" 2>"$tmp/web.count"
        for build in linux web; do
            grep -qx "normalised: 1 thread line, 2 sincos of an infinity" "$tmp/$build.count" ||
                fail "the $build output is not as expected: $(cat "$tmp/$build.count")"
        done
        if ! cmp -s "$tmp/linux.n" "$tmp/web.n"; then
            echo "first differences (linux, web):"
            diff "$tmp/linux.n" "$tmp/web.n" | head -n 20
            fail "$(diff "$tmp/linux.n" "$tmp/web.n" | grep -c '^<') lines differ"
        fi
        echo "PASS: $(wc -l <"$tmp/linux") lines alike but for the rand thread line and the NaN of sincos of an infinity"
        ;;
    *)
        echo "unknown check $what"
        exit 2
        ;;
esac

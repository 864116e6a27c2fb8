#!/usr/bin/env bash
# The packaged web build in headless Chromium (tests/web/driver.mjs), judged
# by the end-to-end tests' own checks of the picture (tests/e2e/lib/).
#   page_test.sh SOURCE_DIR PACKAGE_DIR CASE
# CASE:
#   play          the scene as the desktop game shows it; W walks, the mouse
#                 (a click takes the pointer lock) turns, Space fires;
#                 Escape gives the mouse back, Escape again ends the game
#   focus         after another tab took the focus and gave it back, the
#                 game takes input again: W walks
#   demo          a checked-in demo plays in sync, its line on the page too
#   record        ?demo_record=1 offers the play for download at the end, and
#                 the Linux game plays the download back in sync
#   damaged-demo  a damaged demo: one line on the page naming it and why
#   missing-demo  the same for a demo that is not there
#   missing-data  the same for a data file that is not there
#   no-webgl2     a browser without WebGL 2: one line saying so
# Skips (77) without the package (tools/packaging/package-web.sh), node's
# modules (npm ci in tests/web) or chromium.
set -uo pipefail
source_dir=$(cd "$1" && pwd)
package=$2
case_name=$3
here=$source_dir/tests/web

skip() {
    echo "SKIP: $*"
    exit 77
}
[[ -f $package/index.html && -f $package/3DValdrune.wasm ]] ||
    skip "no web package in $package (tools/packaging/package-web.sh)"
[[ -d $here/node_modules/puppeteer-core ]] || skip "no puppeteer-core (npm ci --prefix tests/web)"
command -v node >/dev/null || skip "no node"
[[ -n ${VALDRUNE_CHROMIUM:-} ]] || command -v chromium >/dev/null || skip "no chromium (bash tools/deps.sh test)"

# The desktop tests' checks of the picture, over the driver's screenshots.
# shellcheck source=../e2e/lib.sh
source "$source_dir/tests/e2e/lib.sh"
E2E_TMP=$(mktemp -d)
coproc DRIVER { node "$here/driver.mjs" "$package" 2>"$E2E_TMP/driver.err"; }
driver_pid=$DRIVER_PID
cleanup() {
    if [[ -n ${DRIVER_PID:-} ]]; then
        echo quit >&"${DRIVER[1]}"
        wait "$driver_pid" 2>/dev/null
    fi
    rm -rf "$E2E_TMP"
}
trap cleanup EXIT

# web COMMAND...: sends the driver one command; its answer in REPLY. Fails
# the test on an error answer.
web() {
    echo "$*" >&"${DRIVER[1]}"
    if ! read -r REPLY <&"${DRIVER[0]}"; then
        e2e_fail "the browser driver ended: $(tail -n 5 "$E2E_TMP/driver.err")"
    fi
    if [[ $REPLY == error* ]]; then
        echo "$*: ${REPLY#error }"
        web_lines
        e2e_fail "${REPLY#error }"
    fi
}
web_lines() {
    echo lines >&"${DRIVER[1]}"
    read -r _ <&"${DRIVER[0]}"
    sed -n 's/^page: /  page: /p' "$E2E_TMP/driver.err" | tail -n 30
}
e2e_fail() {
    echo "FAIL: $*"
    exit 1
}
e2e_capture() { web shot "$1"; }
e2e_hold_w() { web down w; }
e2e_release_w() { web up w; }
hold_space() { web down Space; }
release_space() { web up Space; }
turn_right() { web move 120 0; }

# end_game: Escape ends the game; a first one gives the mouse back when the
# page holds it (the first key a player presses takes it, as a click does).
end_game() {
    web eval "document.pointerLockElement !== null"
    if [[ $REPLY == "ok true" ]]; then
        web press Escape
        web lock 10 no
    fi
    web press Escape
    web status 30 "^The game has ended"
}

# The page's one line, and nothing drawn: the canvas hidden; the line in the
# console too.
expect_failure_line() {
    local pattern=$1 said
    web status 60 "$pattern"
    said=${REPLY#ok }
    echo "the page says: $said"
    web text "#canvas"
    [[ $REPLY == "ok (hidden)" ]] || e2e_fail "the picture is still shown"
    web line 5 "$(printf '%s' "$said" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
}

case $case_name in
    play)
        web open ""
        e2e_poll 60 e2e_view_ok "$E2E_TMP/view.png" ||
            e2e_fail "the page does not show the scene: $E2E_VIEW_PROBLEM"
        echo "the page shows the scene"
        e2e_expect_walk walk
        web click
        [[ $REPLY == "ok locked" ]] || e2e_fail "a click on the picture did not take the mouse"
        e2e_expect_turn turn "the mouse under pointer lock" turn_right
        e2e_expect_fire fire Space hold_space release_space
        # The browser takes the first Escape to give the mouse back; the game
        # plays on.
        web press Escape
        web lock 10 no
        e2e_poll 20 e2e_view_ok "$E2E_TMP/view.png" layout ||
            e2e_fail "after the mouse was given back: $E2E_VIEW_PROBLEM"
        echo "Escape gave the mouse back, and the game plays on"
        web press Escape
        web status 30 "^The game has ended"
        echo "Escape ended the game"
        ;;
    focus)
        web open ""
        e2e_poll 60 e2e_view_ok "$E2E_TMP/view.png" ||
            e2e_fail "the page does not show the scene: $E2E_VIEW_PROBLEM"
        web away
        web back
        echo "another tab took the focus and gave it back"
        e2e_expect_walk walk_after_focus
        ;;
    demo)
        web open "demo_play=short.demo&max_fps=0"
        web line 120 "^demo: short\.demo: [0-9]+ frames, in sync$"
        echo "${REPLY#ok }"
        web status 30 "^The game has ended"
        web text "#lines"
        [[ $REPLY == *"in sync"* ]] || e2e_fail "the demo's line is not on the page: ${REPLY#ok }"
        ;;
    record)
        web open "demo_record=1"
        e2e_poll 60 e2e_view_ok "$E2E_TMP/view.png" ||
            e2e_fail "the page does not show the scene: $E2E_VIEW_PROBLEM"
        e2e_expect_walk walk
        e2e_expect_fire fire Space hold_space release_space
        end_game
        web save-download "$E2E_TMP/3dvaldrune.demo"
        echo "the page offers the recording: ${REPLY#ok }"
        # The Linux game plays the browser's recording back in sync, on a
        # virtual X server of its own.
        game=${VALDRUNE_LINUX_GAME:-$source_dir/build/linux/3DValdrune}
        [[ -x $game ]] || skip "no Linux game to play the recording with: $game"
        command -v Xvfb >/dev/null || skip "no Xvfb to play the recording on"
        xvfb_start || e2e_fail "no virtual X server for the Linux game"
        (cd "$source_dir" && VALDRUNE_DEMO_PLAY="$E2E_TMP/3dvaldrune.demo" VALDRUNE_MAX_FPS=0 \
            timeout 300 "$game" >"$E2E_TMP/linux.out" 2>&1 </dev/null)
        status=$?
        xvfb_stop
        grep -q "^demo: .*3dvaldrune\.demo: [0-9]* frames, in sync$" "$E2E_TMP/linux.out" ||
            e2e_fail "the Linux game does not play the recording in sync (status $status): $(cat "$E2E_TMP/linux.out")"
        echo "the Linux game plays it: $(grep '^demo: ' "$E2E_TMP/linux.out")"
        ;;
    damaged-demo)
        web serve-text /demos/short.demo "this is no demo"
        web open "demo_play=short.demo"
        expect_failure_line "^demo: short\.demo: not a demo file"
        ;;
    missing-demo)
        web open "demo_play=nothere.demo"
        expect_failure_line "^demo: nothere\.demo: No such file or directory$"
        ;;
    missing-data)
        web serve-missing /data/tiger.x
        web open ""
        expect_failure_line "^\./data/tiger\.x: No such file or directory$"
        ;;
    no-webgl2)
        web no-webgl2
        web open ""
        expect_failure_line "WebGL 2"
        ;;
    *)
        echo "unknown case $case_name"
        exit 2
        ;;
esac
echo "PASS: $case_name"

#!/usr/bin/env bash
# Frames keep coming: the game stays alive and responsive and shows the right frames.
# Two screenshots are taken a second apart.
# The real game: each image is a frame of the scene (the player's hit-point
# bar in its place and grass over most of the lower half, not the window's
# empty background or a half-drawn buffer), and with no input the view holds
# still between them: only the enemy, its shots and the bars may change, so
# at most a quarter of the terrain between the horizon and the player's bar
# differs. The stand-in draws nothing (its device only records calls): its
# two images are the same and its frame count goes on rising.
# Usage: frames.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_MODE=${4:-game}
e2e_require convert compare od awk
export E2E_FRAME_COUNT_FILE=$E2E_TMP/frames
e2e_launch

first=$E2E_TMP/first.png
second=$E2E_TMP/second.png

# scene_problem FILE: says what keeps FILE from being a frame of the scene, or
# nothing.
scene_problem()
{
    local bar grass
    bar=$(e2e_bar_problem "$1" 0 550)
    [[ -z $bar ]] || { echo "player's $bar"; return; }
    grass=$(e2e_count "$1" 0 300 800 600 grass)
    ((grass >= 800 * 300 / 2)) || echo "only $grass of 240000 pixels of the lower half are grass"
}

# keep_and_fail MESSAGE: keeps both images and fails with MESSAGE.
keep_and_fail()
{
    e2e_keep "$first" "frames_${E2E_MODE}_first.png"
    e2e_keep "$second" "frames_${E2E_MODE}_second.png"
    e2e_fail "$1"
}

# The first frames can come while the window is still being shown, and on a
# loaded machine under the sanitizers seconds after it.
if [[ $E2E_MODE == game ]]; then
    shown()
    {
        e2e_capture "$first"
        [[ -z $(scene_problem "$first") ]]
    }
    e2e_poll 20 shown || keep_and_fail "first image: $(scene_problem "$first")"
else
    e2e_capture "$first"
fi
first_count=$(cat "$E2E_TMP/frames" 2>/dev/null)
sleep 1
if ! e2e_game_running; then
    e2e_wait_exit 1
    e2e_fail "the game ended on its own (status $E2E_STATUS)"
fi
e2e_capture "$second"

if [[ $E2E_MODE == standin ]]; then
    changed=$(e2e_changed "$first" "$second" 0 0 800 600)
    [[ $changed == 0 ]] || keep_and_fail "$changed pixels changed in a window nothing draws in"
    second_count=$(cat "$E2E_TMP/frames" 2>/dev/null)
    [[ -n $first_count && -n $second_count && $second_count -gt $first_count ]] ||
        e2e_fail "frame count did not rise: '$first_count' then '$second_count'"
    echo "frames: $first_count, then $second_count a second later"
else
    problem=$(scene_problem "$second")
    [[ -z $problem ]] || keep_and_fail "second image: $problem"
    terrain=$((800 * (545 - 300)))
    changed=$(e2e_changed "$first" "$second" 0 300 800 545)
    [[ -n $changed ]] || e2e_fail "comparing the images failed"
    ((changed * 4 <= terrain)) ||
        keep_and_fail "$changed of $terrain pixels of the terrain changed within a second without input"
    echo "terrain: $changed of $terrain pixels changed within a second without input"
fi
xprop -id "$E2E_WINDOW" WM_NAME >/dev/null || e2e_fail "the window went away"
e2e_key Escape
e2e_wait_exit 2
[[ $E2E_STATUS == 0 ]] || e2e_fail "after Escape: status $E2E_STATUS"
echo "PASS: running, responsive and showing the right frames"

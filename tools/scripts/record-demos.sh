#!/usr/bin/env bash
# Records the checked-in demos from the real game on a private Xvfb display,
# driven with xdotool at the default pace of 60 frames per second, and writes
# beside each demo its expected trace (replay's output, gzipped) and what the
# play covered (replay --summary).
#   fight    walks to the east edge, onto the enemy's line, turns to face it and
#            fires until the enemy is below 46 hit points, taking the enemy's
#            projectiles meanwhile
#   contact  walks the enemy's line end to end, meeting it with A, D, W and
#            S held
#   focus    walks, turns and fires while another window takes the focus
#            twice (frames whose input read failed)
#   short    walks, turns and fires for about three seconds: a few hundred
#            frames, for the builds whose game plays under an emulator at a
#            few frames a second
# Usage: tools/scripts/record-demos.sh [BUILD_DIR] [OUT_DIR] [NAME...]
#   BUILD_DIR  a build with 3DValdrune and replay (default build/linux)
#   OUT_DIR    where the demos go (default tests/fixtures/demos)
# The plays are real time: the frames they take vary with the machine, so
# each run records other demos. Check the summaries before keeping them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=$(realpath "${1:-$root/build/linux}")
out=$(realpath -m "${2:-$root/tests/fixtures/demos}")
shift $(($# > 2 ? 2 : $#))
names=("$@")
[[ ${#names[@]} -gt 0 ]] || names=(fight contact focus short)
game=$build/3DValdrune
replay=$build/tools/programs/replay/replay
for file in "$game" "$replay"; do
    [[ -x $file ]] || { echo "not built: $file" >&2; exit 1; }
done
for tool in Xvfb xdotool xmessage gzip; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
mkdir -p "$out"

pids=()
cleanup()
{
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
# shellcheck source=xvfb.sh
source "$root/tools/scripts/xvfb.sh"
xvfb_start || { echo "Xvfb did not start" >&2; exit 1; }
pids+=("$XVFB_PID")
unset SDL_VIDEODRIVER WAYLAND_DISPLAY VALDRUNE_DEMO_PLAY VALDRUNE_FRAME_STATS VALDRUNE_VSYNC

hold() # KEY SECONDS
{
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# turn COUNTS: mouse motion to the right (negative: left), in small steps.
turn()
{
    local left=$1 step
    while ((left != 0)); do
        step=$((left > 20 ? 20 : (left < -20 ? -20 : left)))
        xdotool mousemove_relative -- "$step" 0
        left=$((left - step))
        sleep 0.02
    done
}

focus_game()
{
    xdotool windowfocus --sync "$window"
}

# Headings: 0 faces north (-z), 90 west (-x), -90 east (+x), 180 south. The
# mouse turns the heading by -0.1 degree a count: 900 counts turn a quarter
# clockwise (north to east).
play_fight()
{
    turn 900          # face east
    hold w 40         # to the east edge (x = 63), south of the enemy's line
    turn -900         # face north
    hold w 5.6        # onto the line
    turn -900         # face west, towards the enemy
    hold space 130    # over a hundred hits
}

# The enemy wanders along its line (z = 10) and its ground box is 12 deep
# there, so the player walks that line with a push key held: a push puts the
# player one unit outside the enemy's box, by the first of A, D, W and S
# held. D, walking west, puts the player back east (touching again and
# again); A, walking west, puts it ahead; W and S put it off the line.
play_contact()
{
    turn 900                    # face east
    hold w 8                    # east, south of the enemy's line
    turn -900                   # face north
    hold w 5.6                  # onto the line, east of the enemy
    turn -900                   # face west, towards it
    xdotool keydown d keydown w
    sleep 25                    # D: pushed back east each time it touches
    xdotool keyup d
    xdotool keydown a
    sleep 10                    # A: put west of the enemy, ahead
    xdotool keyup a keyup w
    turn 1800                   # face east, towards it again
    hold w 30                   # W: put north, off the line
    turn -900                   # face north
    hold w 2.5                  # back onto the line
    turn 900                    # face east
    hold s 40                   # S, walking backwards to the west: put south
    hold space 5
}

play_focus()
{
    xmessage -title record-other -geometry +820+620 "another window" >/dev/null 2>&1 &
    pids+=($!)
    local other=""
    while [[ -z $other ]]; do other=$(xdotool search --onlyvisible --name '^record-other$' 2>/dev/null | head -n1 || true); done
    focus_game
    hold w 4
    turn 300
    xdotool keydown space
    sleep 4
    xdotool windowfocus --sync "$other"
    sleep 4           # no input while the other window has the focus
    focus_game
    sleep 4
    xdotool keyup space
    turn -600
    hold w 5
    xdotool windowfocus --sync "$other"
    sleep 3
    focus_game
    hold s 6
    hold space 10
    turn 450
    xdotool keydown w keydown space
    sleep 15
    xdotool keyup w keyup space
    hold space 10
}

play_short()
{
    xdotool keydown w
    sleep 1
    turn 300
    xdotool keydown space
    sleep 1
    turn -600
    xdotool keyup w
    sleep 1
    xdotool keyup space
}

for name in "${names[@]}"; do
    demo=$out/$name.demo
    echo "== recording $name"
    (cd "$root" && VALDRUNE_MAX_FPS=60 VALDRUNE_DEMO_RECORD=$demo exec "$game") 2>"$out/$name.log" &
    gpid=$!
    window=""
    while [[ -z $window ]]; do
        window=$(xdotool search --onlyvisible --name '^3DValdrune$' 2>/dev/null | head -n1 || true)
        sleep 0.1
    done
    sleep 1
    focus_game
    "play_$name"
    focus_game
    xdotool key Escape
    wait "$gpid"
    cat "$out/$name.log"
    rm -f "$out/$name.log"
    (cd "$root" && "$replay" "$demo") | gzip -9n >"$out/$name.trace.gz"
    (cd "$root" && "$replay" --summary "$demo") | tee "$out/$name.summary"
done

# shellcheck shell=bash
# Screenshots of the game window, the pixels counted in them and the checks of play made on them.
#
# The window is 800 x 600 at the top-left corner. Without a window manager its
# pixels are back-buffer pixels; under one the frame takes part of that and
# the back buffer is scaled into the smaller client area, so e2e_capture
# scales the client image back to 800 x 600. Regions below are given in
# back-buffer pixels as X0 Y0 X1 Y1 with the end exclusive.
#
# Sourced by ../lib.sh, which holds the state and the helpers every file here
# uses.

# e2e_pixel X Y: "r,g,b" of the game window's pixel at X, Y.
e2e_pixel()
{
    import -window "$E2E_WINDOW" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n1
}

# e2e_capture FILE: the game window's client area; under a window manager
# scaled back to the back buffer's 800 x 600 (nearest neighbour, so that no
# new colours are mixed in).
e2e_capture()
{
    # A window the manager is just restoring or refitting can refuse a
    # screenshot for a moment; three tries before that counts.
    local try
    for try in 1 2 3; do
        import -window "$E2E_WINDOW" "$1" 2>>"$E2E_TMP/import.log" && break
        ((try < 3)) || e2e_fail "screenshot failed: $(tail -n1 "$E2E_TMP/import.log")"
        sleep 0.5
    done
    [[ -n ${E2E_WM:-} ]] || return 0
    local size
    size=$(identify -format '%w %h' "$1" 2>/dev/null)
    if [[ $size != "800 600" ]]; then
        mogrify -sample '800x600!' "$1" 2>>"$E2E_TMP/import.log" || e2e_fail "scaling the screenshot failed"
    fi
}

# e2e_count FILE X0 Y0 X1 Y1 CLASS: how many pixels of the region belong to
# CLASS (see colour_class.awk: hpgreen, hpred, grass, orange, yellow, player,
# black).
e2e_count()
{
    convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage -depth 8 rgb:- 2>/dev/null |
        od -An -v -tu1 -w3 | awk -v class="$6" -f "$E2E_LIB_DIR/colour_class.awk"
}

# e2e_changed FILE1 FILE2 X0 Y0 X1 Y1: how many pixels of the region differ
# between the two images by more than 8% in some channel.
e2e_changed()
{
    local geometry="$(($5 - $3))x$(($6 - $4))+$3+$4"
    compare -metric AE -fuzz 8% "$1[$geometry]" "$2[$geometry]" null: 2>&1 >/dev/null | sed 's/[^0-9].*//'
}

# e2e_keep FILE NAME: keeps a screenshot of a failed check beyond the test as
# NAME in $E2E_ARTIFACTS (default: the current directory) and says where.
e2e_keep()
{
    local dir=${E2E_ARTIFACTS:-$PWD}
    cp "$1" "$dir/$2" 2>/dev/null && echo "kept $dir/$2"
}

# e2e_bar_problem FILE X0 Y0: says what is wrong with the 140 x 15 hit-point
# bar region at (X0, Y0), or nothing: every pixel green or dark red, and green
# at the left end (nobody loses 120 hit points within seconds).
e2e_bar_problem()
{
    local file=$1 x0=$2 y0=$3 green red left
    green=$(e2e_count "$file" "$x0" "$y0" $((x0 + 140)) $((y0 + 15)) hpgreen)
    red=$(e2e_count "$file" "$x0" "$y0" $((x0 + 140)) $((y0 + 15)) hpred)
    left=$(e2e_count "$file" "$x0" "$y0" $((x0 + 20)) $((y0 + 15)) hpgreen)
    if ((green + red < 2100 * 95 / 100 || left < 280)); then
        echo "bar at ($x0, $y0): $green green and $red dark red of 2100 pixels, $left of 300 green at its left end"
    fi
}

# e2e_view_ok FILE [layout]: captures the game window into FILE (see
# e2e_capture) and checks it with e2e_view_shows.
e2e_view_ok()
{
    e2e_capture "$1"
    e2e_view_shows "$@"
}

# e2e_view_shows FILE: succeeds when the 800 x 600 image FILE shows what the
# first frames do: the player's hit-point bar at the bottom left and the
# enemy's at the top centre, nothing of bar green between them, grass over
# most of the lower half, the player figure at its centre and the orange enemy
# in view. Otherwise E2E_VIEW_PROBLEM says what is wrong. The terrain is
# random, so the checks count colour classes in regions with margins; callers
# poll, since an enemy projectile may cover something for a moment.
# e2e_view_shows FILE layout: only what holds at any time of a play, where the
# frame puts things: the bars, grass below the horizon and the figure at the
# centre. Later in a play the enemy may be out of view, and its red projectiles
# count as the figure's colours.
e2e_view_shows()
{
    local shot=$1 layout=${2:-} problem stray grass centre lower orange
    E2E_VIEW_PROBLEM=""
    problem=$(e2e_bar_problem "$shot" 0 550)
    [[ -z $problem ]] || { E2E_VIEW_PROBLEM="player's $problem"; return 1; }
    problem=$(e2e_bar_problem "$shot" 330 10)
    [[ -z $problem ]] || { E2E_VIEW_PROBLEM="enemy's $problem"; return 1; }
    # Outside the bars' rows and columns the regions show no bar colours.
    stray=$(e2e_count "$shot" 0 30 800 545 hpgreen)
    if ((stray > 100)); then
        E2E_VIEW_PROBLEM="$stray pixels of bar green between the bars"
        return 1
    fi
    grass=$(e2e_count "$shot" 0 300 800 600 grass)
    if ((grass < 800 * 300 / 2)); then
        E2E_VIEW_PROBLEM="only $grass of 240000 pixels of the lower half are grass"
        return 1
    fi
    centre=$(e2e_count "$shot" 330 360 470 540 player)
    if [[ $layout == layout ]]; then
        ((centre >= 800)) && return 0
        E2E_VIEW_PROBLEM="player figure: $centre shirt and jeans pixels at the centre of the lower half"
        return 1
    fi
    lower=$(e2e_count "$shot" 0 300 800 545 player)
    if ((centre < 800 || centre * 10 < lower * 6)); then
        E2E_VIEW_PROBLEM="player figure: $centre shirt and jeans pixels at the centre of the lower half, $lower in it"
        return 1
    fi
    orange=$(e2e_count "$shot" 0 0 800 600 orange)
    if ((orange < 2000)); then
        E2E_VIEW_PROBLEM="only $orange orange pixels: the enemy is not in view"
        return 1
    fi
    return 0
}

# e2e_expect_view NAME: fails unless the first frame drawn, which the launch
# kept, shows the view (e2e_view_shows), or, failing that, images taken for
# up to 20 s do; the last one is kept as NAME_failed.png. The first frame is
# judged first: on a loaded machine later images show later frames, in which
# the enemy may have wandered off or fired (its big shot has the shirt's red).
e2e_expect_view()
{
    local shot=$E2E_TMP/view.png
    e2e_view_shows "$E2E_FIRST_FRAME" && return 0
    echo "first frame: $E2E_VIEW_PROBLEM"
    e2e_poll 20 e2e_view_ok "$shot" || { e2e_keep "$shot" "$1_failed.png"; e2e_fail "$E2E_VIEW_PROBLEM"; }
}

# The terrain beside the player figure, below the horizon and above the
# player's bar: two regions of 280 x 200 that walking changes.
E2E_WALK_AREA=$((280 * 200))

# Sets E2E_WALK_LEFT and E2E_WALK_RIGHT to how many pixels of the terrain
# beside the figure differ between $E2E_TMP/walk_before.png and a new
# $E2E_TMP/walk_after.png; true when both changed by more than a quarter.
e2e_walked()
{
    e2e_capture "$E2E_TMP/walk_after.png"
    E2E_WALK_LEFT=$(e2e_changed "$E2E_TMP/walk_before.png" "$E2E_TMP/walk_after.png" 0 330 280 530)
    E2E_WALK_RIGHT=$(e2e_changed "$E2E_TMP/walk_before.png" "$E2E_TMP/walk_after.png" 520 330 800 530)
    ((E2E_WALK_LEFT * 4 > E2E_WALK_AREA && E2E_WALK_RIGHT * 4 > E2E_WALK_AREA))
}

e2e_hold_w()
{
    xdotool keydown w
}

e2e_release_w()
{
    xdotool keyup w
}

# e2e_expect_walk NAME [HOLD RELEASE WHAT]: holds W (sent to the focused
# window) until the terrain beside the figure has changed, for up to 20
# seconds: the walk is a fixed step per frame, and on a loaded machine frames
# are slow and each look takes seconds. Fails, keeping the two images as
# NAME_before.png and NAME_after.png, when it does not. The last image stays
# in $E2E_TMP/walk_after.png. The commands HOLD and RELEASE, when given, hold
# and let go of WHAT walks instead of W.
e2e_expect_walk()
{
    local walked=0 hold=${2:-e2e_hold_w} release=${3:-e2e_release_w} what=${4:-W}
    e2e_capture "$E2E_TMP/walk_before.png"
    "$hold"
    e2e_poll 20 e2e_walked || walked=$?
    "$release"
    if ((walked != 0)); then
        e2e_keep "$E2E_TMP/walk_before.png" "$1_before.png"
        e2e_keep "$E2E_TMP/walk_after.png" "$1_after.png"
        e2e_fail "holding $what changed only $E2E_WALK_LEFT and $E2E_WALK_RIGHT of $E2E_WALK_AREA pixels beside the player"
    fi
    echo "terrain beside the player changed: $E2E_WALK_LEFT and $E2E_WALK_RIGHT of $E2E_WALK_AREA pixels"
}

# The player figure, and the terrain left and right of it, which only the
# camera's place decides.
E2E_FIGURE_AREA=$((140 * 180))
E2E_SIDE_AREA=$((230 * 180))

# True when, without input, the figure keeps its look for 0.3 s. The enemy
# and its projectiles passing in front of the figure spoil pairs of images,
# on a loaded machine for more than 6 s: poll it for up to 15 s. Sets
# E2E_FIGURE to the pixels that changed; the images are $E2E_TMP/before.png
# and $E2E_TMP/after.png.
e2e_figure_still()
{
    e2e_capture "$E2E_TMP/before.png"
    sleep 0.3
    e2e_capture "$E2E_TMP/after.png"
    E2E_FIGURE=$(e2e_changed "$E2E_TMP/before.png" "$E2E_TMP/after.png" 330 360 470 540)
    ((E2E_FIGURE < 100))
}

# e2e_turned COMMAND...: runs COMMAND between two images and is true when the
# figure's pixels changed while the terrain beside it stayed: the player
# turned and the camera did not. Sets E2E_FIGURE, E2E_LEFT and E2E_RIGHT to
# the pixels that changed; the images are $E2E_TMP/before.png and
# $E2E_TMP/after.png.
e2e_turned()
{
    local before=$E2E_TMP/before.png after=$E2E_TMP/after.png
    e2e_capture "$before"
    "$@"
    sleep 0.3
    e2e_capture "$after"
    E2E_FIGURE=$(e2e_changed "$before" "$after" 330 360 470 540)
    E2E_LEFT=$(e2e_changed "$before" "$after" 0 360 230 540)
    E2E_RIGHT=$(e2e_changed "$before" "$after" 570 360 800 540)
    ((E2E_FIGURE >= 400 && E2E_LEFT * 50 < E2E_SIDE_AREA && E2E_RIGHT * 50 < E2E_SIDE_AREA))
}

# e2e_expect_turn NAME WHAT COMMAND...: the figure is still without input,
# and COMMAND turns it (up to three attempts, for the projectiles passing
# by). Fails naming WHAT and keeping the images as NAME_before.png and
# NAME_after.png when it does not.
e2e_expect_turn()
{
    local name=$1 what=$2
    shift 2
    if ! e2e_poll 15 e2e_figure_still; then
        e2e_keep "$E2E_TMP/before.png" "${name}_still_before.png"
        e2e_keep "$E2E_TMP/after.png" "${name}_still_after.png"
        e2e_fail "without input $E2E_FIGURE pixels of the player figure changed"
    fi
    if ! e2e_turned "$@" && ! e2e_turned "$@" && ! e2e_turned "$@"; then
        e2e_keep "$E2E_TMP/before.png" "${name}_before.png"
        e2e_keep "$E2E_TMP/after.png" "${name}_after.png"
        e2e_fail "$what changed $E2E_FIGURE of $E2E_FIGURE_AREA figure pixels, and $E2E_LEFT and $E2E_RIGHT of $E2E_SIDE_AREA beside it"
    fi
    echo "figure changed by $E2E_FIGURE pixels; beside it $E2E_LEFT and $E2E_RIGHT"
}

# True when the strip between the figure and the horizon holds at least 10
# more yellow pixels (the player's bolts) than $E2E_YELLOW_BEFORE; sets
# E2E_YELLOW to how many it holds, in $E2E_TMP/shot.png.
e2e_fired()
{
    e2e_capture "$E2E_TMP/shot.png"
    E2E_YELLOW=$(e2e_count "$E2E_TMP/shot.png" 340 170 460 395 yellow)
    E2E_ENEMY_BAR=$(e2e_count "$E2E_TMP/shot.png" 330 10 470 25 hpgreen)
    ((E2E_YELLOW >= E2E_YELLOW_BEFORE + 10 || E2E_ENEMY_BAR <= E2E_ENEMY_BAR_BEFORE - 15))
}

# e2e_expect_fire NAME WHAT HOLD RELEASE: runs HOLD, which holds WHAT fires,
# until the player's bolts appear in front of the figure or hit the enemy, for
# up to 20 seconds (under the sanitizers on a loaded machine the game has
# drawn 10 frames a second), then RELEASE. Fails, keeping the last image as
# NAME_last.png, when they do neither.
# The world is random: the enemy may stand right in front of the player, where
# a bolt hits it at once and is hardly ever on screen. Only the player's bolts
# take the enemy's hit points, one column (15 pixels) of its bar a hit, so a
# shorter enemy bar shows the bolts as well as the bolts themselves do.
e2e_expect_fire()
{
    local name=$1 what=$2 hold=$3 release=$4 status=0
    e2e_capture "$E2E_TMP/shot.png"
    E2E_YELLOW_BEFORE=$(e2e_count "$E2E_TMP/shot.png" 340 170 460 395 yellow)
    E2E_ENEMY_BAR_BEFORE=$(e2e_count "$E2E_TMP/shot.png" 330 10 470 25 hpgreen)
    "$hold"
    e2e_poll 20 e2e_fired || status=$?
    "$release"
    if ((status != 0)); then
        e2e_keep "$E2E_TMP/shot.png" "${name}_last.png"
        e2e_fail "no bolt in front of the player and no hit: $E2E_YELLOW yellow pixels, $E2E_YELLOW_BEFORE" \
            "before $what; $E2E_ENEMY_BAR pixels of the enemy's bar green, $E2E_ENEMY_BAR_BEFORE before"
    fi
    echo "yellow pixels in front of the player: $E2E_YELLOW_BEFORE before $what, $E2E_YELLOW while held;" \
        "the enemy's bar: $E2E_ENEMY_BAR_BEFORE green pixels before, $E2E_ENEMY_BAR while held"
}

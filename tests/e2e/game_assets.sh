#!/usr/bin/env bash
# A missing needed asset ends the game with status 1, naming it; a missing mesh texture does not.
# Start-up is from a private copy of data/ with one asset file removed at a
# time. A mesh, the bar bitmap or the terrain texture missing ends the game
# with status 1 and one line on standard error that names the file. A texture
# that a mesh's material names may be missing: the game starts and draws the
# mesh untextured in its material colours (the player's and the enemy's
# textures).
# Usage: game_assets.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk
e2e_start_xvfb
e2e_copy_data
run=$E2E_RUN

# expect_refusal FILE: the game started from $run ends within 10 s with
# status 1 and exactly one stderr line naming ./data/FILE.
expect_refusal()
{
    local file=$1
    e2e_start_game --in "$run"
    e2e_wait_exit 10
    [[ $E2E_STATUS == 1 ]] || e2e_fail "without $file: status $E2E_STATUS, expected 1"
    local lines
    lines=$(wc -l <"$E2E_TMP/game.err")
    [[ $lines == 1 ]] || e2e_fail "without $file: $lines lines on standard error, expected 1"
    grep -qF "3DValdrune: ./data/$file: " "$E2E_TMP/game.err" ||
        e2e_fail "without $file: the message does not name it: $(cat "$E2E_TMP/game.err")"
    echo "without $file: $(cat "$E2E_TMP/game.err")"
}

for file in tex1.bmp Cowboy.x tiger.x shot.x EnemyShot.x EnemyBigShot.x hp.bmp; do
    [[ -f $run/data/$file ]] || e2e_fail "data/ has no $file"
    mv "$run/data/$file" "$run/$file"
    expect_refusal "$file"
    mv "$run/$file" "$run/data/$file"
done

# white X0 Y0 X1 Y1: pixels of the region within 10% of white.
white()
{
    convert "$shot" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage -fuzz 10% -fill black +opaque white \
        -fill white -opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}

# expect_untextured TEXTURE CHECK: without data/TEXTURE the game runs, and
# CHECK (which captures $shot) holds within 20 seconds.
expect_untextured()
{
    local texture=$1 check=$2
    mv "$run/data/$texture" "$run/$texture"
    e2e_start_game --in "$run"
    e2e_wait_window
    sleep 0.5
    e2e_expect_running
    e2e_focus
    # The enemy wanders along its line and can stay out of view for a while;
    # a passing run sees it at once.
    e2e_poll 20 "$check" || {
        e2e_keep "$shot" "game_assets_without_$texture.png"
        e2e_fail "without $texture: $problem"
    }
    echo "without $texture: running, $problem"
    e2e_escape_ends
    mv "$run/$texture" "$run/data/$texture"
}
shot=$E2E_TMP/untextured.png

# The player's materials are white: without its texture the figure is white,
# with none of the plaid and denim of the texture.
player_untextured()
{
    e2e_capture "$shot"
    local textured whites
    textured=$(e2e_count "$shot" 330 360 470 540 player)
    whites=$(white 330 360 470 540)
    problem="$textured shirt and jeans pixels and $whites white ones at the figure"
    ((textured < 100 && whites >= 800))
}
expect_untextured cowboy_skin.bmp player_untextured

# The enemy's fur material is white too: the big figure is white instead of
# orange (its muzzle, eyes and nose keep their own colours).
enemy_untextured()
{
    e2e_capture "$shot"
    local orange whites
    orange=$(e2e_count "$shot" 0 0 800 600 orange)
    whites=$(white 0 0 800 360)
    problem="$orange orange and $whites white pixels"
    ((orange < 500 && whites >= 5000))
}
expect_untextured tiger_fur.bmp enemy_untextured

echo "PASS: each missing file is named; a missing mesh texture only leaves the mesh untextured"

#!/usr/bin/env bash
# Start-up from a private copy of data/ with one asset file removed at a time:
# a mesh, the bar bitmap or the terrain texture missing ends the game with
# status 1 and one line on standard error that names the file; a texture that
# a mesh's material names may be missing: the game starts and draws the mesh
# untextured in its material colours.
# Usage: game_assets.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk
e2e_start_xvfb
run=$(e2e_copy_data)

# expect_refusal FILE: the game started from $run ends within 10 s with
# status 1 and exactly one stderr line naming ./data/FILE.
expect_refusal()
{
    local file=$1
    e2e_start_game_in "$run"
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

# Without the player's skin texture: running, and the figure is drawn in the
# white of its materials, not in the plaid and denim of the texture.
mv "$run/data/cowboy_skin.bmp" "$run/cowboy_skin.bmp"
e2e_start_game_in "$run"
e2e_wait_window
sleep 0.5
e2e_expect_running
shot=$E2E_TMP/untextured.png
untextured()
{
    e2e_capture "$shot"
    textured=$(e2e_count "$shot" 330 360 470 540 player)
    white=$(convert "$shot" -crop 140x180+330+360 +repage -fuzz 10% -fill black +opaque white -fill white -opaque white \
        -format '%[fx:int(mean*w*h+0.5)]' info:)
    ((textured < 100 && white >= 800))
}
e2e_poll 6 untextured || {
    e2e_keep "$shot" game_assets_untextured.png
    e2e_fail "without cowboy_skin.bmp: $textured shirt and jeans pixels, $white white ones at the figure"
}
echo "without cowboy_skin.bmp: running, figure untextured ($white white pixels)"
e2e_escape_ends
echo "PASS: each missing file is named; a missing mesh texture only leaves the mesh untextured"

#!/usr/bin/env bash
# A texture named the Windows way (.\DATA\Cowboy_Skin.BMP) is found as data/cowboy_skin.bmp.
# A mesh written on Windows names its texture with '\' separators and another
# letter case than the file on disk: Cowboy.x from a private copy of data/
# names .\DATA\Cowboy_Skin.BMP while the file is data/cowboy_skin.bmp. The
# game passes the name unchanged to D3DX, which must find the file as Windows
# would: the player is drawn textured, in the shirt and jeans of its texture.
# Usage: game_texture_names.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk sed
e2e_start_xvfb
e2e_copy_data
run=$E2E_RUN

sed -i 's|"\./data/cowboy_skin\.bmp";|".\\DATA\\Cowboy_Skin.BMP";|' "$run/data/Cowboy.x"
grep -qF '".\DATA\Cowboy_Skin.BMP";' "$run/data/Cowboy.x" || e2e_fail "could not rename the texture in Cowboy.x"
if grep -qF 'cowboy_skin.bmp' "$run/data/Cowboy.x"; then
    e2e_fail "Cowboy.x still names cowboy_skin.bmp as written on disk"
fi
[[ ! -e $run/DATA && ! -e $run/data/Cowboy_Skin.BMP ]] || e2e_fail "the copy of data/ already has the Windows spelling"

shot=$E2E_TMP/textured.png
problem=""
player_textured()
{
    e2e_capture "$shot"
    local centre lower
    centre=$(e2e_count "$shot" 330 360 470 540 player)
    lower=$(e2e_count "$shot" 0 300 800 545 player)
    problem="$centre shirt and jeans pixels at the centre of the lower half, $lower in it"
    ((centre >= 800 && centre * 10 >= lower * 6))
}

e2e_start_game --in "$run"
e2e_wait_window
sleep 0.5
e2e_expect_running
e2e_focus
e2e_poll 20 player_textured || { e2e_keep "$shot" game_texture_names_failed.png; e2e_fail "player: $problem"; }
echo "player: $problem"
e2e_escape_ends
echo "PASS: the texture named .\\DATA\\Cowboy_Skin.BMP is found as data/cowboy_skin.bmp"

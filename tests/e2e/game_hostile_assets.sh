#!/usr/bin/env bash
# Non-regular or oversized asset files never block the game; a needed one ends it with status 1.
# Things that are not regular files, and a sparse file over the loaders' size
# limit, are put in turn in place of each asset in a private copy of data/.
# For a file the game needs: status 1 within 5 s and one stderr line naming
# the file and why. For a texture of a mesh's material, which the game does
# without: the game runs. Nothing may block, however the file is made.
# Usage: game_hostile_assets.sh BINARY ROOT SOCKET_TOOL
source "$(dirname "$0")/lib.sh"
socket_tool=$3
e2e_init "$1" "$2"
[[ -x $socket_tool ]] || e2e_skip "socket tool not built: $socket_tool"
e2e_start_xvfb
e2e_copy_data
run=$E2E_RUN
mkdir -p "$E2E_TMP/originals"

# put KIND FILE: replaces data/FILE with a thing of KIND.
put()
{
    local target=$run/data/$2
    [[ -e $E2E_TMP/originals/$2 ]] || mv "$target" "$E2E_TMP/originals/$2"
    rm -rf "$target"
    case $1 in
        fifo) mkfifo "$target" ;;
        directory) mkdir "$target" ;;
        zero) ln -s /dev/zero "$target" ;;
        socket) "$socket_tool" "$target" ;;
        # One byte over the 256 MiB limit; sparse, so it costs no disk.
        sparse) truncate -s $((256 * 1024 * 1024 + 1)) "$target" ;;
    esac || e2e_fail "could not make a $1 as $2"
}

restore()
{
    rm -rf "${run:?}/data/$1"
    cp "$E2E_TMP/originals/$1" "$run/data/$1"
}

# Kind       Reason in the line
kinds="
fifo         not a regular file (a FIFO)
directory    not a regular file (a directory)
zero         not a regular file (a device)
socket       not a regular file (a socket)
sparse       too large to load (268435457 bytes)
"
needed="Cowboy.x tiger.x shot.x EnemyShot.x EnemyBigShot.x tex1.bmp hp.bmp"
material_textures="cowboy_skin.bmp tiger_fur.bmp"

while read -r kind reason; do
    [[ -n $kind ]] || continue
    for file in $needed; do
        put "$kind" "$file"
        e2e_start_game --in "$run"
        e2e_wait_exit 5
        [[ $E2E_STATUS == 1 ]] || e2e_fail "$kind as $file: status $E2E_STATUS, expected 1 within 5 s"
        lines=$(wc -l <"$E2E_TMP/game.err")
        [[ $lines == 1 ]] || e2e_fail "$kind as $file: $lines lines on standard error, expected 1"
        grep -qxF "3DValdrune: ./data/$file: $reason" "$E2E_TMP/game.err" ||
            e2e_fail "$kind as $file: expected '3DValdrune: ./data/$file: $reason', got: $(cat "$E2E_TMP/game.err")"
        restore "$file"
    done
    echo "$kind: refused in place of each needed asset"
done <<<"$kinds"

# A material's texture that cannot be read leaves its mesh untextured; the
# reader must still not block on it.
for kind in fifo sparse; do
    for file in $material_textures; do
        put "$kind" "$file"
        e2e_start_game --in "$run"
        e2e_wait_window
        sleep 0.5
        e2e_expect_running
        e2e_escape_ends
        echo "$kind as $file: runs"
        restore "$file"
    done
done
echo "PASS: FIFOs, directories, device links, sockets and oversized files end the game with a line naming the file"

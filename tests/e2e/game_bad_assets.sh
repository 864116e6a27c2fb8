#!/usr/bin/env bash
# A damaged asset ends the game with status 1 and a line naming it, never with a crash or a hang.
# The damage is done in a private copy of data/: empty, cut in half, or random
# bytes in place of a mesh or a bitmap the game needs. Each ends the game
# within seconds with status 1 and one stderr line naming the file. A damaged
# texture of a mesh's material only leaves the mesh untextured, so the game
# runs.
# Usage: game_bad_assets.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require convert compare od awk
e2e_start_xvfb
e2e_copy_data
run=$E2E_RUN
mkdir -p "$E2E_TMP/originals"

# damage FILE KIND: replaces data/FILE with a damaged version of the original.
damage()
{
    local original=$E2E_TMP/originals/$1 target=$run/data/$1
    [[ -f $original ]] || cp "$target" "$original"
    case $2 in
        empty) : >"$target" ;;
        truncated) head -c $(($(stat -c %s "$original") / 2)) "$original" >"$target" ;;
        # Fixed pseudo-random bytes behind the file's own first 16, so that the
        # format check passes and the reader meets the garbage.
        garbage)
            {
                head -c 16 "$original"
                LC_ALL=C awk 'BEGIN { srand(7); for (i = 0; i < 4096; i++) printf "%c", int(rand() * 256) }' </dev/null
            } >"$target"
            ;;
    esac
}

restore()
{
    cp "$E2E_TMP/originals/$1" "$run/data/$1"
}

# File       Damage     Expected
cases="
Cowboy.x     empty      refused
Cowboy.x     truncated  refused
Cowboy.x     garbage    refused
EnemyShot.x  truncated  refused
tex1.bmp     empty      refused
tex1.bmp     truncated  refused
tex1.bmp     garbage    refused
hp.bmp       truncated  refused
hp.bmp       garbage    refused
tiger_fur.bmp garbage   runs
"
while read -r file kind expected; do
    [[ -n $file ]] || continue
    damage "$file" "$kind"
    e2e_start_game --in "$run"
    if [[ $expected == refused ]]; then
        e2e_wait_exit 10
        [[ $E2E_STATUS == 1 ]] || e2e_fail "$file $kind: status $E2E_STATUS, expected 1"
        lines=$(wc -l <"$E2E_TMP/game.err")
        [[ $lines == 1 ]] || e2e_fail "$file $kind: $lines lines on standard error, expected 1"
        grep -qF "3DValdrune: ./data/$file: " "$E2E_TMP/game.err" ||
            e2e_fail "$file $kind: the message does not name the file: $(cat "$E2E_TMP/game.err")"
        echo "$file $kind: $(cat "$E2E_TMP/game.err")"
    else
        e2e_wait_window
        sleep 0.5
        e2e_expect_running
        e2e_escape_ends
        echo "$file $kind: runs"
    fi
    restore "$file"
done <<<"$cases"
echo "PASS: damaged assets end the game with status 1 and a line naming the file"

#!/bin/bash
# The lower game folders (game/scene/ actors/ terrain/ camera/ math/) may include
# from game/app/ only the headers that include nothing of the game themselves:
# the input snapshots and the start-up failure report. Anything else from
# app/ would make the lower layers depend on the application.
# Usage: check_layers.sh SOURCE_DIR
set -u
source_dir=${1:?usage: check_layers.sh SOURCE_DIR}
cd "$source_dir/game" || exit 2

allowed=(app/input_state.h app/startup_failure.h)
# The one exception: the scene's frame reads the input devices itself, so its
# source (not its header, which only names the class) includes their header.
exception_file=scene/game_scene.cpp
exception_header=app/input_devices.h
status=0

for header in "${allowed[@]}"; do
    [ -f "$header" ] || { echo "missing: $header"; status=1; continue; }
    if grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$header"; then
        echo "$header must include nothing of the game (system and SDK headers only)"
        status=1
    fi
done

while IFS= read -r line; do
    included=$(sed -n 's/.*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${line#*:*:}")
    ok=0
    [ "${line%%:*}" = "$exception_file" ] && [ "$included" = "$exception_header" ] && ok=1
    for header in "${allowed[@]}"; do
        [ "$included" = "$header" ] && ok=1
    done
    if [ $ok = 0 ]; then
        echo "$line"
        echo "  a lower folder includes $included; only ${allowed[*]} may be included from app/"
        status=1
    fi
done < <(grep -rn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"app/' scene actors terrain camera math)

[ $status = 0 ] && echo "the lower folders include from app/ only: ${allowed[*]}"
exit $status

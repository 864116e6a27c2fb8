#!/usr/bin/env bash
# tools/scripts/check-fma.sh over a build: the game's and the platform's
# objects hold no fused multiply-add; and the check tells the two kinds of
# object apart. Two sources with products and sums the compiler could fuse
# (the enemy's turn, turnY * 60 + 180, and D3DX's matrix products) are
# compiled again with the build's own commands, optimised, on a processor
# with fused multiply-adds (-mfma): with the build's flags (-ffp-contract=off)
# the check must pass, with contraction allowed again it must fail.
#   check_fma_test.sh SOURCE_DIR BUILD_DIR
# Skips (77) where the compiler cannot target x86's FMA.
set -uo pipefail
source_dir="$(cd "$1" && pwd)"
build_dir="$(cd "$2" && pwd)"
check="$source_dir/tools/scripts/check-fma.sh"
fail() {
    echo "fma-check: FAIL: $*"
    exit 1
}

bash "$check" "objdump -d" "$build_dir" || fail "the build holds fused multiply-adds"

case "$(uname -m)" in
    x86_64 | i?86) ;;
    *) echo "fma-check: SKIP: planting -mfma needs an x86 compiler"; exit 77 ;;
esac
[ -f "$build_dir/compile_commands.json" ] || fail "no compile_commands.json in $build_dir"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# compile SOURCE OBJECT FLAGS...: SOURCE compiled with its command from the
# build, its output moved to OBJECT, with FLAGS after the build's own.
compile() {
    local source="$1" object="$2" entry directory command
    shift 2
    entry=$(awk -v file="$source" '
        /"directory":/ { directory = $0 }
        /"command":/ { command = $0 }
        /"file":/ && index($0, "\"" file "\"") { print directory; print command; exit }' \
        "$build_dir/compile_commands.json")
    [ -n "$entry" ] || fail "no compile command for $source"
    directory=$(echo "$entry" | sed -n '1s/.*"directory": "\(.*\)",$/\1/p')
    command=$(echo "$entry" | sed -n '2s/.*"command": "\(.*\)",$/\1/p' | sed 's/\\"/"/g')
    command=$(echo "$command" | sed "s| -o [^ ]*| -o $object|")
    mkdir -p "$(dirname "$object")"
    (cd "$directory" && eval "$command $*") >"$work/compile.log" 2>&1 ||
        fail "compiling $source with $*: $(head -c 2000 "$work/compile.log")"
}

sources=("$source_dir/game/actors/enemy.cpp" "$source_dir/platform/common/d3dx9/math.cpp")
for variant in kept fused; do
    flags=(-O2 -mfma)
    [ "$variant" = fused ] && flags+=(-ffp-contract=fast)
    rm -rf "$work/$variant"
    compile "${sources[0]}" "$work/$variant/game/enemy.o" "${flags[@]}"
    compile "${sources[1]}" "$work/$variant/platform/math.o" "${flags[@]}"
    bash "$check" "objdump -d" "$work/$variant" >"$work/$variant.log"
    status=$?
    echo "fma-check: with ${flags[*]} after the build's flags: status $status"
    sed 's/^/  /' "$work/$variant.log" | head -n 8
    if [ "$variant" = kept ]; then
        [ "$status" -eq 0 ] || fail "the build's flags let the compiler fuse with -mfma"
    else
        [ "$status" -eq 1 ] || fail "the check did not find the fused multiply-adds (status $status)"
        grep -q 'Enemy' "$work/$variant.log" || fail "the check did not name the enemy's turn"
    fi
done
echo "fma-check: the build has none, and the check tells fused objects from the build's"

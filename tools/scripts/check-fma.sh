#!/usr/bin/env bash
# Finds fused multiply-add instructions in the game's and the platform's
# objects of a build folder: any would round a * b + c once where the other
# builds round twice, and the builds would no longer play the same game
# (cmake/floating_point.cmake keeps the compiler from making them).
#   check-fma.sh OBJDUMP BUILD_DIR
# OBJDUMP is the disassembler's command, as one word or quoted with its
# options ("objdump -d", "aarch64-linux-gnu-objdump -d"); it is run on every
# object file (*.o, *.obj) under BUILD_DIR/game and BUILD_DIR/platform. The
# instructions looked for: x86's vfmadd, vfmsub, vfnmadd, vfnmsub (with
# vfmaddsub, vfmsubadd, and FMA4's forms), arm64's fmadd, fmsub, fnmadd,
# fnmsub and the vector fmla, fmls, fmlal, fmlsl (and SVE's fmad, fmsb,
# fnmla, fnmls...).
# Exits 0 when there are none, 1 when there are (each listed with its object
# and function) or when no object was found, 2 on a usage error.
set -uo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 OBJDUMP BUILD_DIR" >&2
    exit 2
fi
read -r -a objdump <<<"$1"
build_dir="$2"
[ "${#objdump[@]}" -eq 1 ] && objdump+=(-d)
command -v "${objdump[0]}" >/dev/null || { echo "check-fma: no ${objdump[0]}" >&2; exit 2; }

mapfile -t objects < <(find "$build_dir/game" "$build_dir/platform" -type f \( -name '*.o' -o -name '*.obj' \) \
    2>/dev/null | sort)
if [ "${#objects[@]}" -eq 0 ]; then
    echo "check-fma: FAIL: no objects under $build_dir/game or $build_dir/platform"
    exit 1
fi

found=0
for object in "${objects[@]}"; do
    # Lines of objdump -d: "<function>:" heads, then "address:<tab>bytes<tab>mnemonic operands".
    hits=$("${objdump[@]}" "$object" 2>/dev/null | awk -F'\t' '
        /^[0-9a-f]+ <.*>:$/ { function_name = $0; sub(/^[0-9a-f]+ </, "", function_name); sub(/>:$/, "", function_name) }
        NF >= 3 {
            split($3, words, " ")
            mnemonic = words[1]
            if (mnemonic ~ /^v?fc?(n)?m(add|sub)/ || mnemonic ~ /^f[cn]?ml[as](l[bt]?2?)?(\.|$)/ ||
                mnemonic ~ /^f(n)?m(ad|sb)(\.|$)/)
                printf "  %s: %s\n", function_name, $3
        }')
    if [ -n "$hits" ]; then
        found=$((found + 1))
        echo "check-fma: fused multiply-adds in ${object#"$build_dir"/}:"
        echo "$hits" | head -n 20
    fi
done
if [ "$found" -ne 0 ]; then
    echo "check-fma: FAIL: $found of ${#objects[@]} objects hold fused multiply-adds"
    exit 1
fi
echo "check-fma: none in ${#objects[@]} objects"

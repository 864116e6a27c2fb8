#!/usr/bin/env bash
# Reads every .x file of the shared corpus and of tests/fixtures/x with both
# builds of xmeshinfo: ours on Linux and the Windows one, over the SDK's D3DX,
# under Wine. For every file both read they must agree (xfile_compare.awk);
# files the SDK's D3DX refuses or reads otherwise are listed, with their
# reason, in xfile_compare_exceptions.tsv, and settled by assimp's reading.
#   xfile_compare.sh SOURCE_DIR LINUX_XMESHINFO WINDOWS_BUILD_DIR
# ($VALDRUNE_WINDOWS_BUILD_DIR, when set, replaces WINDOWS_BUILD_DIR; the
# Windows xmeshinfo is built there when missing. $VALDRUNE_SHARED_DIR
# replaces SOURCE_DIR/../shared.) Skips (exit 77) without Wine, the cross
# compiler, Xvfb or assimp.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/wine_env.sh"
. "$here/x_session.sh"

source_dir="$(cd "$1" && pwd)"
linux_tool="$2"
build_dir="${VALDRUNE_WINDOWS_BUILD_DIR:-$3}"
shared="${VALDRUNE_SHARED_DIR:-$source_dir/../shared}"

wine_find_loader || { echo "xfile-compare: SKIP: no Wine loader (install wine64)"; exit 77; }
for tool in x86_64-w64-mingw32-g++-posix Xvfb assimp; do
    command -v "$tool" >/dev/null || { echo "xfile-compare: SKIP: $tool not found"; exit 77; }
done

wine_work_start
fail() {
    echo "xfile-compare: FAIL: $*"
    exit 1
}

mkdir -p "$build_dir" && build_dir="$(cd "$build_dir" && pwd)" || fail "no build folder $build_dir"
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$source_dir" --preset windows-release -B "$build_dir" >/dev/null || fail "configuring $build_dir"
fi
cmake --build "$build_dir" --target xmeshinfo >/dev/null || fail "building the Windows xmeshinfo"
windows_tool="$build_dir/tools/programs/xmeshinfo/xmeshinfo.exe"

# Both tools see the same relative names, so their reports line up.
ln -s "$source_dir/tests/fixtures/x" "$work/fixtures"
if [ -d "$shared/xcorpus" ]; then
    ln -s "$(cd "$shared/xcorpus" && pwd)" "$work/xcorpus"
else
    echo "xfile-compare: no shared corpus in $shared; comparing the fixtures only"
fi
cd "$work" || fail "entering $work"
files=()
while IFS= read -r file; do files+=("$file"); done < <(find -L fixtures xcorpus -iname '*.x' -type f 2>/dev/null | sort)
[ ${#files[@]} -gt 0 ] || fail "no .x files found"

"$linux_tool" "${files[@]}" >ours.txt 2>ours.err
[ -s ours.txt ] || fail "our xmeshinfo printed nothing: $(cat ours.err)"

wine_use_prefix || fail "creating the Wine prefix $WINEPREFIX"
# Wine's Direct3D needs an X display even for a device that draws nothing.
x_session_start || fail "starting Xvfb"
"$WINE_LOADER" "$windows_tool" "${files[@]}" >theirs.txt 2>theirs.err </dev/null
[ -s theirs.txt ] || fail "the Windows xmeshinfo printed nothing: $(cat theirs.err)"

# assimp's bounds for every listed file.
while IFS=$'\t' read -r file _; do
    case "$file" in '#'* | '') continue ;; esac
    [ -f "$file" ] || continue
    bounds="$(timeout 60 assimp info "$file" 2>/dev/null |
        sed -n 's/^Minimum point *(\(.*\))/\1/p; s/^Maximum point *(\(.*\))/\1/p' | tr '\n' ' ')"
    if [ "$(echo "$bounds" | wc -w)" -eq 6 ]; then
        printf '%s\t%s\n' "$file" "$bounds"
    else
        printf '%s\tFAIL\n' "$file"
    fi
done <"$here/xfile_compare_exceptions.tsv" >assimp.tsv

awk -f "$here/xfile_compare.awk" "$here/xfile_compare_exceptions.tsv" assimp.tsv ours.txt theirs.txt

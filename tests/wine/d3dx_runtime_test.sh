#!/usr/bin/env bash
# The Windows game needs no DirectX runtime: the package's executable imports
# no D3DX DLL, and with Wine's D3DX disabled (WINEDLLOVERRIDES="d3dx9_43=")
# our build draws the same picture as the build over the SDK's D3DX, where
# that runtime is enabled: frame 30 of seed 7, written by tools/programs/framegrab,
# differs in at most 0.5 % of its pixels. Also checked: the build over the
# SDK's D3DX cannot start with the runtime disabled (so the override does
# disable it), the package script refuses that build, and another seed's
# frame differs by far more than the limit (so the comparison can fail).
#   d3dx_runtime_test.sh SOURCE_DIR WINDOWS_BUILD_DIR SDK_D3DX_BUILD_DIR
# $VALDRUNE_WINDOWS_BUILD_DIR and $VALDRUNE_WINDOWS_SDK_D3DX_BUILD_DIR, when
# set, replace the build folders. Both builds are made when missing.
# Exits 77 (skipped) when Wine, the cross compiler or the X tools are missing.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/wine_env.sh"
. "$here/x_session.sh"

fail() {
    echo "d3dx runtime: FAIL: $*"
    exit 1
}

wine_game_test_setup "d3dx runtime" "$1" "$2"
sdk_dir="${VALDRUNE_WINDOWS_SDK_D3DX_BUILD_DIR:-$3}"
sdk_dir="$(mkdir -p "$sdk_dir" && cd "$sdk_dir" && pwd)"
command -v compare >/dev/null || { echo "d3dx runtime: SKIP: compare not found"; exit 77; }

objdump_imports() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' '
}

imports="$(objdump_imports "$work/3DValdrune/3DValdrune.exe")"
echo "d3dx runtime: the package's game imports: $imports"
echo "$imports" | grep -qi 'd3dx' && fail "the package's game imports D3DX: $imports"

# The build over the SDK's D3DX: the game and framegrab.
if [ ! -f "$sdk_dir/build.ninja" ]; then
    cmake -S "$source_dir" --preset windows-sdk-d3dx -B "$sdk_dir" >/dev/null ||
        fail "configuring the build over the SDK's D3DX"
fi
ninja -C "$sdk_dir" 3DValdrune framegrab >/dev/null || fail "building over the SDK's D3DX"
ninja -C "$build_dir" framegrab >/dev/null || fail "building framegrab"
objdump_imports "$sdk_dir/3DValdrune.exe" | grep -qi 'd3dx9_43' ||
    fail "the build over the SDK's D3DX does not import d3dx9_43.dll"
if bash "$source_dir/tools/packaging/package-windows.sh" "$sdk_dir" >"$work/package.log" 2>&1; then
    fail "the package script accepted a game that imports D3DX"
fi
grep -q "DirectX runtime" "$work/package.log" || {
    cat "$work/package.log"
    fail "the package script refused the SDK's build without naming the D3DX import"
}

# framegrab runs from the package folder, which holds data/.
cp "$build_dir/framegrab.exe" "$work/3DValdrune/framegrab-ours.exe"
cp "$sdk_dir/framegrab.exe" "$work/3DValdrune/framegrab-sdk.exe"
x_session_start || fail "starting Xvfb"

# Runs framegrab NAME SEED FRAME OUT with the DLL overrides in $overrides;
# sets status.
grab() {
    (cd "$work/3DValdrune" && WINEDLLOVERRIDES="$overrides" timeout 300 "$WINE_LOADER" "framegrab-$1.exe" "$2" "$3" \
        "$4") >"$work/grab-$1-$2.log" 2>&1
    status=$?
    wine_wait_idle
}

overrides="d3dx9_43="
grab sdk 7 30 "sdk-disabled.bmp"
[ "$status" -ne 0 ] && [ ! -f "$work/3DValdrune/sdk-disabled.bmp" ] ||
    fail "the SDK's build ran with D3DX disabled (status $status): the override does not disable the runtime"
echo "d3dx runtime: the SDK's build with D3DX disabled: status $status"

grab ours 7 30 ours-7.bmp
[ "$status" -eq 0 ] || {
    cat "$work/grab-ours-7.log"
    fail "our build with D3DX disabled: status $status"
}
grab ours 8 30 ours-8.bmp
[ "$status" -eq 0 ] || {
    cat "$work/grab-ours-8.log"
    fail "our build with D3DX disabled, seed 8: status $status"
}
overrides=""
grab sdk 7 30 sdk-7.bmp
[ "$status" -eq 0 ] || {
    cat "$work/grab-sdk-7.log"
    fail "the SDK's build: status $status"
}

# Pixels whose colour differs by more than 10 %, in per cent of all pixels.
# The two D3DX make a texture's smaller levels with filters that round
# differently: the distant terrain, drawn from those levels, differs by a few
# per cent of colour almost everywhere (8 % of pixels beyond 3 %, 0.4 %
# beyond 10 %, when first measured). A wrong mesh, texture or transform moves
# whole shapes and colours, as another seed's frame shows.
differing() {
    local count total
    count="$(compare -metric AE -fuzz 10% "$work/3DValdrune/$1" "$work/3DValdrune/$2" null: 2>&1 >/dev/null)"
    total="$(identify -format '%[fx:w*h]' "$work/3DValdrune/$1")"
    awk -v c="${count%% *}" -v t="$total" 'BEGIN { printf "%.2f", 100 * c / t }'
}
same="$(differing ours-7.bmp sdk-7.bmp)"
other="$(differing ours-8.bmp sdk-7.bmp)"
echo "d3dx runtime: frame 30 of seed 7, ours against the SDK's D3DX: $same % of pixels differ; seed 8 against seed 7: $other %"
awk -v d="$same" 'BEGIN { exit !(d <= 0.5) }' || {
    cp "$work/3DValdrune/"*.bmp "${TMPDIR:-/tmp}/" 2>/dev/null
    fail "our build differs from the SDK's in $same % of pixels (limit 0.5 %; images in ${TMPDIR:-/tmp})"
}
awk -v d="$other" 'BEGIN { exit !(d > 5) }' || fail "another seed's frame differs in only $other % of pixels"
echo "d3dx runtime: PASS"

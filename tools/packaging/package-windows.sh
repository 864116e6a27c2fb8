#!/usr/bin/env bash
# Cross-builds the Windows executable and packs it with the game's data into
# BUILD_DIR/3DValdrune-windows.zip, one top folder "3DValdrune/":
#   3DValdrune.exe, data/, README-windows.txt, 3DValdrune.ini
#   tools/packaging/package-windows.sh [BUILD_DIR]     (default build/windows-release)
# BUILD_DIR is configured with the windows-release preset when it has no
# build yet; an existing build directory is packed as it is configured.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/windows-release}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" --preset windows-release -B "$build"
fi
ninja -C "$build" 3DValdrune

# Only DLLs that every Windows has may be imported: the mingw runtime and
# zlib are linked in statically, D3DX is our own (a build over the SDK's,
# VALDRUNE_SDK_D3DX=ON, needs a runtime that no Windows ships, and is not
# packaged), and the game reaches the system's d3d9.dll and dinput8.dll
# through its own layer, which loads them at run time (an import of either
# would mean the layer was left out).
imports="$(x86_64-w64-mingw32-objdump -p "$build/3DValdrune.exe" | sed -n 's/^\s*DLL Name: //p')"
d3dx="$(echo "$imports" | grep -iE '^d3dx' || true)"
if [ -n "$d3dx" ]; then
    echo "package-windows: the game imports a DirectX runtime DLL, which players would have to install:" $d3dx >&2
    exit 1
fi
unexpected="$(echo "$imports" | grep -viE '^(kernel32|user32|gdi32|advapi32|msvcrt|ole32|oleaut32|shell32|winmm)\.dll$' || true)"
if [ -n "$unexpected" ]; then
    echo "package-windows: unexpected DLL imports: $unexpected" >&2
    exit 1
fi

stage="$build/package"
rm -rf "$stage"
mkdir -p "$stage/3DValdrune"
x86_64-w64-mingw32-strip -o "$stage/3DValdrune/3DValdrune.exe" "$build/3DValdrune.exe"
cp -r "$root/data" "$stage/3DValdrune/data"
# UTF-8 with a byte-order mark and Windows line endings, so that every text
# editor shows the Japanese message and the lines as written. The settings
# file is plain ASCII, also with Windows line endings.
{
    printf '\xEF\xBB\xBF'
    sed 's/$/\r/' "$root/tools/packaging/windows/README-windows.txt"
} >"$stage/3DValdrune/README-windows.txt"
sed 's/$/\r/' "$root/tools/packaging/windows/3DValdrune.ini" >"$stage/3DValdrune/3DValdrune.ini"

zip="$build/3DValdrune-windows.zip"
rm -f "$zip"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip 3DValdrune)
echo "package-windows: $zip ($(echo $imports | tr ' ' ','))"

#!/usr/bin/env bash
# Builds the game and packs it as a Debian package with CPack, then checks the
# package: its desktop entry with desktop-file-validate, its software-centre
# metadata with appstreamcli, and the whole package with lintian, which must
# report no errors.
#   tools/packaging/package-linux.sh [--arch ARCH] [BUILD_DIR [OUT_DIR]]
# ARCH is the Debian architecture to package for: amd64 (the default) or
# arm64, cross-built. BUILD_DIR (default build/release, or build/arm64-release
# for arm64) is configured with the release preset of that architecture
# (release, arm64-release) when it has no build yet; an existing build
# directory is packed as it is configured, and must build for ARCH when one
# is given.
# The package is written to OUT_DIR (default BUILD_DIR) as
# 3dvaldrune_<version>_<architecture>.deb; its path is the last line printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
arch=""
if [ "${1:-}" = --arch ]; then
    arch="${2:-}"
    shift 2 || true
fi
case "$arch" in
    "" | amd64) preset=release ;;
    arm64) preset=arm64-release ;;
    *)
        echo "package-linux: no build for the architecture '$arch' (amd64 or arm64)" >&2
        exit 2
        ;;
esac
build="${1:-$root/build/$preset}"
out="${2:-$build}"
mkdir -p "$build" "$out"
build="$(cd "$build" && pwd)"
out="$(cd "$out" && pwd)"

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian; do
    command -v "$tool" >/dev/null || {
        echo "package-linux: $tool is not installed (bash tools/deps.sh test)" >&2
        exit 1
    }
done

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" --preset "$preset" -B "$build"
fi
cmake --build "$build" --target 3DValdrune valdrune_install_files
# The build's own architecture, which the package takes.
built=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
built="${built:-$(dpkg --print-architecture)}"
if [ -n "$arch" ] && [ "$built" != "$arch" ]; then
    echo "package-linux: $build builds for $built, not $arch" >&2
    exit 1
fi

desktop-file-validate "$root/tools/packaging/linux/3dvaldrune.desktop"
appstreamcli validate --no-net "$build"/tools/packaging/linux/*.metainfo.xml

# CPack stages the files under OUT_DIR/_CPack_Packages; the package replaces
# any earlier one in OUT_DIR.
rm -f "$out"/3dvaldrune_*.deb
# dpkg-shlibdeps reads the architecture's own libraries (the multiarch ones
# of a cross build) with its objdump.
DEB_HOST_ARCH="$built" cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    echo "package-linux: cpack failed" >&2
    exit 1
}
shopt -s nullglob
packages=("$out"/3dvaldrune_*.deb)
if [ ${#packages[@]} -ne 1 ]; then
    cat "$out/cpack.log" >&2
    echo "package-linux: expected one 3dvaldrune_*.deb in $out, found ${#packages[@]}" >&2
    exit 1
fi
deb="${packages[0]}"

# Warnings and informational tags are shown; errors fail the package.
lintian --fail-on error "$deb"
echo "package-linux: $deb"

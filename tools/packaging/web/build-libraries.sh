#!/usr/bin/env bash
# Builds the libraries the web build links, for wasm with Debian's emscripten,
# from Debian's own source packages at the versions the native build uses:
# zlib, SDL2 and SDL2_image. Nothing is vendored: the sources are fetched
# with apt into the build folder, with a private apt configuration that reads
# the same archive as the machine's (it changes nothing of the machine's).
#
#   tools/packaging/web/build-libraries.sh [ROOT]
#
# ROOT (default build/web-libraries) gets sources/, build/ and the installed
# root/ (include/, lib/, lib/pkgconfig/) that cmake/toolchains/emscripten.cmake
# searches. A root already built for the same versions is kept.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
root=$(realpath -m "${1:-$source_dir/build/web-libraries}")
mkdir -p "$root"
export NODE_PATH=/usr/share/nodejs

# The source package and version of the native library each is built after.
declare -A native=([zlib]=zlib1g [libsdl2]=libsdl2-2.0-0 [libsdl2-image]=libsdl2-image-2.0-0)
versions=()
for source in zlib libsdl2 libsdl2-image; do
    version=$(dpkg-query -W -f='${source:Version}\n' "${native[$source]}" 2>/dev/null | head -n 1 || true)
    if [ -z "$version" ]; then
        echo "build-libraries: ${native[$source]} is not installed (tools/deps.sh play)" >&2
        exit 1
    fi
    versions+=("$source=$version")
done
stamp="$root/root/versions"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${versions[*]}" ]; then
    exit 0
fi
rm -rf "$root/root" "$root/build"
mkdir -p "$root/sources" "$root/build" "$root/root"

# apt with its own lists and cache, reading the machine's archives as deb-src.
apt_dir="$root/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
write_sources()
{
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # Debian's own archives only (deb822 stanzas), as deb-src.
        grep -q 'debian' "$file" || continue
        sed -e 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n -e 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list.d/main.list"
    fi
}
write_sources
apt_options=(
    -o Dir::Etc::SourceList=/dev/null
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)"
)
apt-get "${apt_options[@]}" -qq update
cd "$root/sources"
rm -rf ./*
apt-get "${apt_options[@]}" -qq source --download-only "${versions[@]}" >/dev/null
for dsc in *.dsc; do
    dpkg-source --no-check -x "$dsc" >/dev/null
done
unpacked()
{
    find "$root/sources" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1
}

jobs=${VALDRUNE_JOBS:-$(nproc)}
prefix="$root/root"
# zlib: its own configure; its CMake file in the Debian source lacks sources.
(
    cd "$(unpacked zlib)"
    emconfigure ./configure --static --prefix="$prefix" >"$root/build/zlib.log" 2>&1
    emmake make -j"$jobs" libz.a >>"$root/build/zlib.log" 2>&1
    emmake make install >>"$root/build/zlib.log" 2>&1
) || { echo "build-libraries: zlib failed, see $root/build/zlib.log" >&2; exit 1; }

cmake_library()
{
    local name=$1 dir=$2
    shift 2
    if ! emcmake cmake -S "$dir" -B "$root/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        "$@" >"$root/build/$name.log" 2>&1 ||
        ! ninja -C "$root/build/$name" -j"$jobs" install >>"$root/build/$name.log" 2>&1; then
        echo "build-libraries: $name failed, see $root/build/$name.log" >&2
        exit 1
    fi
}
cmake_library SDL2 "$(unpacked libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# Images through SDL_image's own decoders (stb_image for PNG and JPEG), as
# the native library is built.
cmake_library SDL2_image "$(unpacked libsdl2-image)" -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF
# Its CMake file writes no pkg-config file for emscripten; the native one's.
image_version=$(sed -n 's/^set(MICRO_VERSION \([0-9]*\)).*/\1/p' "$(unpacked libsdl2-image)/CMakeLists.txt")
cat >"$prefix/lib/pkgconfig/SDL2_image.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_image
Description: image loading library for Simple DirectMedia Layer
Version: 2.6.$image_version
Requires: sdl2
Libs: -L\${libdir} -lSDL2_image
Cflags: -I\${includedir}/SDL2
PC

echo "${versions[*]}" >"$stamp"
echo "build-libraries: ${versions[*]} built into $prefix"

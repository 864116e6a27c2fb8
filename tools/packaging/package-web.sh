#!/usr/bin/env bash
# Builds the web build (Release, Debian's emscripten) and lays it out in one
# folder that any static web server serves:
#   BUILD_DIR/3dvaldrune/
#     index.html          the page (tools/packaging/web/index.html)
#     3DValdrune.js, 3DValdrune.wasm
#     files.txt           the data files the game fetches at its start
#     data/               the default assets
#     demos/              the checked-in demos (?demo_play=fight.demo)
#   tools/packaging/package-web.sh [BUILD_DIR]        (default build/web)
# The libraries it links (zlib, SDL2, SDL2_image) are built for wasm from
# Debian's source packages first (tools/packaging/web/build-libraries.sh,
# into build/web-libraries, kept while the versions stay). BUILD_DIR is
# configured with the web preset when it has no build yet.
# Try it: cd BUILD_DIR/3dvaldrune && python3 -m http.server, then open
# http://localhost:8000/ (a file:// page cannot fetch its files).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/web}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
export NODE_PATH=/usr/share/nodejs

libraries="${VALDRUNE_WEB_LIBRARIES:-$root/build/web-libraries/root}"
"$root/tools/packaging/web/build-libraries.sh" "$(dirname "$libraries")"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" --preset web -B "$build" -DVALDRUNE_WEB_LIBRARIES="$libraries"
fi
ninja -C "$build" 3DValdrune

stage="$build/3dvaldrune"
rm -rf "$stage"
mkdir -p "$stage/data" "$stage/demos"
cp "$root/tools/packaging/web/index.html" "$build/3DValdrune.js" "$build/3DValdrune.wasm" "$stage/"
cp "$root"/data/* "$stage/data/"
cp "$root"/tests/fixtures/demos/*.demo "$stage/demos/"
(cd "$stage" && find data -type f | LC_ALL=C sort >files.txt)
echo "package-web: $stage ($(du -sk "$stage" | cut -f1) KiB)"

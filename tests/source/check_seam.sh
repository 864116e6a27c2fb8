#!/bin/bash
# The backend seam of platform/: only sdl2gl/ includes SDL or OpenGL headers,
# and no other module includes a header of sdl2gl/. The build already keeps
# SDL's include path and sdl2gl's headers from the other modules; this also
# catches OpenGL headers, which sit on the compiler's default path.
#   check_seam.sh SOURCE_DIR
set -u
platform="$1/platform"
[ -d "$platform" ] || { echo "no platform/ under $1" >&2; exit 2; }
found=$(cd "$platform" &&
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|GL/[^>"]*|EGL/[^>"]*|sdl2gl/[^>"]*)[>"]' \
        --include='*.h' --include='*.hpp' --include='*.c' --include='*.cpp' . | grep -v '^\./sdl2gl/')
if [ -n "$found" ]; then
    echo "outside platform/sdl2gl/, SDL, OpenGL or sdl2gl/ headers are included:"
    echo "$found"
    exit 1
fi
echo "platform/: only sdl2gl/ includes SDL, OpenGL and its own headers"

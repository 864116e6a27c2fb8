#!/bin/bash
# The backend seam of platform/: only the backends (platform/backends/*/)
# include SDL or OpenGL headers, and nothing else includes a header of a
# backend. The build already keeps SDL's include path and the backends'
# headers from the other modules; this also catches OpenGL headers, which sit
# on the compiler's default path.
#   check_seam.sh SOURCE_DIR
set -u
platform="$1/platform"
[ -d "$platform/backends" ] || { echo "no platform/backends/ under $1" >&2; exit 2; }
backends=$(cd "$platform/backends" && find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort | paste -sd '|')
[ -n "$backends" ] || { echo "no backend in $platform/backends" >&2; exit 2; }
found=$(cd "$platform" &&
    grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](SDL[^>\"]*|GL/[^>\"]*|EGL/[^>\"]*|($backends)/[^>\"]*)[>\"]" \
        --include='*.h' --include='*.hpp' --include='*.c' --include='*.cpp' . | grep -v '^\./backends/')
if [ -n "$found" ]; then
    echo "outside platform/backends/, SDL, OpenGL or backend ($backends) headers are included:"
    echo "$found"
    exit 1
fi
echo "platform/: only backends/ includes SDL, OpenGL and the backends' headers ($backends)"

#!/bin/bash
# check_seam.sh against a copy of platform/ with one violation planted at a
# time: each must fail the check, naming the file and the rule. The copy as
# it stands must pass.
#   check_seam_test.sh SOURCE_DIR
set -u
source_dir=${1:?usage: check_seam_test.sh SOURCE_DIR}
check="$(dirname "${BASH_SOURCE[0]}")/check_seam.sh"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$source_dir/platform" "$copy/platform"

if ! out=$(bash "$check" "$copy"); then
    echo "the copy of platform/ fails before anything is planted:"
    echo "$out"
    exit 1
fi

# FILE (under platform/) | line planted at its end | what the check must say
cases=(
    'backends/gl/gl_renderer.cpp|#include <SDL.h>|platform/backends/gl/gl_renderer.cpp includes <SDL.h>: SDL and Wayland are for backends/sdl/ only'
    'backends/gl/gl_functions.h|#include <SDL_opengl.h>|platform/backends/gl/gl_pipeline.cpp includes <SDL_opengl.h> (through gl/gl_device_renderer.h, gl/gl_functions.h): SDL'
    'backends/sdl/sdl_window.cpp|#include <GL/gl.h>|platform/backends/sdl/sdl_window.cpp includes <GL/gl.h>: OpenGL is for backends/gl/ only'
    'backends/sdl/sdl_gl_surface.cpp|#include "gl/gl_functions.h"|platform/backends/sdl/sdl_gl_surface.cpp includes <GL/gl.h> (through gl/gl_functions.h): OpenGL'
    'backends/renderer_choice/create_renderer.cpp|#include "sdl/sdl_events.h"|platform/backends/renderer_choice/create_renderer.cpp includes <SDL.h> (through sdl/sdl_events.h): SDL'
    'backends/renderer_choice/create_renderer.cpp|#include <GLES3/gl3.h>|platform/backends/renderer_choice/create_renderer.cpp includes <GLES3/gl3.h>: OpenGL'
    'linux/d3d9/device.cpp|#include <SDL.h>|platform/linux/d3d9/device.cpp includes <SDL.h>: SDL'
    'linux/dinput8/pad.cpp|  #  include <GL/glext.h>|platform/linux/dinput8/pad.cpp includes <GL/glext.h>: OpenGL'
    'linux/win32/user32.cpp|#include "sdl/sdl_window.h"|platform/linux/win32/user32.cpp includes "sdl/sdl_window.h": backend headers are for backends/ only'
    'linux/d3d9/renderer_backend.h|#include "gl/gl_surface.h"|platform/linux/d3d9/renderer_backend.h includes "gl/gl_surface.h": backend headers'
    'common/d3dx9/texture/image_backend.h|#include <SDL_image.h>|platform/common/d3dx9/texture/png_jpeg_tga_decode.cpp includes <SDL_image.h> (through d3dx9/texture/image_backend.h): SDL'
    'windows/layer.cpp|#include <wayland-client.h>|platform/windows/layer.cpp includes <wayland-client.h>: SDL and Wayland'
)

status=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    target="$copy/platform/$file"
    [ -f "$target" ] || { echo "no $file to plant into"; status=1; continue; }
    cp "$target" "$target.kept"
    printf '%s\n' "$line" >>"$target"
    out=$(bash "$check" "$copy")
    result=$?
    mv "$target.kept" "$target"
    if [ $result -ne 1 ]; then
        echo "planted '$line' in $file: the check exited $result, not 1"
        echo "$out"
        status=1
    elif ! grep -qF -- "$expected" <<<"$out"; then
        echo "planted '$line' in $file: the check failed without saying: $expected"
        echo "$out"
        status=1
    else
        echo "caught: '$line' in $file"
    fi
done
exit $status

#!/bin/bash
# check_seam.sh against a copy of platform/ with one violation planted at a
# time: each must fail the check, naming the file and the rule. The copy as
# it stands must pass.
#   check_seam_test.sh SOURCE_DIR
set -u
source_dir=${1:?usage: check_seam_test.sh SOURCE_DIR}
here="$(dirname "${BASH_SOURCE[0]}")"
. "$here/planted.sh"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$source_dir/platform" "$copy/platform"

# FILE | line planted at its end | what the check must say
cases=(
    'platform/backends/gl/gl_renderer.cpp|#include <SDL.h>|platform/backends/gl/gl_renderer.cpp includes <SDL.h>: SDL and Wayland are for backends/sdl/ only'
    'platform/backends/gl/gl_functions.h|#include <SDL_opengl.h>|platform/backends/gl/gl_pipeline.cpp includes <SDL_opengl.h> (through gl/gl_device_renderer.h, gl/gl_functions.h): SDL'
    'platform/backends/sdl/sdl_window.cpp|#include <GL/gl.h>|platform/backends/sdl/sdl_window.cpp includes <GL/gl.h>: OpenGL is for backends/gl/ only'
    'platform/backends/sdl/sdl_gl_surface.cpp|#include "gl/gl_functions.h"|platform/backends/sdl/sdl_gl_surface.cpp includes <GL/gl.h> (through gl/gl_functions.h): OpenGL'
    'platform/backends/renderer_choice/create_renderer.cpp|#include "sdl/sdl_events.h"|platform/backends/renderer_choice/create_renderer.cpp includes <SDL.h> (through sdl/sdl_events.h): SDL'
    'platform/backends/renderer_choice/create_renderer.cpp|#include <GLES3/gl3.h>|platform/backends/renderer_choice/create_renderer.cpp includes <GLES3/gl3.h>: OpenGL'
    'platform/linux/d3d9/device.cpp|#include <SDL.h>|platform/linux/d3d9/device.cpp includes <SDL.h>: SDL'
    'platform/linux/dinput8/pad.cpp|  #  include <GL/glext.h>|platform/linux/dinput8/pad.cpp includes <GL/glext.h>: OpenGL'
    'platform/linux/win32/user32.cpp|#include "sdl/sdl_window.h"|platform/linux/win32/user32.cpp includes "sdl/sdl_window.h": backend headers are for backends/ only'
    'platform/linux/d3d9/renderer_backend.h|#include "gl/gl_surface.h"|platform/linux/d3d9/renderer_backend.h includes "gl/gl_surface.h": backend headers'
    'platform/common/d3dx9/texture/image_backend.h|#include <SDL_image.h>|platform/common/d3dx9/texture/png_jpeg_tga_decode.cpp includes <SDL_image.h> (through d3dx9/texture/image_backend.h): SDL'
    'platform/windows/start.cpp|#include <wayland-client.h>|platform/windows/start.cpp includes <wayland-client.h>: SDL and Wayland'
)
planted_cases "$here/check_seam.sh" "$copy" "${cases[@]}"

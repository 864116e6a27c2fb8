# The web build: Debian's emscripten (package emscripten), WebGL 2 through its
# GL library, and zlib, SDL2 and SDL2_image built for wasm from Debian's
# source packages by tools/packaging/web/build-libraries.sh into
# VALDRUNE_WEB_LIBRARIES (default build/web-libraries/root).
set(VALDRUNE_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where emscripten is installed")
include(${VALDRUNE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

get_filename_component(valdrune_source_dir ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(VALDRUNE_WEB_LIBRARIES ${valdrune_source_dir}/build/web-libraries/root CACHE PATH
    "The wasm libraries' root (tools/packaging/web/build-libraries.sh)")
list(APPEND CMAKE_FIND_ROOT_PATH ${VALDRUNE_WEB_LIBRARIES})
set(ENV{PKG_CONFIG_LIBDIR} ${VALDRUNE_WEB_LIBRARIES}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Debian's emscripten finds the JavaScript parser its optimizer needs only
# through NODE_PATH; every link of an optimized build runs that optimizer.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The build's own programs (the asset generator, the replay tool) run under
# node, with the machine's files seen as they are.
find_program(VALDRUNE_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VALDRUNE_NODE} CACHE STRING "The program this build's programs run under")

# The platform's libraries call one another both ways and are linked as one
# group (platform/CMakeLists.txt). wasm-ld, like every lld, finds what the
# archives define in any order; it takes the GNU group options and ignores them.
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)

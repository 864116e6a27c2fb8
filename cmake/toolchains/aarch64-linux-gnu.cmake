# Cross-compiling the Linux game for arm64 with Debian's cross compiler
# (g++-aarch64-linux-gnu) and arm64's libraries from the multiarch archive
# (libsdl2-dev:arm64 and the others tools/deps.sh names).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The cross compiler's own root, and / for the multiarch libraries and their
# CMake and pkg-config files under /usr/lib/aarch64-linux-gnu.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# pkg-config reads arm64's .pc files alone, never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# The tests and the build's own programs (the asset generator) run under
# qemu. -L / takes the dynamic loader from the multiarch C library: the cross
# compiler's root holds another ld.so, which with the multiarch libc.so.6
# makes every new thread spin forever. In the cache, where the scripts that
# run this build's programs read it.
find_program(VALDRUNE_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(VALDRUNE_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${VALDRUNE_QEMU_AARCH64};-L;/" CACHE STRING
        "The emulator this build's programs run under")
endif()

#!/usr/bin/env bash
# Installs the Debian packages a task needs when they are missing.
#   tools/deps.sh play   building and running the game
#   tools/deps.sh test   building and running every test, benchmark and script
#   tools/deps.sh fresh  tools/fresh-check.sh (a new Debian root to run CI in)
# Names ending in :arm64 are the arm64 build's libraries from Debian's
# multiarch archive, installed beside the machine's own.
set -euo pipefail

play_packages=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libsdl2-image-dev libwayland-dev libgl-dev libegl-dev zlib1g-dev
    libgl1-mesa-dri libegl-mesa0
)
test_packages=(
    "${play_packages[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick x11-utils xfonts-base
    openbox wmctrl fontconfig
    weston libdecor-0-plugin-1-cairo
    g++-mingw-w64-x86-64 googletest
    wine64 fonts-wine libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxfixes3 libxinerama1
    clang libclang-rt-14-dev clang-format valgrind
    # The rendering tests on zink, over the Vulkan software rasteriser lavapipe.
    mesa-vulkan-drivers
    # The compile cache every clone's test command shares.
    ccache
    libassimp-dev assimp-utils libz-mingw-w64-dev
    dpkg-dev file lintian desktop-file-utils appstream
    # CPU load beside the end-to-end tests, to run them as a busy machine would.
    stress-ng
    # The arm64 build: the cross compiler, the emulator its tests and the
    # game run under, and arm64's libraries (the drivers too, for the game).
    g++-aarch64-linux-gnu qemu-user-static
    libsdl2-dev:arm64 libsdl2-image-dev:arm64 libwayland-dev:arm64 libgl-dev:arm64 libegl-dev:arm64
    zlib1g-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
    libgl1-mesa-dri:arm64 libegl-mesa0:arm64 libglx-mesa0:arm64
    # The web build: Debian's emscripten (its libraries are built from
    # Debian's sources, fetched with apt), the browser its tests drive, and
    # brotli for the download sizes the web benchmark reports.
    emscripten chromium brotli
)
# Commands a package may give that another source installed (Node.js and npm
# come with node's own distribution too): their packages are installed only
# when the command is missing. As COMMAND=PACKAGE.
test_commands=(node=nodejs npm=npm)
fresh_packages=(
    git mmdebstrap util-linux
)

commands=()
case "${1:-}" in
    play) wanted=("${play_packages[@]}") ;;
    test) wanted=("${test_packages[@]}"); commands=("${test_commands[@]}") ;;
    fresh) wanted=("${fresh_packages[@]}") ;;
    *) echo "usage: $0 play|test|fresh" >&2; exit 2 ;;
esac
for entry in "${commands[@]}"; do
    command -v "${entry%%=*}" >/dev/null || wanted+=("${entry#*=}")
done

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# A library of two architectures must be the same version in both, so each
# missing foreign one is installed together with its native twin: apt then
# upgrades the twin (and what it needs, the C library among them) in the same
# step instead of refusing.
foreign_archs=()
for package in "${missing[@]}"; do
    case $package in
        *:*)
            missing+=("${package%:*}")
            foreign_archs+=("${package##*:}")
            ;;
    esac
done

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
for arch in $(printf '%s\n' "${foreign_archs[@]}" | sort -u); do
    if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        "${sudo[@]}" dpkg --add-architecture "$arch"
    fi
done
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null

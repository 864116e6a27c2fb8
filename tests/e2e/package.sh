#!/usr/bin/env bash
# The Debian package: built from this build directory with
# tools/package-linux.sh (which also runs desktop-file-validate and lintian),
# unpacked with dpkg-deb -x into a folder of its own, and its launcher started
# from / : the window appears and Escape ends the game with status 0.
# Usage: package.sh BUILD_DIR ROOT
source "$(dirname "$0")/lib.sh"
build=$1
e2e_init "$build/3DValdrune" "$2" ""
e2e_require cpack dpkg-deb dpkg-shlibdeps desktop-file-validate lintian file
root=$E2E_ROOT

# Re-packing the already built tree takes seconds; the staging area and the
# package stay in this test's own folder.
bash "$root/tools/package-linux.sh" "$build" "$E2E_TMP/pkg" >"$E2E_TMP/package.log" 2>&1 || {
    cat "$E2E_TMP/package.log"
    e2e_fail "tools/package-linux.sh failed"
}
deb=$(tail -n1 "$E2E_TMP/package.log" | sed -n 's/^package-linux: //p')
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[[ $(basename "$deb") == "3dvaldrune_${version}_${arch}.deb" ]] ||
    e2e_fail "package file $(basename "$deb"), expected 3dvaldrune_${version}_${arch}.deb"
# SDL comes from the linked libraries; libgl1, which SDL opens only at run
# time, must be named as well.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libgl1; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || e2e_fail "Depends does not name $package: $depends"
done

# A folder name with a space catches a launcher that does not quote its paths.
unpacked="$E2E_TMP/un packed"
dpkg-deb -x "$deb" "$unpacked" || e2e_fail "dpkg-deb -x failed"
launcher="$unpacked/usr/games/3dvaldrune"
[[ -x $launcher ]] || e2e_fail "no executable launcher at usr/games/3dvaldrune"
game=$(find "$unpacked/usr" -type f -name 3DValdrune)
[[ -n $game ]] || e2e_fail "the package holds no 3DValdrune executable"
file "$game" | grep -q ', stripped' || e2e_fail "the game binary is not stripped: $(file -b "$game")"
for path in usr/share/applications/3dvaldrune.desktop usr/share/icons/hicolor/64x64/apps/3dvaldrune.png \
    usr/share/doc/3dvaldrune/copyright usr/share/doc/3dvaldrune/changelog.gz; do
    [[ -s $unpacked/$path ]] || e2e_fail "the package has no $path"
done
file -b "$unpacked/usr/share/icons/hicolor/64x64/apps/3dvaldrune.png" | grep -q '^PNG image data, 64 x 64' ||
    e2e_fail "the icon is not a 64 x 64 PNG: $(file -b "$unpacked/usr/share/icons/hicolor/64x64/apps/3dvaldrune.png")"

# From /, where there is no data/ folder: the launcher must find the game's own.
E2E_BINARY=$launcher
E2E_ROOT=/
e2e_launch
e2e_escape_ends
echo "PASS: the unpacked package's launcher starts the game from /, and Escape ends it with status 0"

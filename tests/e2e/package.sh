#!/usr/bin/env bash
# The Debian package has its relations, files and metadata, and its launcher runs the game from /.
# It is built from this build directory with tools/packaging/package-linux.sh (which
# also runs desktop-file-validate, appstreamcli and lintian) and unpacked with
# dpkg-deb -x into a folder of its own. Checked: its relations, files, icons
# and metadata, the game's architecture, the launcher's options, and, for a
# package of the machine's own architecture, the launcher started from / : the
# window appears and Escape ends the game with status 0.
# Usage: package.sh BUILD_DIR ROOT
source "$(dirname "$0")/lib.sh"
build=$1
e2e_init "$build/3DValdrune" "$2" ""
e2e_require cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian file
root=$E2E_ROOT

# Re-packing the already built tree takes seconds; the staging area and the
# package stay in this test's own folder.
bash "$root/tools/packaging/package-linux.sh" "$build" "$E2E_TMP/pkg" >"$E2E_TMP/package.log" 2>&1 || {
    cat "$E2E_TMP/package.log"
    e2e_fail "tools/packaging/package-linux.sh failed"
}
deb=$(tail -n1 "$E2E_TMP/package.log" | sed -n 's/^package-linux: //p')
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[[ $(basename "$deb") == "3dvaldrune_${version}_${arch}.deb" ]] ||
    e2e_fail "package file $(basename "$deb"), expected 3dvaldrune_${version}_${arch}.deb"
# SDL comes from the linked libraries; libgl1 and libegl1, which SDL opens
# only at run time, must be named as well.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libgl1 libegl1; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || e2e_fail "Depends does not name $package: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -Eq "(^|, )libdecor-0-plugin-1-cairo( |,|$)" <<<"$recommends" ||
    e2e_fail "Recommends does not name libdecor-0-plugin-1-cairo: $recommends"

# A folder name with a space catches a launcher that does not quote its paths.
unpacked="$E2E_TMP/un packed"
dpkg-deb -x "$deb" "$unpacked" || e2e_fail "dpkg-deb -x failed"
launcher="$unpacked/usr/games/3dvaldrune"
[[ -x $launcher ]] || e2e_fail "no executable launcher at usr/games/3dvaldrune"
game=$(find "$unpacked/usr" -type f -name 3DValdrune)
[[ -n $game ]] || e2e_fail "the package holds no 3DValdrune executable"
file "$game" | grep -q ', stripped' || e2e_fail "the game binary is not stripped: $(file -b "$game")"
# The game is built for the package's architecture, as file names it.
case $arch in
    amd64) machine='x86-64' ;;
    arm64) machine='ARM aarch64' ;;
    *) e2e_fail "a package for $arch, which this test does not know" ;;
esac
file -b "$game" | grep -q "^ELF 64-bit LSB .*, $machine," ||
    e2e_fail "the $arch package's game is not an $machine executable: $(file -b "$game")"
desktop=usr/share/applications/3dvaldrune.desktop
for path in $desktop usr/share/doc/3dvaldrune/copyright usr/share/doc/3dvaldrune/changelog.gz; do
    [[ -s $unpacked/$path ]] || e2e_fail "the package has no $path"
done
for size in 48 64 128 256; do
    icon=$unpacked/usr/share/icons/hicolor/${size}x$size/apps/3dvaldrune.png
    [[ -s $icon ]] || e2e_fail "the package has no ${size} x $size icon"
    file -b "$icon" | grep -q "^PNG image data, $size x $size" ||
        e2e_fail "the ${size}-pixel icon is not a $size x $size PNG: $(file -b "$icon")"
done
# The desktop entry names the identity the game's window carries.
grep -qx 'StartupWMClass=3dvaldrune' "$unpacked/$desktop" || e2e_fail "$desktop has no StartupWMClass=3dvaldrune"
metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
[[ ${#metainfo[@]} -eq 1 && -s ${metainfo[0]} ]] || e2e_fail "the package has no usr/share/metainfo/*.metainfo.xml"
appstreamcli validate --no-net "${metainfo[0]}" >"$E2E_TMP/appstream.log" 2>&1 || {
    cat "$E2E_TMP/appstream.log"
    e2e_fail "the metainfo does not validate"
}
grep -q '<launchable type="desktop-id">3dvaldrune.desktop</launchable>' "${metainfo[0]}" ||
    e2e_fail "the metainfo does not name 3dvaldrune.desktop as its launchable"
grep -q "<release version=\"$version\"" "${metainfo[0]}" || e2e_fail "the metainfo's release is not $version"

# The launcher's options open no window: without a display the game could not
# start, so status 0 shows that it was never started.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$launcher" --help 2>&1) || e2e_fail "--help exited with $?: $out"
for text in 'usage: 3dvaldrune' VALDRUNE_MAX_FPS VALDRUNE_DEMO_PLAY VALDRUNE_PAD_TURN Alt+Tab gamepad; do
    grep -qF -- "$text" <<<"$out" || e2e_fail "--help does not say $text: $out"
done
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$launcher" --version 2>&1) || e2e_fail "--version exited with $?: $out"
[[ $out == "3dvaldrune $version" ]] || e2e_fail "--version printed \"$out\", expected \"3dvaldrune $version\""
for arguments in --fullscreen -x "--help extra" play; do
    status=0
    # shellcheck disable=SC2086
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$launcher" $arguments 2>&1 >/dev/null) || status=$?
    ((status == 2)) || e2e_fail "\"$arguments\" exited with $status, expected 2"
    grep -q '^usage: 3dvaldrune' <<<"$out" || e2e_fail "\"$arguments\" drew no usage line: $out"
done

# From /, where there is no data/ folder: the launcher must find the game's own.
# A package for another architecture runs only under an emulator, which the
# launcher does not know (e2e_demo_play plays that build's game under it).
if [[ $arch != "$(dpkg --print-architecture)" ]]; then
    echo "PASS: the $arch package holds an $machine game; not started on $(dpkg --print-architecture)"
    exit 0
fi
E2E_BINARY=$launcher
E2E_ROOT=/
e2e_launch
e2e_escape_ends
echo "PASS: the unpacked package's launcher starts the game from /, and Escape ends it with status 0"

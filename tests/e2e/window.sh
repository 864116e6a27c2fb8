#!/usr/bin/env bash
# The game shows one 800 x 600 window at the top-left with the focus, its class hint and its icon.
# The window is titled 3DValdrune, 800 × 600 at the top-left corner (under a
# window manager: its frame), has the keyboard focus, is known to the desktop
# as 3dvaldrune (the class hint; its desktop entry is named so) and carries
# the game's 64 × 64 icon: the hit-point bar over the ground and the tiger's
# fur.
# Usage: window.sh BINARY ROOT CLOSE_TOOL [game|standin]
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_MODE=${4:-game}
e2e_launch

# A search can end early with an X error while a window manager replaces
# windows of its own, so a few are tried.
one_window()
{
    count=$(timeout 3 xdotool search --name '^3DValdrune$' 2>/dev/null | wc -l)
    [[ $count == 1 ]]
}
e2e_poll 3 one_window || e2e_fail "expected one window titled 3DValdrune, found $count"

e2e_expect_geometry

class=$(xprop -id "$E2E_WINDOW" WM_CLASS)
[[ $class == 'WM_CLASS(STRING) = "3dvaldrune", "3dvaldrune"' ]] || e2e_fail "class hint is not 3dvaldrune: $class"

# _NET_WM_ICON: width, height, then one ARGB value a pixel, row by row.
icon=()
read -r -a icon <<<"$(xprop -id "$E2E_WINDOW" -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON | sed 's/^[^=]*=//; s/,/ /g')"
if ((${#icon[@]} != 2 + 64 * 64)) || [[ ${icon[0]} != 64 || ${icon[1]} != 64 ]]; then
    e2e_fail "no 64 x 64 icon: ${#icon[@]} values, starting ${icon[*]:0:2}"
fi
# icon_pixel_is X Y CLASS: the icon's pixel at X, Y is opaque and green (the
# bar), orange (the fur: red over green over blue) or ground (green over red).
icon_pixel_is()
{
    local argb=${icon[2 + $2 * 64 + $1]} a r g b
    a=$((argb >> 24 & 255)) r=$((argb >> 16 & 255)) g=$((argb >> 8 & 255)) b=$((argb & 255))
    ((a == 255)) || return 1
    case $3 in
        green) ((g > 2 * r && g > 2 * b)) ;;
        orange) ((r > g && g > b && r > 2 * b)) ;;
        ground) ((g > r && r > b)) ;;
    esac
}
for probe in "10 8 green" "40 7 green" "32 38 orange" "2 60 ground" "60 30 ground"; do
    read -r x y what <<<"$probe"
    icon_pixel_is "$x" "$y" "$what" || e2e_fail "icon pixel ($x, $y) is not $what: $(printf '%08x' "${icon[2 + y * 64 + x]}")"
done

focus=$(xdotool getwindowfocus)
[[ $focus == "$E2E_WINDOW" ]] || e2e_fail "the window does not have the keyboard focus ($focus, window $E2E_WINDOW)"
echo "PASS: one 800x600 window of class 3dvaldrune with its icon and the focus"

#!/usr/bin/env bash
# MessageBoxW shows its wide-character caption as UTF-8, waits to be dismissed and returns IDOK.
# Usage: message_box.sh MESSAGE_BOX_PROGRAM ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_start_game

# The only top-level window on this display is the box.
box=""
for ((i = 0; i < 100; i++)); do
    box=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | head -n1)
    [[ -n $box ]] && break
    sleep 0.1
done
[[ -n $box ]] || e2e_fail "no message box appeared"
name=$(xprop -id "$box" _NET_WM_NAME)
grep -q '確認テスト' <<<"$name" || e2e_fail "caption is not the UTF-8 text: $name"
sleep 0.3
e2e_game_running || e2e_fail "the box did not wait to be dismissed"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
e2e_wait_exit 3
[[ $E2E_STATUS == 0 ]] || e2e_fail "status $E2E_STATUS, output: $(cat "$E2E_TMP/game.out")"
[[ $(cat "$E2E_TMP/game.out") == 1 ]] || e2e_fail "MessageBoxW returned $(cat "$E2E_TMP/game.out"), expected IDOK (1)"
echo "PASS: MessageBoxW shows UTF-8 and returns IDOK"

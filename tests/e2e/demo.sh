#!/usr/bin/env bash
# A recorded demo plays back in sync, and bad demos and recording paths end the game with status 1.
# A play recorded with walking, turning and firing is written when the game
# ends (no temporary file left beside it) and plays back by itself in sync,
# ending with status 0; with other assets the same demo goes out of sync and
# ends with status 1. A missing, damaged or non-regular demo ends the game with
# status 1 and one line naming the file and the reason, and so does a
# recording into a FIFO, a folder, a device or a missing folder.
# Usage: demo.sh BINARY ROOT
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" ""
e2e_require xdotool

demos=$E2E_TMP/demos
mkdir -p "$demos"
demo=$demos/play.demo

# With the frame statistics: every frame presented is one recorded, however
# few a loaded machine draws.
VALDRUNE_DEMO_RECORD=$demo VALDRUNE_MAX_FPS=60 VALDRUNE_FRAME_STATS=1 e2e_launch
e2e_focus
timeout 10 xdotool keydown w
sleep 1
timeout 10 xdotool keydown space
for _ in 1 2 3 4 5; do
    timeout 5 xdotool mousemove_relative -- 15 0
    sleep 0.2
done
timeout 10 xdotool keyup w keyup space
sleep 0.3
e2e_escape_ends
recorded=$(sed -n "s|^demo: $demo: \([0-9]*\) frames recorded\$|\1|p" "$E2E_TMP/game.err")
[[ -n $recorded ]] || e2e_fail "no 'frames recorded' line for $demo"
# The statistics count the intervals after the first frame.
presented=$(sed -n 's/^frames: \([0-9]*\) in .*/\1/p' "$E2E_TMP/game.err")
[[ -n $presented ]] || e2e_fail "no statistics line: $(head -n3 "$E2E_TMP/game.err")"
((recorded == presented + 1)) || e2e_fail "$recorded frames recorded of $((presented + 1)) presented"
[[ -f $demo ]] || e2e_fail "the demo was not written"
leftovers=$(find "$demos" -type f ! -name play.demo | wc -l)
[[ $leftovers == 0 ]] || e2e_fail "files left beside the demo: $(ls "$demos")"
echo "recorded $recorded frames, $(stat -c %s "$demo") bytes"

# play_demo FILE [DIR]: plays FILE from DIR (default the repository root);
# sets E2E_STATUS and the lines the game printed.
play_demo()
{
    local dir=${2:-$E2E_ROOT}
    VALDRUNE_DEMO_PLAY=$1 VALDRUNE_MAX_FPS=0 e2e_start_game --in "$dir"
    e2e_wait_exit 120
    mapfile -t err_lines <"$E2E_TMP/game.err"
}

play_demo "$demo"
[[ $E2E_STATUS == 0 ]] || e2e_fail "playback ended with status $E2E_STATUS"
[[ ${err_lines[*]} == "demo: $demo: $recorded frames, in sync" ]] ||
    e2e_fail "playback printed '${err_lines[*]}', not one 'in sync' line for $recorded frames"

# The same input with the player's and the enemy's meshes swapped draws
# something else from the first frame on.
e2e_copy_data
mv "$E2E_RUN/data/Cowboy.x" "$E2E_RUN/data/swap.x"
mv "$E2E_RUN/data/tiger.x" "$E2E_RUN/data/Cowboy.x"
mv "$E2E_RUN/data/swap.x" "$E2E_RUN/data/tiger.x"
play_demo "$demo" "$E2E_RUN"
[[ $E2E_STATUS == 1 ]] || e2e_fail "with other meshes, playback ended with status $E2E_STATUS"
[[ ${err_lines[*]} == "demo: $demo: out of sync at frame 1" ]] ||
    e2e_fail "with other meshes, playback printed '${err_lines[*]}'"

# Refused demos: status 1 and exactly one line naming the file and why.
size=$(stat -c %s "$demo")
head -c $((size - 5)) "$demo" >"$demos/cut.demo"
cp "$demo" "$demos/flipped.demo"
# One byte near the end inverted: a fixed value written there would change
# nothing when the byte already held it.
byte=$(od -An -tu1 -j $((size - 2)) -N1 "$demo" | tr -d ' ')
printf "\\x$(printf '%02x' $((byte ^ 255)))" | dd of="$demos/flipped.demo" bs=1 seek=$((size - 2)) conv=notrunc status=none
cmp -s "$demo" "$demos/flipped.demo" && e2e_fail "flipping a byte left the demo unchanged"
printf 'not a demo at all, but long enough for a header\n' >"$demos/text.demo"
mkfifo "$demos/fifo.demo"
mkdir "$demos/folder.demo"
while read -r name reason; do
    play_demo "$demos/$name"
    [[ $E2E_STATUS == 1 ]] || e2e_fail "$name: status $E2E_STATUS, not 1"
    [[ ${#err_lines[@]} == 1 ]] || e2e_fail "$name: ${#err_lines[@]} lines on standard error, not 1"
    [[ ${err_lines[0]} == "demo: $demos/$name: "*"$reason"* ]] ||
        e2e_fail "$name: '${err_lines[0]}' does not name the file and '$reason'"
    echo "$name: ${err_lines[0]}"
done <<'CASES'
missing.demo No such file or directory
cut.demo truncated
flipped.demo checksum mismatch
text.demo wrong magic number
fifo.demo not a regular file
folder.demo not a regular file
CASES

# Recording refuses, at start and before any frame, a path that is not a file
# it may replace or where no file can be made; what is there is left as it is.
mkfifo "$demos/record-fifo.demo"
mkdir "$demos/record-folder.demo"
record_cases="record-fifo.demo not a regular file (a FIFO)
record-folder.demo not a regular file (a directory)
missing/x.demo cannot create a file beside it: No such file or directory"
if [[ $(id -u) == 0 ]] && mknod "$demos/record-device.demo" c 1 3 2>/dev/null; then
    record_cases+=$'\nrecord-device.demo not a regular file (a character device)'
else
    echo "not root (or no device nodes here): the device node case is left out"
fi
while read -r name reason; do
    VALDRUNE_DEMO_RECORD=$demos/$name VALDRUNE_MAX_FPS=0 e2e_start_game
    e2e_wait_exit 120
    mapfile -t err_lines <"$E2E_TMP/game.err"
    [[ $E2E_STATUS == 1 ]] || e2e_fail "recording into $name: status $E2E_STATUS, not 1"
    [[ ${#err_lines[@]} == 1 ]] || e2e_fail "recording into $name: ${#err_lines[@]} lines, not 1: ${err_lines[*]}"
    [[ ${err_lines[0]} == "demo: $demos/$name: cannot be recorded: $reason" ]] ||
        e2e_fail "recording into $name: '${err_lines[0]}'"
    echo "$name: ${err_lines[0]}"
done <<<"$record_cases"
[[ -p $demos/record-fifo.demo && -d $demos/record-folder.demo && ! -e $demos/missing ]] ||
    e2e_fail "a refused recording changed what was at its path"
[[ ! -e $demos/record-device.demo || -c $demos/record-device.demo ]] || e2e_fail "the device node was replaced"

echo "PASS: a recorded demo plays back in sync; other assets go out of sync; bad demos are refused; recording refuses what is not a demo"

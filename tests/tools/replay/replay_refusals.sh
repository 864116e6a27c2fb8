#!/usr/bin/env bash
# The replay tool reads a demo as the game does: a FIFO or a folder is refused
# at once with the game's reason, and a demo of no frames is refused too.
# Usage: replay_refusals.sh REPLAY ROOT
#   REPLAY  the replay tool's command, split at spaces: the tool, behind the
#           emulator it runs under if any
set -uo pipefail
read -r -a replay <<<"$1"
root=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkfifo "$tmp/fifo.demo"
mkdir "$tmp/folder.demo"
# A valid demo of no frames: the header with its checksum, then the packed
# (empty) records.
perl -MCompress::Zlib -e '
    my $packed = compress("");
    my $head = "VLDRDEMO" . pack("V5", 1, 7, 0, 0, length $packed);
    print $head, pack("V", crc32($packed, crc32($head))), $packed;
' >"$tmp/empty.demo" || { echo "FAIL: perl could not write the empty demo"; exit 1; }
status=0
while read -r name reason; do
    # A tool that blocked on the FIFO would be ended here, and fail.
    (cd "$root" && timeout 60 "${replay[@]}" --summary "$tmp/$name" >"$tmp/out" 2>"$tmp/err")
    code=$?
    line=$(cat "$tmp/err")
    if [[ $code != 1 || $line != "replay: $tmp/$name: $reason" ]]; then
        echo "FAIL $name: status $code, '$line'; expected 1 and '$reason'"
        status=1
    else
        echo "ok $name: $line"
    fi
done <<'CASES'
fifo.demo not a regular file (a FIFO)
folder.demo not a regular file (a directory)
missing.demo No such file or directory
empty.demo holds no frames
CASES
exit $status

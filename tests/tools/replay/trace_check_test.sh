#!/usr/bin/env bash
# trace_check.sh fails where it must and says where: beside the build's own
# replay tool, one whose traces are altered after it writes them (a field of
# one frame changed, or the last frame dropped) must fail the check, with the
# demo, the build, the frame and the field, against the expected trace and
# against the first build; the unaltered build passes on its own. The short
# demo alone is played.
# Usage: trace_check_test.sh REPLAY ROOT
#   REPLAY  the replay tool's command, split at spaces (trace_check.sh)
set -uo pipefail
replay=$1
root=$2
check="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/trace_check.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# alter.sh HOW REPLAY... ARGS... -o TRACE: runs the tool, then alters TRACE.
cat >"$tmp/alter.sh" <<'ALTER'
how=$1
shift
"$@" || exit
trace=${!#}
case $how in
    field) sed -i '100s/ player\.hp=[0-9]*/ player.hp=7/' "$trace" ;;
    last) sed -i '$d' "$trace" ;;
esac
ALTER
# A root of the short demo alone, with the game's data.
mkdir -p "$tmp/root/tests/fixtures/demos"
ln -s "$(cd "$root" && pwd)/data" "$tmp/root/data"
cp "$root"/tests/fixtures/demos/short.{demo,trace.gz} "$tmp/root/tests/fixtures/demos/"
root=$tmp/root
frames=$(gzip -dc "$root/tests/fixtures/demos/short.trace.gz" | wc -l)
hp=$(gzip -dc "$root/tests/fixtures/demos/short.trace.gz" | sed -n '100s/.* player\.hp=\([0-9]*\) .*/\1/p')
status=0
while IFS='|' read -r how expected; do
    out=$(bash "$check" "$root" "own=$replay" "altered=bash $tmp/alter.sh $how $replay" 2>&1)
    code=$?
    missing=""
    while IFS= read -r want; do
        want=${want//@HP@/$hp}
        want=${want//@N@/$frames}
        want=${want//@LESS@/$((frames - 1))}
        grep -qxF -- "$want" <<<"$out" || missing+=" '$want'"
    done < <(tr ';' '\n' <<<"$expected")
    if ((code != 1)) || [[ -n $missing ]]; then
        echo "FAIL $how: status $code; lines missing:$missing"
        echo "$out" | grep -v '^ok ' | head -n 10
        status=1
    else
        echo "ok $how: status 1, the difference named"
    fi
done <<'CASES'
field|FAIL short (altered): frame 100: field player.hp: expected @HP@, got 7;FAIL short (altered against own): frame 100: field player.hp: own @HP@, altered 7
last|FAIL short (altered): @LESS@ frames, @N@ in expected;FAIL short (altered against own): @LESS@ frames, @N@ in own
CASES
out=$(bash "$check" "$root" "own=$replay" 2>&1) || { echo "FAIL: the unaltered build failed: $out"; status=1; }
exit $status

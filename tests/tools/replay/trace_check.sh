#!/usr/bin/env bash
# The checked-in demos against their expected traces: each build's replay
# tool must write them byte for byte. At the first difference the test names
# the build, the frame and the field that differ, with both values; where
# builds disagree with one another, also the first frame and field where a
# build differs from the first one.
# Usage: trace_check.sh ROOT BUILD=REPLAY...
#   BUILD   a name for the build, as the messages give it
#   REPLAY  its replay tool's command, split at spaces: the tool, behind the
#           emulator it runs under if any ("qemu-aarch64-static -L / replay")
set -uo pipefail
root=$1
shift
(($# > 0)) || { echo "usage: trace_check.sh ROOT BUILD=REPLAY..."; exit 2; }
builds=()
tools=()
for build in "$@"; do
    [[ $build == *=* ]] || { echo "not BUILD=REPLAY: $build"; exit 2; }
    builds+=("${build%%=*}")
    tools+=("${build#*=}")
done
demos=("$root"/tests/fixtures/demos/*.demo)
[[ -f ${demos[0]} ]] || { echo "no demos in tests/fixtures/demos"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# first_difference WANT GOT WANT_NAME GOT_NAME CASE: the first line of GOT
# that is not WANT's, and its first field that differs.
first_difference() {
    awk -v case="$5" -v want_name="$3" -v got_name="$4" '
        NR == FNR { want[FNR] = $0; wanted = FNR; next }
        {
            got = FNR
            if (FNR > wanted) { printf "FAIL %s: frame %d is past the %d frames of %s\n", case, FNR, wanted, want_name; told = 1; exit }
            if ($0 == want[FNR]) next
            n = split(want[FNR], a, " "); split($0, b, " ")
            for (i = 1; i <= n; i++) {
                if (a[i] != b[i]) {
                    split(a[i], fa, "="); split(b[i], fb, "=")
                    printf "FAIL %s: frame %d: field %s: %s %s, %s %s\n", case, FNR, fa[1], want_name,
                        substr(a[i], length(fa[1]) + 2), got_name, substr(b[i], length(fb[1]) + 2)
                    told = 1
                    exit
                }
            }
            printf "FAIL %s: frame %d: a field more than %s: %s\n", case, FNR, want_name, $0
            told = 1
            exit
        }
        END { if (!told && got < wanted) printf "FAIL %s: %d frames, %d in %s\n", case, got, wanted, want_name }
    ' "$1" "$2"
}

status=0
for demo in "${demos[@]}"; do
    name=$(basename "$demo" .demo)
    expected=${demo%.demo}.trace.gz
    [[ -f $expected ]] || { echo "FAIL $name: no expected trace $expected"; status=1; continue; }
    gzip -dc "$expected" >"$tmp/$name.expected"
    for i in "${!builds[@]}"; do
        build=${builds[$i]}
        trace=$tmp/$name.$i
        read -r -a replay <<<"${tools[$i]}"
        if ! (cd "$root" && "${replay[@]}" "$demo" -o "$trace"); then
            echo "FAIL $name ($build): the replay tool failed"
            status=1
            continue
        fi
        if cmp -s "$tmp/$name.expected" "$trace"; then
            echo "ok $name ($build): $(wc -l <"$trace") frames as expected"
            continue
        fi
        status=1
        first_difference "$tmp/$name.expected" "$trace" expected got "$name ($build)"
        if ((i > 0)) && [[ -f $tmp/$name.0 ]] && ! cmp -s "$tmp/$name.0" "$trace"; then
            first_difference "$tmp/$name.0" "$trace" "${builds[0]}" "$build" "$name ($build against ${builds[0]})"
        fi
    done
done
exit $status

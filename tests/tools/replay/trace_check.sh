#!/usr/bin/env bash
# The checked-in demos against their expected traces: the replay tool's
# output must match byte for byte. At the first difference the test names the
# frame and the field that differ, with both values.
# Usage: trace_check.sh REPLAY ROOT
set -uo pipefail
replay=$1
root=$2
demos=("$root"/tests/fixtures/demos/*.demo)
[[ -f ${demos[0]} ]] || { echo "no demos in tests/fixtures/demos"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for demo in "${demos[@]}"; do
    name=$(basename "$demo" .demo)
    expected=${demo%.demo}.trace.gz
    [[ -f $expected ]] || { echo "FAIL $name: no expected trace $expected"; status=1; continue; }
    if ! (cd "$root" && "$replay" "$demo" -o "$tmp/$name.trace"); then
        echo "FAIL $name: the replay tool failed"
        status=1
        continue
    fi
    gzip -dc "$expected" >"$tmp/$name.expected"
    if cmp -s "$tmp/$name.expected" "$tmp/$name.trace"; then
        echo "ok $name: $(wc -l <"$tmp/$name.trace") frames as expected"
        continue
    fi
    status=1
    # The first differing line, then its first differing field.
    awk -v name="$name" '
        NR == FNR { want[FNR] = $0; wanted = FNR; next }
        {
            got = FNR
            if (FNR > wanted) { printf "FAIL %s: frame %d is past the expected %d frames\n", name, FNR, wanted; told = 1; exit }
            if ($0 == want[FNR]) next
            n = split(want[FNR], a, " "); split($0, b, " ")
            for (i = 1; i <= n; i++) {
                if (a[i] != b[i]) {
                    split(a[i], fa, "="); split(b[i], fb, "=")
                    printf "FAIL %s: frame %d: field %s: expected %s, got %s\n", name, FNR, fa[1], substr(a[i], length(fa[1]) + 2), substr(b[i], length(fb[1]) + 2)
                    told = 1
                    exit
                }
            }
            printf "FAIL %s: frame %d: a field more than expected: %s\n", name, FNR, $0
            told = 1
            exit
        }
        END { if (!told && got < wanted) printf "FAIL %s: %d frames, %d expected\n", name, got, wanted }
    ' "$tmp/$name.expected" "$tmp/$name.trace"
done
exit $status

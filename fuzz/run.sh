#!/bin/sh
# Usage: fuzz/run.sh [--merge] [SECONDS]
# Builds every fuzz target (fuzz_*) with clang, libFuzzer, ASan and UBSan in
# build-fuzz/, then runs each for SECONDS (default 60).
#
# Each run starts from the target's kept corpus, fuzz/corpus/<target>/ (read
# only), its scratch corpus in build-fuzz/fuzz-corpus/<target>/ (where new
# finds go), and its seed directories, listed one per line relative to the
# repository root in fuzz/<folder>/seed_dirs (missing ones skipped). A
# dictionary fuzz/<folder>/*.dict, when there is one, is used too.
#
# --merge: after the runs, each kept corpus is replaced by the minimal set
# (libFuzzer -merge=1) of the kept corpus, the scratch corpus and the seed
# directories inside the repository that keeps all their coverage. Seed
# directories outside the repository are not merged in, and an entry equal to
# one of their files is left out: only inputs of our own go into the kept
# corpus. Inputs are at most 32 KiB (longer seeds are cut, longer candidates
# are not merged), which keeps the kept corpus at a few MiB and the runs fast.
#
# Exits non-zero when a target finds a fault; the failing input is left in
# build-fuzz/fuzz-artifacts/.
set -eu

merge=0
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
fi
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd -P)
build=${VALDRUNE_FUZZ_BUILD:-$root/build-fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
max_entry=32768

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVALDRUNE_FUZZ=ON -DVALDRUNE_TESTS=ON -DVALDRUNE_BENCH=OFF \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" >/dev/null

targets=$(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p' | sort -u)
if [ -z "$targets" ]; then
    echo "no fuzz targets" >&2
    exit 1
fi
ninja -C "$build" -j2 $targets

status=0
mkdir -p "$build/fuzz-artifacts"
for target in $targets; do
    exe=$(find "$build/fuzz" -type f -name "$target" | head -n 1)
    folder=$(dirname "$(find "$root/fuzz" -name CMakeLists.txt -exec grep -l "add_executable($target " {} + | head -n 1)")
    work="$build/fuzz-corpus/$target"
    kept="$root/fuzz/corpus/$target"
    mkdir -p "$work"
    # Seed directories inside the repository, and those outside it (read only,
    # never merged into the kept corpus).
    own_seeds=""
    other_seeds=""
    if [ -f "$folder/seed_dirs" ]; then
        while IFS= read -r dir; do
            if [ -z "$dir" ] || [ ! -d "$root/$dir" ]; then
                continue
            fi
            path=$(cd "$root/$dir" && pwd -P)
            case "$path/" in
                "$root"/*) own_seeds="$own_seeds $path" ;;
                *) other_seeds="$other_seeds $path" ;;
            esac
        done <"$folder/seed_dirs"
    fi
    [ -d "$kept" ] && own_seeds="$kept $own_seeds"
    dict=""
    for file in "$folder"/*.dict; do
        [ -f "$file" ] && dict="-dict=$file"
    done
    echo "== $target for ${seconds}s"
    # shellcheck disable=SC2086
    if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -max_len="$max_entry" $dict \
        -artifact_prefix="$build/fuzz-artifacts/$target-" "$work" $own_seeds $other_seeds; then
        echo "== $target found a fault" >&2
        status=1
    fi
    if [ "$merge" -eq 1 ]; then
        echo "== merging $target into fuzz/corpus/$target"
        # The candidates, named by the SHA-1 of their bytes as libFuzzer names
        # its own: our inputs of at most max_entry bytes, none equal to a file
        # of the seed directories outside the repository.
        candidates="$build/fuzz-merge/$target.in"
        merged="$build/fuzz-merge/$target"
        rm -rf "$candidates" "$merged"
        mkdir -p "$candidates" "$merged"
        # shellcheck disable=SC2086
        find $own_seeds "$work" -type f -size -"$((max_entry + 1))"c -exec sha1sum {} + |
            while read -r sum path; do
                cp "$path" "$candidates/$sum"
            done
        if [ -n "$other_seeds" ]; then
            # shellcheck disable=SC2086
            find $other_seeds -type f -exec sha1sum {} + | while read -r sum _; do
                rm -f "$candidates/$sum"
            done
        fi
        if ! "$exe" -merge=1 -max_len="$max_entry" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$build/fuzz-artifacts/$target-" "$merged" "$candidates" \
            2>"$build/fuzz-merge/$target.log"; then
            tail -n 20 "$build/fuzz-merge/$target.log" >&2
            echo "== merging $target failed; fuzz/corpus/$target left as it was" >&2
            status=1
            continue
        fi
        rm -rf "$kept"
        mkdir -p "$kept"
        cp "$merged"/* "$kept"/ 2>/dev/null || true
        echo "== fuzz/corpus/$target: $(find "$kept" -type f | wc -l) files, $(cat "$kept"/* 2>/dev/null | wc -c) bytes"
    fi
done
exit $status

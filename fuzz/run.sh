#!/bin/sh
# Usage: fuzz/run.sh [--merge] [SECONDS [TARGET...]]
# Builds every fuzz target (fuzz_*), or the TARGETs named, with clang,
# libFuzzer, ASan and UBSan in build/fuzz/ (the fuzz preset; VALDRUNE_FUZZ_BUILD
# names another folder), then runs each for SECONDS
# (default 60), as many at once as there are processors.
#
# Each run starts from the target's kept corpus, fuzz/corpus/<target>/ (read
# only), its scratch corpus in build/fuzz/fuzz-corpus/<target>/ (where new
# finds go), and its seed directories, listed one per line relative to the
# repository root in fuzz/<folder>/seed_dirs (missing ones skipped; a line
# FOLDER/*.EXT takes only the files of FOLDER named so). A
# dictionary fuzz/<folder>/*.dict, when there is one, is used too. When
# fuzz/<folder>/seed_maker names a program of the build, it is built and run
# with a folder, build/fuzz/fuzz-seeds/<target>/, to write generated seeds
# into; made again for every run, they are not merged into the kept corpus.
#
# --merge: after the runs, each kept corpus is replaced by the minimal set
# (libFuzzer -merge=1) of the kept corpus, the scratch corpus and the seed
# directories inside the repository that keeps all their coverage. Seed
# directories outside the repository and generated seeds are not merged in,
# and an entry equal to one of their files is left out: only inputs of our
# own that no run makes again go into the kept corpus. Inputs are at most 32 KiB (longer seeds are cut, longer candidates
# are not merged), which keeps the kept corpus at a few MiB and the runs fast;
# a target whose inputs must be longer gives its own bound in bytes in
# fuzz/<folder>/max_len. An input that runs past 10 seconds is a fault (a
# hang); a target whose legitimate inputs take longer gives its own bound in
# seconds in fuzz/<folder>/timeout.
#
# Exits non-zero when a target finds a fault; the failing input is left in
# build/fuzz/fuzz-artifacts/.
set -eu

merge=0
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
fi
seconds=${1:-60}
if [ $# -gt 0 ]; then
    shift
fi
root=$(cd "$(dirname "$0")/.." && pwd -P)
build=${VALDRUNE_FUZZ_BUILD:-$root/build/fuzz}

cmake -S "$root" --preset fuzz -B "$build" >/dev/null

targets=$(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p' | sort -u)
if [ -z "$targets" ]; then
    echo "no fuzz targets" >&2
    exit 1
fi
if [ $# -gt 0 ]; then
    for target in "$@"; do
        if ! echo "$targets" | grep -qx "$target"; then
            echo "no fuzz target $target" >&2
            exit 1
        fi
    done
    targets="$*"
fi
folder_of() {
    dirname "$(find "$root/fuzz" -name CMakeLists.txt -exec grep -l "add_executable($1 " {} + | head -n 1)"
}
makers=""
for target in $targets; do
    folder=$(folder_of "$target")
    [ -f "$folder/seed_maker" ] && makers="$makers $(cat "$folder/seed_maker")"
done
# shellcheck disable=SC2086
ninja -C "$build" -j2 $targets $makers

mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"

# run_target TARGET: one target's run (and merge); its status is non-zero
# when it found a fault or its merge failed.
run_target() {
    target=$1
    status=0
    exe=$(find "$build/fuzz" -type f -name "$target" | head -n 1)
    folder=$(folder_of "$target")
    max_entry=32768
    [ -f "$folder/max_len" ] && max_entry=$(cat "$folder/max_len")
    timeout=10
    [ -f "$folder/timeout" ] && timeout=$(cat "$folder/timeout")
    work="$build/fuzz-corpus/$target"
    kept="$root/fuzz/corpus/$target"
    mkdir -p "$work"
    # Seed directories inside the repository, and those outside it (read only,
    # never merged into the kept corpus).
    own_seeds=""
    other_seeds=""
    picked="$build/fuzz-seeds/$target.picked"
    rm -rf "$picked"
    if [ -f "$folder/seed_dirs" ]; then
        while IFS= read -r dir; do
            case "$dir" in
                */\*.*)
                    # FOLDER/*.EXT: only those files, copied into one folder.
                    mkdir -p "$picked"
                    for file in "$root"/$dir; do
                        [ -f "$file" ] && cp "$file" "$picked/"
                    done
                    continue
                    ;;
            esac
            if [ -z "$dir" ] || [ ! -d "$root/$dir" ]; then
                continue
            fi
            path=$(cd "$root/$dir" && pwd -P)
            case "$path/" in
                "$root"/*) own_seeds="$own_seeds $path" ;;
                *) other_seeds="$other_seeds $path" ;;
            esac
        done <"$folder/seed_dirs"
        # Files of the repository: inputs of our own.
        [ -d "$picked" ] && own_seeds="$own_seeds $picked"
    fi
    if [ -f "$folder/seed_maker" ]; then
        maker=$(cat "$folder/seed_maker")
        made="$build/fuzz-seeds/$target"
        rm -rf "$made"
        mkdir -p "$made"
        "$(find "$build" -type f -name "$maker" | head -n 1)" "$made"
        other_seeds="$other_seeds $made"
    fi
    [ -d "$kept" ] && own_seeds="$kept $own_seeds"
    dict=""
    for file in "$folder"/*.dict; do
        [ -f "$file" ] && dict="-dict=$file"
    done
    echo "== $target for ${seconds}s"
    # shellcheck disable=SC2086
    if ! "$exe" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 -max_len="$max_entry" $dict \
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
        if ! "$exe" -merge=1 -max_len="$max_entry" -timeout="$timeout" -rss_limit_mb=2048 \
            -artifact_prefix="$build/fuzz-artifacts/$target-" "$merged" "$candidates" \
            2>"$build/fuzz-merge/$target.log"; then
            tail -n 20 "$build/fuzz-merge/$target.log" >&2
            echo "== merging $target failed; fuzz/corpus/$target left as it was" >&2
            return 1
        fi
        rm -rf "$kept"
        mkdir -p "$kept"
        cp "$merged"/* "$kept"/ 2>/dev/null || true
        echo "== fuzz/corpus/$target: $(find "$kept" -type f | wc -l) files, $(cat "$kept"/* 2>/dev/null | wc -c) bytes"
    fi
    return $status
}

# The targets run side by side, as many at once as there are processors
# (VALDRUNE_FUZZ_JOBS overrides it): each is one single-threaded process, so
# each still has a processor for its SECONDS. Each run's output is printed
# whole once its batch ends.
jobs=${VALDRUNE_FUZZ_JOBS:-$(nproc)}
status=0
set -- $targets
while [ $# -gt 0 ]; do
    batch=""
    while [ $# -gt 0 ] && [ "$(echo $batch | wc -w)" -lt "$jobs" ]; do
        batch="$batch $1"
        shift
    done
    for target in $batch; do
        (
            run_target "$target"
            echo $? >"$build/fuzz-logs/$target.status"
        ) >"$build/fuzz-logs/$target.log" 2>&1 &
    done
    wait
    for target in $batch; do
        cat "$build/fuzz-logs/$target.log"
        [ "$(cat "$build/fuzz-logs/$target.status" 2>/dev/null)" = 0 ] || status=1
    done
done
exit $status

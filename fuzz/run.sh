#!/bin/sh
# Usage: fuzz/run.sh [SECONDS]
# Builds every fuzz target (fuzz_*) with clang, libFuzzer, ASan and UBSan in
# build-fuzz/, then runs each for SECONDS (default 60). A target's seed
# directories are listed, one per line relative to the repository root, in
# fuzz/<folder>/seed_dirs. Exits non-zero when a target finds a fault; the
# failing input is left in build-fuzz/fuzz-artifacts/.
set -eu

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VALDRUNE_FUZZ_BUILD:-$root/build-fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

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
    mkdir -p "$work"
    seeds=""
    if [ -f "$folder/seed_dirs" ]; then
        while IFS= read -r dir; do
            [ -n "$dir" ] && [ -d "$root/$dir" ] && seeds="$seeds $root/$dir"
        done < "$folder/seed_dirs"
    fi
    echo "== $target for ${seconds}s"
    # shellcheck disable=SC2086
    if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/$target-" "$work" $seeds; then
        echo "== $target found a fault" >&2
        status=1
    fi
done
exit $status

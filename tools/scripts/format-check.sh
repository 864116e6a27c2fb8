#!/usr/bin/env bash
# Checks that every C++ source and header in the repository is formatted as
# .clang-format says. Prints the files that differ and exits 1 when any does.
#   tools/scripts/format-check.sh        check
#   tools/scripts/format-check.sh --fix  reformat the files in place
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

formatter=""
for candidate in clang-format clang-format-14; do
    if command -v "$candidate" >/dev/null; then
        formatter="$candidate"
        break
    fi
done
if [ -z "$formatter" ]; then
    echo "format: clang-format not found (bash tools/deps.sh test installs it)" >&2
    exit 1
fi

# The tracked sources; in an unpacked source tree without git, every source
# outside the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
if [ "${1:-}" = "--fix" ]; then
    "$formatter" -i --style=file "${files[@]}"
    echo "format: ${#files[@]} files formatted"
    exit 0
fi

# Each file in a formatter of its own, as many at once as there are
# processors; each prints its name when it differs.
mapfile -t differing < <(printf '%s\0' "${files[@]}" | xargs -0 -r -n 8 -P "$(nproc)" sh -c '
    formatter=$1
    shift
    for file; do
        "$formatter" --style=file --dry-run -Werror "$file" >/dev/null 2>&1 || echo "$file"
    done' sh "$formatter" | sort)
if [ ${#differing[@]} -ne 0 ]; then
    printf 'format: differs from .clang-format: %s\n' "${differing[@]}" >&2
    echo "format: ${#differing[@]} of ${#files[@]} files differ; bash tools/scripts/format-check.sh --fix formats them" >&2
    exit 1
fi
echo "format: ${#files[@]} files checked"

#!/usr/bin/env bash
# Compiles every game source with the mingw-w64 cross compiler against the
# real Windows SDK headers, so the game code and our Linux headers never drift.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
compiler=x86_64-w64-mingw32-g++
if ! command -v "$compiler" >/dev/null; then
    echo "windows-syntax: $compiler not found" >&2
    exit 1
fi
# Each file compiled on its own, as many at once as there are processors;
# each that fails prints its errors and then its name.
mapfile -t files < <(find game -name '*.cpp' | sort)
checked=${#files[@]}
failed=$(printf '%s\0' "${files[@]}" | xargs -0 -r -n 1 -P "$(nproc)" sh -c '
    "$1" -std=c++17 -fsyntax-only -Wall -Wextra -Wno-unused-parameter -Werror -Igame "$2" ||
        { echo "windows-syntax: FAILED $2" >&2; echo x; }' sh "$compiler" | wc -l)
echo "windows-syntax: $checked files checked, $failed failed"
[ "$failed" -eq 0 ]

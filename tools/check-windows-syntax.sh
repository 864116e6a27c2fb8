#!/usr/bin/env bash
# Compiles every game source with the mingw-w64 cross compiler against the
# real Windows SDK headers, so the game code and our Linux headers never drift.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
compiler=x86_64-w64-mingw32-g++
if ! command -v "$compiler" >/dev/null; then
    echo "windows-syntax: $compiler not found" >&2
    exit 1
fi
failed=0
checked=0
for file in $(find app scene actors terrain camera math -name '*.cpp' | sort); do
    checked=$((checked + 1))
    if ! "$compiler" -std=c++17 -fsyntax-only -Wall -Wextra -Wno-unused-parameter -Werror -I. "$file"; then
        echo "windows-syntax: FAILED $file" >&2
        failed=$((failed + 1))
    fi
done
echo "windows-syntax: $checked files checked, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Builds the game and starts it from the repository root, where ./data/ is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/deps.sh play
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALDRUNE_TESTS=OFF -DVALDRUNE_BENCH=OFF >/dev/null
cmake --build build/release --target 3DValdrune
exec ./build/release/3DValdrune "$@"

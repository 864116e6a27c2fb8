#!/usr/bin/env bash
# Builds the game and starts it from the repository root, where ./data/ is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target 3DValdrune
# Every movement is a fixed amount per frame, so the pace of play follows the
# frame rate: hold it to 60 frames per second unless the caller chose a limit
# (VALDRUNE_MAX_FPS=0 gives the uncapped loop).
export VALDRUNE_MAX_FPS=${VALDRUNE_MAX_FPS-60}
exec ./build/release/3DValdrune "$@"

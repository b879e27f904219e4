#!/bin/sh
# Builds the level tool and regenerates the level image from its source.
#   tools/level/generate.sh [BUILD_DIR]     (default: build-level at the repository root)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-level}

cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" --target pellimor-level -j2
"$build/pellimor-level" build "$here/1-1.level" "$root/Assets/Sprites/Tile Maps/1-1.png"
echo "wrote Assets/Sprites/Tile Maps/1-1.png"

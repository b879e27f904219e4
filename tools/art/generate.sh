#!/bin/sh
# Repaints every picture under Assets/Sprites (the level map excepted) from tools/art/sources.
# Usage: tools/art/generate.sh [BUILD_DIR]   (a configured build directory; default: build)
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
cmake --build "$build" --target pellimor-art -j2
tool=$(find "$build" -type f -name pellimor-art -perm -u+x | head -n 1)
if [ -z "$tool" ]; then
    echo "pellimor-art was not built in $build" >&2
    exit 1
fi
"$tool" --root "$root"

#!/usr/bin/env bash
# Rebuilds pellimor-sound and rewrites every audio file of the game from the recipes in this folder, then checks
# the results. Usage: tools/sound/generate.sh [build-folder]   (default: build-sound at the repository root)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build-sound}"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target pellimor-sound -j2
"$build/pellimor-sound" generate "$here" "$repo/Assets/Audio"
ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" "$build/pellimor-sound" --check "$repo/Assets/Audio"

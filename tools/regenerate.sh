#!/usr/bin/env bash
# Regenerates every file under Assets/ from the sources in tools/: the pictures, the font, the sounds and music,
# and the level. The generated files are committed, so the game itself never needs this.
# Usage: tools/regenerate.sh   (builds the tools in build-tools/ at the repository root)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

tools/install-deps.sh fontforge python3-fontforge
cmake -S . -B build-tools -DPELLIMOR_TESTS=OFF >/dev/null
tools/art/generate.sh build-tools
tools/font/generate.sh
tools/sound/generate.sh "$root/build-tools/sound"
tools/level/generate.sh "$root/build-tools/level"

#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the repository root (it reads Assets/ from there).
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh
cmake -S . -B build -DPELLIMOR_TESTS=OFF >/dev/null
cmake --build build --target pellimor -j"$(nproc)"

if [ -z "${DISPLAY:-}" ]; then
    echo "Pellimor needs a graphical display, but DISPLAY is not set." >&2
    exit 1
fi
exec build/pellimor

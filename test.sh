#!/usr/bin/env bash
# Installs what is missing, builds the game and every test, and runs them all under a virtual display with the
# null audio driver. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh
cmake -S . -B build -DPELLIMOR_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"

export ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j"$(nproc)"

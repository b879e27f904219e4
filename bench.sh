#!/usr/bin/env bash
# Measures the game's start-up, level reset and frame costs against floors measured in the same run, prints the
# table and writes it to bench/RESULTS.md. Builds Release into build-bench/ and runs under a virtual display with
# the null audio driver. Extra arguments go to the benchmark program (for example --benchmark_filter=Reset).
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh libbenchmark-dev libgl-dev
cmake -S bench -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)"

export ALSOFT_DRIVERS=null
PELLIMOR_COMMIT="$(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
if [ -n "$(git status --porcelain -- src 2>/dev/null)" ]; then
    PELLIMOR_COMMIT="$PELLIMOR_COMMIT with uncommitted changes in src/"
fi
export PELLIMOR_COMMIT
tools/on-virtual-display.sh build-bench/pellimor_bench --results=bench/RESULTS.md "$@"

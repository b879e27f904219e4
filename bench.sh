#!/usr/bin/env bash
# Measures the game's start-up, level reset and frame costs against floors measured in the same run, prints the
# table and writes it to bench/RESULTS.md. Builds Release into build-bench/ and runs under a virtual display with
# the null audio driver. Extra arguments go to the benchmark program (for example --benchmark_filter=Reset).
# First it proves that the shipped level can be finished: the level tool's search, built in Release beside the
# benchmark, with its time and peak memory; its replay must be the one committed under tests/playthrough/replays.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh libbenchmark-dev libgl-dev
cmake -S bench -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)"

export ALSOFT_DRIVERS=null

cmake -S . -B build-bench/tool -DCMAKE_BUILD_TYPE=Release -DPELLIMOR_TESTS=OFF -DPELLIMOR_TOOLS=ON >/dev/null
cmake --build build-bench/tool -j"$(nproc)" --target pellimor-level
solve_report=build-bench/solve-report.txt
solution=build-bench/1-1-solved.replay
set +e
tools/on-virtual-display.sh build-bench/tool/tools/level/pellimor-level solve \
    "Assets/Sprites/Tile Maps/1-1.png" --out "$solution" --budget 600 >"$solve_report" 2>build-bench/solve-errors.txt
solve_status=$?
set -e
echo "exit status $solve_status" >>"$solve_report"
if cmp -s "$solution" tests/playthrough/replays/1-1-solved.replay; then
    echo "the replay found is the committed tests/playthrough/replays/1-1-solved.replay" >>"$solve_report"
else
    echo "the replay found differs from the committed tests/playthrough/replays/1-1-solved.replay" >>"$solve_report"
fi
cat "$solve_report"
PELLIMOR_COMMIT="$(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
if [ -n "$(git status --porcelain -- src 2>/dev/null)" ]; then
    PELLIMOR_COMMIT="$PELLIMOR_COMMIT with uncommitted changes in src/"
fi
export PELLIMOR_COMMIT
tools/on-virtual-display.sh build-bench/pellimor_bench --results=bench/RESULTS.md --solve-report="$solve_report" "$@"

#!/usr/bin/env bash
# Measures the game's start-up, level reset and frame costs against floors measured in the same run, in the CPU time
# of the benchmark's main thread, prints the table and writes it to bench/RESULTS.md with the machine's cores, the
# commit measured and the date (the suite checks that the committed file has every row the benchmark writes). On a
# shared machine run it on a few cores of its own: taskset -c 0-3 ./bench.sh. Builds Release into build-bench/ and runs under a virtual display with
# the null audio driver. Extra arguments go to the benchmark program (for example --benchmark_filter=Reset).
# A filtered run writes no report but prints the sections whose figures all ran; the level editor's rows alone,
# without the world's solves, after a build:
#   ALSOFT_DRIVERS=null tools/on-virtual-display.sh build-bench/pellimor_bench \
#       '--benchmark_filter=^(Editor|Reset/x1/)'
# First it proves that every level of the shipped world can be finished: the level tool's search, built in Release
# beside the benchmark, on each level of the pack in turn, with its time and peak memory; each replay found is
# compared with the level's committed proof under tests/playthrough/replays (1-1-solved.replay for the first level,
# world/NAME.replay for the others). Last, after a full run, the real game at rest: its frames a second and its CPU
# at the title, paused and in the idle editor, unpaced as it once was and paced as it ships.
#
# --against COMMIT (default 48819bd, the last commit whose search forked at every branch) names the level tool the
# world's search is set against: that commit's tree is checked out in a worktree under build-bench/, its level tool
# built in Release there, and each level of the world searched by both tools in the same run, one after the other.
set -euo pipefail
cd "$(dirname "$0")"

against=48819bd
pass_on=()
while [ $# -gt 0 ]; do
    case "$1" in
        --against) against="${2:?--against needs a commit}"; shift 2 ;;
        --against=*) against="${1#--against=}"; shift ;;
        *) pass_on+=("$1"); shift ;;
    esac
done
set -- ${pass_on[@]+"${pass_on[@]}"}
against=$(git rev-parse --short "$against^{commit}")

tools/install-deps.sh libbenchmark-dev libgl-dev
cmake -S bench -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)"

export ALSOFT_DRIVERS=null

cmake -S . -B build-bench/tool -DCMAKE_BUILD_TYPE=Release -DPELLIMOR_TESTS=OFF -DPELLIMOR_TOOLS=ON >/dev/null
cmake --build build-bench/tool -j"$(nproc)" --target pellimor-level pellimor
# The tool to set the search against, from its own tree, which it runs in (the assets as that commit had them).
old_tree="$PWD/build-bench/against-$against"
if [ ! -e "$old_tree/.git" ]; then
    git worktree add --detach "$old_tree" "$against" >/dev/null
fi
if [ "$(git -C "$old_tree" rev-parse --short HEAD)" != "$against" ]; then
    git -C "$old_tree" checkout --detach "$against" >/dev/null
fi
cmake -S "$old_tree" -B "$old_tree-build" -DCMAKE_BUILD_TYPE=Release -DPELLIMOR_TESTS=OFF -DPELLIMOR_TOOLS=ON \
    >/dev/null
cmake --build "$old_tree-build" -j"$(nproc)" --target pellimor-level
pack="Assets/Sprites/Tile Maps/world.pack"
# Each tool's whole run, from its start to its exit, in wall time to the microsecond, timed inside the virtual
# display (whose own start is left out): the search's own clock gives tenths of a second only.
timed="$PWD/build-bench/timed-run.sh"
cat >"$timed" <<'TIMED'
#!/usr/bin/env bash
start=$(date +%s%N)
"$@"
status=$?
echo "whole run $(( ($(date +%s%N) - start) / 1000 )) microseconds"
exit $status
TIMED
chmod +x "$timed"
# The first level's report is the one the results have always carried; every level gets one row of the world's
# table: name, exit status, search seconds, play seconds, moves searched, peak memory, proof; then the older tool's
# exit status, search seconds, moves searched and peak memory on the same level; last, each tool's whole run in
# microseconds (today's, then the older one's).
solve_report=build-bench/solve-report.txt
world_report=build-bench/world-solve.tsv
: >"$world_report"
: >build-bench/solve-errors.txt
# The pack is read on its own descriptor: the search and the virtual display must not eat its lines.
while read -r level <&3; do
    name="${level%.*}"
    proof="tests/playthrough/replays/world/$name.replay"
    if [ "$name" = 1-1 ]; then
        proof=tests/playthrough/replays/1-1-solved.replay
    fi
    solution="build-bench/$name-solved.replay"
    report="build-bench/solve-$name.txt"
    old_report="build-bench/solve-$name-$against.txt"
    solve_today() {
        set +e
        tools/on-virtual-display.sh "$timed" build-bench/tool/tools/level/pellimor-level solve \
            "Assets/Sprites/Tile Maps/$level" --out "$solution" --budget 600 </dev/null >"$report" \
            2>>build-bench/solve-errors.txt
        solve_status=$?
        set -e
    }
    solve_against() {
        set +e
        old_solution="$PWD/build-bench/$name-$against-solved.replay"
        (cd "$old_tree" && tools/on-virtual-display.sh "$timed" "$old_tree-build/tools/level/pellimor-level" solve \
            "Assets/Sprites/Tile Maps/$level" --out "$old_solution" --budget 600 </dev/null) >"$old_report" \
            2>>build-bench/solve-errors.txt
        old_status=$?
        set -e
    }
    # Both tools on each level, in turn first, so that neither always finds the machine as the other left it.
    level_number=$((${level_number:-0} + 1))
    if [ $((level_number % 2)) -eq 1 ]; then
        solve_against
        solve_today
    else
        solve_today
        solve_against
    fi
    echo "exit status $solve_status" >>"$report"
    if cmp -s "$solution" "$proof"; then
        echo "the replay found is the committed $proof" >>"$report"
        same=same
    else
        echo "the replay found differs from the committed $proof" >>"$report"
        same=differs
    fi
    play=$(sed -n 's/^finishable: the pole after \([0-9.]*\) s .*/\1/p' "$report")
    moves=$(sed -n 's/^searched \([0-9,]*\) moves in .*/\1/p' "$report")
    search=$(sed -n 's/^searched [0-9,]* moves in \([0-9.]*\) s;.*/\1/p' "$report")
    peak=$(sed -n 's/.*; peak memory \([0-9,]*\) MB$/\1/p' "$report")
    old_moves=$(sed -n 's/^searched \([0-9,]*\) moves in .*/\1/p' "$old_report")
    old_search=$(sed -n 's/^searched [0-9,]* moves in \([0-9.]*\) s;.*/\1/p' "$old_report")
    old_peak=$(sed -n 's/.*; peak memory \([0-9,]*\) MB$/\1/p' "$old_report")
    whole=$(sed -n 's/^whole run \([0-9]*\) microseconds$/\1/p' "$report")
    old_whole=$(sed -n 's/^whole run \([0-9]*\) microseconds$/\1/p' "$old_report")
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$solve_status" "${search:--}" \
        "${play:--}" "${moves:--}" "${peak:--}" "$same" "$old_status" "${old_search:--}" "${old_moves:--}" \
        "${old_peak:--}" "${whole:--}" "${old_whole:--}" >>"$world_report"
    if [ "$name" = 1-1 ]; then
        cp "$report" "$solve_report"
    fi
    echo "== $level"
    cat "$report"
    echo "== $level, the search of $against"
    cat "$old_report"
    echo "exit status $old_status"
done 3< <(sed -n 's/^[[:space:]]*level[[:space:]]*=[[:space:]]*\([^[:space:]#]*\).*/\1/p' "$pack")
PELLIMOR_COMMIT="$(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
if [ -n "$(git status --porcelain -- src bench ':!bench/RESULTS.md' 2>/dev/null)" ]; then
    PELLIMOR_COMMIT="$PELLIMOR_COMMIT with uncommitted changes in src/ or bench/"
fi
export PELLIMOR_COMMIT
tools/on-virtual-display.sh build-bench/pellimor_bench --results=bench/RESULTS.md --solve-report="$solve_report" \
    --world-solve-report="$world_report" \
    --against="$against" "$@"

# The real game at rest (tests/playthrough/frame_pacing.sh, which checks the paced figures), added to the report
# the benchmark wrote; a filtered run wrote none.
if [ $# -eq 0 ]; then
    for mode in off vsync; do
        : >"build-bench/pacing-$mode.tsv"
        FRAME_PACING=$mode PACING_REPORT="build-bench/pacing-$mode.tsv" tools/on-virtual-display.sh \
            tests/playthrough/frame_pacing.sh build-bench/tool/pellimor build-bench/libpellimor_swap_counter.so
    done
    {
        echo
        echo "## The real game at rest"
        echo
        echo "The game binary in a window under the virtual display, which has no vertical sync and tells no refresh" \
            "rate: frames a second (counted at the buffer swap by a preloaded library) and CPU (every thread, from" \
            "\`/proc\`) over 2 s, with \`frame_pacing = off\` (as the game drew before it rested) and as it ships" \
            "(\`vsync\`, whose net holds the frames to 61 a second there)."
        echo
        echo "| Where | Off: frames/s | Off: CPU | Paced: frames/s | Paced: CPU | Target | Result |"
        echo "|---|---:|---:|---:|---:|---|---|"
        paste build-bench/pacing-off.tsv build-bench/pacing-vsync.tsv | awk -F '\t' '{
            target = "≤ 61 frames/s"
            pass = $5 <= 61
            if ($1 == "title") { target = target "; CPU ≤ a third of off"; pass = pass && $6 <= $3 / 3 }
            printf "| %s | %s | %s %% | %s | %s %% | %s | %s |\n", $1, $2, $3, $5, $6, target, pass ? "pass" : "FAIL"
        }'
    } >>bench/RESULTS.md
fi

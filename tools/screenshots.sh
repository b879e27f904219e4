#!/usr/bin/env bash
# Makes the pictures of docs/screenshots/ again with the game itself: the game plays the committed replay
# docs/screenshots/tour.replay and saves the steps listed below (pellimor --replay FILE --screenshot STEP:FILE.png),
# in a 1024 x 768 window on a virtual display, drawn by Mesa's software renderer, which draws the same pixels on
# every run. The test Docs.ScreenshotsAreWhatTheGameDraws checks the committed pictures against a fresh run, and
# ScreenshotTour.EveryPicturedStepShowsWhatItsNameSays that each step below shows what its name says.
# The tour is recorded by a scripted player, tests/playthrough/record_tour.cpp: after a change to the rules,
#   cmake --build build --target pellimor_record_tour
#   xvfb-run -a build/tests/pellimor_record_tour docs/screenshots/tour.replay
# and move the steps below to the ones it prints.
# Usage: tools/screenshots.sh [GAME_BINARY] [OUT_DIR]
#   GAME_BINARY  default build/pellimor (configured and built first when missing)
#   OUT_DIR      default docs/screenshots
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game="${1:-}"
out="${2:-$root/docs/screenshots}"
tour="$root/docs/screenshots/tour.replay"

# STEP:NAME, the step of the tour each picture shows (240 steps a second). Captions: the README and the metadata.
readonly shots=(
    360:title-menu    # the title menu, before the start button is held
    1352:level-start  # Pemble at the start of the level
    3103:brick        # the big Pemble has just broken a brick from below
    3352:stomp        # just after a stomp on the first Glumpet
    13800:pole        # sliding down the flag pole with the flag
    17001:victory     # the victory screen
)

"$root/tools/install-deps.sh"
if [ -z "$game" ]; then
    game="$root/build/pellimor"
    if [ ! -x "$game" ]; then
        cmake -S "$root" -B "$root/build" >/dev/null
        cmake --build "$root/build" --target pellimor -j"$(nproc)"
    fi
fi

mkdir -p "$out"
arguments=()
for shot in "${shots[@]}"; do
    arguments+=(--screenshot "${shot%%:*}:$out/${shot#*:}.png")
done
# The picture must not depend on the machine: no sound device, the software renderer, a fixed screen depth.
"$root/tools/on-virtual-display.sh" env ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 \
    "$game" --replay "$tour" "${arguments[@]}"

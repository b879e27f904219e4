#!/usr/bin/env bash
# Makes the pictures of docs/screenshots/ again with the game itself: the game plays the committed replays (the tour
# docs/screenshots/tour.replay, a time attack, the first steps, the proofs of the world's later levels and
# docs/screenshots/level-select.replay) and saves the steps listed below
# (pellimor --replay FILE --screenshot STEP:FILE.png), and pictures the level editor after a few keys
# (pellimor --edit FILE --screenshot-editor FILE.png),
# in a 1024 x 768 window on a virtual display, drawn by Mesa's software renderer, which draws the same pixels on
# every run. The test Docs.ScreenshotsAreWhatTheGameDraws checks the committed pictures against a fresh run, and
# ScreenshotTour.EveryPicturedStepShowsWhatItsNameSays that each step of the tour below shows what its name says.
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

# A time attack raced against a stored best: the committed run played back with its slower twin as the best (60
# steps slower), in a data folder of its own. STEP=NAME, the step of the run each picture shows.
run="$root/tests/playthrough/replays/1-1-time-attack.replay"
slower_run="$root/tests/playthrough/replays/1-1-time-attack-slow.replay"
slower_run_steps=11869
run_steps=11809 # the committed run's own time to the pole
readonly time_attack_shots=(
    "3100=time-attack"          # the ghost of the best a little behind, the run timer, the split's gap in green
    "12581=time-attack-results" # the results: the time, the best, the difference
)

# The HUD over a cloud and the pause menu: the committed first steps of the level, which pause at step 2834.
# STEP=NAME, as above.
first_steps="$root/tests/playthrough/replays/first-steps.replay"
readonly first_steps_shots=(
    "2500=hud-over-cloud" # the clock over a white cloud, its letters outlined in ink
    "2900=pause-menu"     # paused: the pause menu under "GAME PAUSED"
)

# The assists page, opened from the pause menu with invincible just turned on: the committed replay of that assist
# (tests/playthrough/replays/assists/invincible.replay, made by pellimor_make_assist_replays). STEP=NAME, as above.
assists_replay="$root/tests/playthrough/replays/assists/invincible.replay"
readonly assists_shots=(
    "873=assists" # the assists page: invincible on, and what it does in plain words
)

# The rewind: the committed recording that goes back over a death (tests/playthrough/replays/1-1-rewind.replay).
# STEP=NAME, as above.
rewind_run="$root/tests/playthrough/replays/1-1-rewind.replay"
readonly rewind_shots=(
    "4200=rewind" # going back, the death behind him: the sign, two arrows and "REWIND", under the HUD
)
# One picture of each later level of the shipped world, played alone from its proof: STEP=world-LEVEL, the step of
# tests/playthrough/replays/world/LEVEL.replay the picture shows, played on Assets/Sprites/Tile Maps/LEVEL.level.
world_proofs="$root/tests/playthrough/replays/world"
readonly world_shots=(
    "8000=world-1-2"  # a march of five Glumpets under the jumping Pemble
    "7500=world-1-3"  # at dusk, the jump over a wide pit with a stepping stone
    "7200=world-1-4"  # the climb: Pemble on a stair tower over the long pit
    "4520=world-1-5"  # at night, a kicked shell sliding at two Glumpets
    "11750=world-1-6" # the ledge hidden among the clouds beside the last wall
)

# The level select: the title's fifth button chosen with the keys (docs/screenshots/level-select.replay), in a data
# folder of its own where 1-1 and 1-2 are finished and 1-1 has the committed time attack run as its best. The select
# makes the pictures of the levels one per drawn frame, and a run that takes pictures draws only the steps asked
# for: the steps just before each picture are drawn too, into files that are not kept, one per level of the world,
# as a player's screen would have drawn them in the second before. STEP=NAME, as above.
level_select="$root/docs/screenshots/level-select.replay"
readonly level_select_shots=(
    "240=level-select" # 1-1 and 1-2 ticked, 1-1's best time, 1-3 next to play, 1-4 locked
)

# The level editor on the shipped level's source (pellimor --edit FILE --screenshot-editor FILE.png --editor-script
# KEYS): the keys and pointer moves of each picture, then one frame. NAME=SCRIPT; a script is words of keys (F1,
# Minus, ...) and X,Y pointer moves in the 1024 x 768 picture.
readonly editor_shots=(
    "editor=512,300"                # 1:1 at the start: the grid, the palette, the status line naming the cell
    "editor-help=512,300 F1"        # F1: every key and mouse action over the editor
    "editor-zoomed-out=Minus Minus" # the widest zoom: the whole level in one strip
    "editor-proof=Minus F5"         # at 1:2, the proof's way to the pole drawn as dots over the level
)
# A level with a problem: the shipped source with a Glumpet starting inside the brick of the meadow's block row (x
# 770, y 430); the pointer on it puts the check's message in the status line.
problem_glumpet="glumpet 775 440"
problem_script="790,353"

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
# The picture must not depend on the machine: no sound device, the software renderer, a fixed screen depth, and
# neither the player's settings nor bests.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data/pellimor"
picture() {
    "$root/tools/on-virtual-display.sh" env ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 \
        XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="${data:-$home/data}" "$game" "$@"
}
# The tour is a game of the shipped level alone (its end is the victory): played with --level, as it was recorded.
picture --level "$root/Assets/Sprites/Tile Maps/1-1.png" --replay "$tour" "${arguments[@]}"

level_hash=$(sed -n 's/^level //p' "$run")
{
    printf 'pellimor-best 1\nrun-steps %s\n' "$slower_run_steps"
    cat "$slower_run"
} >"$home/data/pellimor/best-$level_hash.run"
arguments=()
for shot in "${time_attack_shots[@]}"; do
    arguments+=(--screenshot "${shot%%=*}:$out/${shot#*=}.png")
done
picture --replay "$run" "${arguments[@]}"

arguments=()
for shot in "${first_steps_shots[@]}"; do
    arguments+=(--screenshot "${shot%%=*}:$out/${shot#*=}.png")
done
picture --replay "$first_steps" "${arguments[@]}"

arguments=()
for shot in "${assists_shots[@]}"; do
    arguments+=(--screenshot "${shot%%=*}:$out/${shot#*=}.png")
done
picture --replay "$assists_replay" "${arguments[@]}"
arguments=()
for shot in "${rewind_shots[@]}"; do
    arguments+=(--screenshot "${shot%%=*}:$out/${shot#*=}.png")
done
picture --replay "$rewind_run" "${arguments[@]}"

for shot in "${world_shots[@]}"; do
    name="${shot#*=}"
    level="${name#world-}"
    picture --level "$root/Assets/Sprites/Tile Maps/$level.level" --replay "$world_proofs/$level.replay" \
        --screenshot "${shot%%=*}:$out/$name.png"
done

# The level select's own data folder: the progress file and a best, written as the game writes them.
select_data="$home/select-data"
mkdir -p "$select_data/pellimor"
{
    printf 'pellimor-progress 1\n'
    printf 'finished = %s\n' "$level_hash" "$(sed -n 's/^level //p' "$world_proofs/1-2.replay")"
} >"$select_data/pellimor/progress"
{
    printf 'pellimor-best 1\nrun-steps %s\n' "$run_steps"
    cat "$run"
} >"$select_data/pellimor/best-$level_hash.run"
world_levels=$(grep -c '^level *=' "$root/Assets/Sprites/Tile Maps/world.pack")
arguments=()
for shot in "${level_select_shots[@]}"; do
    step="${shot%%=*}"
    for ((before = world_levels; before > 0; before--)); do
        arguments+=(--screenshot "$((step - before)):$home/drawn-before-$step-$before.png")
    done
    arguments+=(--screenshot "$step:$out/${shot#*=}.png")
done
data="$select_data" picture --replay "$level_select" "${arguments[@]}"

# The editor's first opening shows where its help is: every picture is a first opening, in a folder of its own.
level_source="$root/tools/level/1-1.level"
problem_level="$home/problem/1-1.level"
mkdir -p "$home/problem"
{
    cat "$level_source"
    printf '\n%s\n' "$problem_glumpet"
} >"$problem_level"
edit_picture() {
    local name="$1" file="$2" script="$3"
    rm -rf "$home/config" "$home/data" "$home/state"
    mkdir -p "$home/config" "$home/data" "$home/state"
    "$root/tools/on-virtual-display.sh" env ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 \
        XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" \
        "$game" --edit "$file" --screenshot-editor "$out/$name.png" --editor-script "$script"
}
for shot in "${editor_shots[@]}"; do
    edit_picture "${shot%%=*}" "$level_source" "${shot#*=}"
done
edit_picture editor-problem "$problem_level" "$problem_script"

# The card of a world file opened in the game (pellimor FILE.pellimor-world --screenshot-card FILE.png), once its
# proofs have been played, in a data folder of its own where nothing is installed. The world file is committed:
# four of the shipped levels with their proofs, 1-4's made to stop short of the pole (its hero never runs).
rm -rf "$home/config" "$home/data" "$home/state"
mkdir -p "$home/config" "$home/data" "$home/state"
data="$home/data" picture "$root/docs/screenshots/world-card.pellimor-world" --screenshot-card "$out/world-card.png"

# The "get worlds" screen listing the repository's test index, served on the loopback address and installed from by
# the keys in a real window (tests/share/get_worlds_window.sh); the picture is the list before the install.
close_window="$(dirname "$game")/tests/pellimor_close_window"
if [ ! -x "$close_window" ]; then
    cmake --build "$(dirname "$game")" --target pellimor_close_window -j"$(nproc)" >/dev/null
fi
env -u DISPLAY LIBGL_ALWAYS_SOFTWARE=1 SCREENSHOT_TO="$out/get-worlds.png" \
    "$root/tests/share/get_worlds_window.sh" "$game" "$close_window" >/dev/null

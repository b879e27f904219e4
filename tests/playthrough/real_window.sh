#!/usr/bin/env bash
# Plays the real game binary in a real window, driven by real X input events, and checks it from outside: the
# window, the switch from the menu into the game, the pause banner, a clean exit.
# Usage: real_window.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL   (from any folder: the game finds its own Assets/)
# With GAME_LOG set, what the game printed is kept in that file; with UNTIL_GAME set, the window is closed as soon as
# the game shows, without the steering and the pause (a start-up check that needs no keyboard timing).
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
close_window="$2"
start_window_test
log="${GAME_LOG:-$work/game.log}"

"$game" >"$log" 2>&1 &
pid=$!

wait_for_game_window 20 || fail "no window appeared"
title=$(xdotool getwindowname "$window")
[ "$title" = "Pellimor SFML" ] || fail "window title is '$title'"
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "1024x768" ] || fail "window is $size"

enter_the_game 20

if [ -n "${UNTIL_GAME:-}" ]; then
    close_game_window "$close_window" 10
    echo "real window: menu -> game -> close, exit code 0"
    exit 0
fi

xdotool mousemove --window "$window" 600 300
# Walking while screenshots are taken: every shot stalls the game for a moment, and a stall must not carry the hero
# through the ground. He walks left, towards the level's start: the Glumpets only set out when he comes near them, so
# however long the screenshots take on a busy machine, nothing but the ground decides whether he lives. He has walked
# on the ground all the way when he stands at the screen's left edge, where he stops, with the level still showing
# (the lives screen after a death is black).
left_edge="64x56+0+596"
at_left_edge() {
    shot walked || return 1
    [ "$(region_difference "$work/game.png" "$work/walked.png" "$left_edge")" -gt 300 ] &&
        brighter_than "$work/walked.png" "$top" 0.3
}
xdotool keydown Left
for i in 1 2 3 4 5; do
    shot "walking$i"
done
wait_until 20 at_left_edge || fail "the hero did not walk on the ground to the level's start while screenshots were taken"
# A jump on the way, Up held while three more screenshots stall the game. It is played, not looked for: a jump is
# over too soon for a screenshot that may take a second on a busy machine to be sure of catching it in the air.
xdotool keydown Up
for i in 1 2 3; do
    shot "jumping$i"
done
xdotool keyup Up
xdotool keyup Left
shot playing

# Escape shows the pause banner; while paused nothing moves at all.
banner_shown() { shot paused && banner_between "$work/playing.png" "$work/paused.png"; }
hold_key_until Escape 10 banner_shown || fail "no pause banner appeared"
# The shot that showed the banner may have caught the last moving frame half drawn over; the paused picture is the
# one that then holds.
steady_shot paused 10 || fail "the paused picture did not hold still"
# Shot after shot, each a while after the one before, shows the same picture.
for i in 1 2 3 4 5; do
    shot still_paused
    moved=$(region_difference "$work/paused.png" "$work/still_paused.png" "1024x768+0+0")
    [ "${moved:-1}" -eq 0 ] || fail "the game moved while paused ($moved pixels in shot $i)"
done

banner_gone() { shot unpaused && banner_between "$work/unpaused.png" "$work/paused.png"; }
hold_key_until Escape 10 banner_gone || fail "the pause banner did not go away"

close_game_window "$close_window" 10
echo "real window: menu -> game -> walk through stalls -> pause -> close, exit code 0"

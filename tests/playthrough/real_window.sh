#!/usr/bin/env bash
# Plays the real game binary in a real window on a private virtual display, driven by real X input events, and
# checks it from outside: the window, the switch from the menu into the game, the pause banner, a clean exit.
# Usage: real_window.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL   (from any folder: the game finds its own Assets/)
# With GAME_LOG set, what the game printed is kept in that file; with UNTIL_GAME set, the window is closed as soon as
# the game shows, without the steering and the pause (a start-up check that needs no keyboard timing).
set -euo pipefail

if [ -z "${REAL_WINDOW_INNER:-}" ]; then
    export REAL_WINDOW_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

game="$1"
close_window="$2"
work=$(mktemp -d)
log="${GAME_LOG:-$work/game.log}"
[ -n "${KEEP_SHOTS:-}" ] && echo "screenshots in $work"
trap '[ -n "${KEEP_SHOTS:-}" ] || rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT

fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$log" >&2 || true
    exit 1
}

# Number of pixels that differ between the same region of two screenshots.
region_difference() {
    compare -metric AE -crop "$3" "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true
}

shot() {
    import -window "$window" "$work/$1.png"
}

# Mean brightness (0 to 1) of a region of a screenshot.
brightness() {
    convert "$1" -crop "$2" +repage -colorspace Gray -format "%[fx:mean]" info:
}

# Takes screenshot $1 every half second until the command in $2 succeeds; fails after $3 tries.
shoot_until() {
    local name="$1" condition="$2" tries="$3"
    for _ in $(seq 1 "$tries"); do
        shot "$name"
        if eval "$condition"; then
            return 0
        fi
        sleep 0.5
    done
    return 1
}

"$game" >"$log" 2>&1 &
pid=$!

window=""
for _ in $(seq 1 100); do
    # The display is private to this test, so the game's window is the only one with its title.
    window=$(xdotool search --onlyvisible --name '^Pellimor SFML$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "no window appeared"

title=$(xdotool getwindowname "$window")
[ "$title" = "Pellimor SFML" ] || fail "window title is '$title'"
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "1024x768" ] || fail "window is $size"

sleep 2
shot menu

# The menu buttons are chosen by holding the left button on them.
xdotool mousemove --window "$window" 400 510
sleep 0.3
xdotool mousedown 1
sleep 0.5
xdotool mouseup 1

# The top of the window shows the title picture on the menu, black on the lives screen (3 seconds), and the HUD
# over the sky in the game.
in_game() {
    local changed
    changed=$(region_difference "$work/menu.png" "$work/game.png" "1024x200+0+0")
    [ "${changed:-0}" -gt 5000 ] && awk -v b="$(brightness "$work/game.png" "1024x200+0+0")" 'BEGIN { exit !(b > 0.3) }'
}
shoot_until game in_game 40 || fail "the picture did not change from the menu to the game"

close_game() {
    "$close_window" "$window" || fail "could not ask the window to close"
    local status=0
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && fail "the game did not end after its window was closed"
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "the game ended with exit code $status"
}
if [ -n "${UNTIL_GAME:-}" ]; then
    close_game
    echo "real window: menu -> game -> close, exit code 0"
    exit 0
fi

xdotool mousemove --window "$window" 600 300
# Walking right while screenshots are taken: every shot stalls the game for a moment, and a stall must not carry
# the hero through the ground. A second later the level still shows (the lives screen after a death is black).
xdotool keydown Right
for i in 1 2 3 4 5; do
    shot "walking$i"
done
sleep 1
shot walked
awk -v b="$(brightness "$work/walked.png" "1024x200+0+0")" 'BEGIN { exit !(b > 0.3) }' ||
    fail "the hero did not survive walking right while screenshots were taken"
xdotool key Up
sleep 1
xdotool keyup Right
sleep 0.5
shot playing
xdotool key Escape

# "GAME PAUSED" is drawn from the middle of the screen; while paused nothing moves at all.
banner="300x40+512+384"
banner_shown() {
    local appeared
    appeared=$(region_difference "$work/playing.png" "$work/paused.png" "$banner")
    [ "${appeared:-0}" -gt 200 ]
}
shoot_until paused banner_shown 10 || fail "no pause banner appeared"
sleep 1
shot still_paused
moved=$(region_difference "$work/paused.png" "$work/still_paused.png" "1024x768+0+0")
[ "${moved:-1}" -eq 0 ] || fail "the game moved while paused ($moved pixels)"

xdotool key Escape
sleep 0.5

close_game
echo "real window: menu -> game -> walk through stalls -> pause -> close, exit code 0"

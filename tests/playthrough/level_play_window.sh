#!/usr/bin/env bash
# Plays a level source in the real game through `pellimor-level play`, on a private virtual display, and checks it
# from outside: the game opens on the level, a saved edit is built again, F5 shows it, and closing the game ends
# the tool cleanly with its temporary image gone.
# Usage: level_play_window.sh LEVEL_TOOL CLOSE_WINDOW_TOOL   (run from the repository root)
set -euo pipefail

if [ -z "${REAL_WINDOW_INNER:-}" ]; then
    export REAL_WINDOW_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

tool="$1"
close_window="$2"
work=$(mktemp -d)
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
[ -n "${KEEP_SHOTS:-}" ] && echo "screenshots in $work"
trap '[ -n "${KEEP_SHOTS:-}" ] || rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT

fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$work/play.log" >&2 || true
    exit 1
}

shot() {
    import -window "$window" "$work/$1.png"
}

region_difference() {
    compare -metric AE -crop "$3" "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true
}

brightness() {
    convert "$1" -crop "$2" +repage -colorspace Gray -format "%[fx:mean]" info:
}

wait_for() {
    local condition="$1" tries="$2"
    for _ in $(seq 1 "$tries"); do
        eval "$condition" && return 0
        sleep 0.5
    done
    return 1
}

# The shipped level's source, with an empty sky where the edit will put a cloud.
cp tools/level/1-1.level "$work/my.level"
"$tool" play "$work/my.level" >"$work/play.log" 2>&1 &
pid=$!

window=""
find_window() {
    window=$(xdotool search --onlyvisible --name '^Pellimor SFML$' 2>/dev/null | head -1 || true)
    [ -n "$window" ]
}
# The tool builds and checks the level before the game starts, which takes a while on a busy machine.
wait_for find_window 240 || fail "no game window appeared"
grep -q "my.level: playing in" "$work/play.log" || fail "the tool did not say it plays the level"

sleep 2
shot menu
xdotool mousemove --window "$window" 400 510
sleep 0.3
xdotool mousedown 1
sleep 0.5
xdotool mouseup 1

in_game() {
    shot before
    local changed
    changed=$(region_difference "$work/menu.png" "$work/before.png" "1024x200+0+0")
    [ "${changed:-0}" -gt 5000 ] && awk -v b="$(brightness "$work/before.png" "1024x200+0+0")" 'BEGIN { exit !(b > 0.3) }'
}
wait_for in_game 60 || fail "the game did not start the level"

# Paused, nothing moves while the tool builds (a Glumpet would reach the waiting hero); F5 unpauses.
xdotool mousemove --window "$window" 600 300
xdotool key Escape
sleep 1

# Save an edit: a big cloud low in the first screen's sky. The tool builds it again while the game runs.
echo "cloud big 100 300" >>"$work/my.level"
wait_for 'grep -q "built again; press F5" "$work/play.log"' 240 || fail "the saved source was not built again"
# The cloud's place: sky (mean brightness about 0.6) before F5, mostly white cloud (above 0.8) after. A frame caught
# while it is drawn can be darker, never brighter, so the "before" test holds on such a frame too.
cloud="220x83+100+300"
cloud_bright() {
    awk -v b="$(brightness "$1" "$cloud")" 'BEGIN { exit !(b > 0.75) }'
}
for i in 1 2 3; do
    shot "still_old$i"
    ! cloud_bright "$work/still_old$i.png" || fail "the cloud showed before F5"
    sleep 0.3
done

xdotool key F5
cloud_shown() {
    shot after
    cloud_bright "$work/after.png"
}
wait_for cloud_shown 20 || fail "F5 did not show the edited level"

"$close_window" "$window" || fail "could not ask the window to close"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the tool ended with $status"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls "$TMPDIR")"
echo "pellimor-level play: the game plays the source, a saved edit shows after F5, exit code 0"

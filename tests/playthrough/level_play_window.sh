#!/usr/bin/env bash
# Plays a level source in the real game through `pellimor-level play`, and checks it from outside: the game opens
# on the level, a saved edit is built again, F5 shows it, and closing the game ends the tool cleanly with its
# temporary image gone.
# Usage: level_play_window.sh LEVEL_TOOL CLOSE_WINDOW_TOOL   (run from the repository root)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

tool="$1"
close_window="$2"
start_window_test
log="$work/play.log"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

# The shipped level's source, with an empty sky where the edit will put a cloud.
cp tools/level/1-1.level "$work/my.level"
"$tool" play "$work/my.level" >"$log" 2>&1 &
pid=$!

# The tool builds and checks the level before the game starts, which takes a while on a busy machine.
wait_for_game_window 120 || fail "no game window appeared"
grep -q "my.level: playing in" "$log" || fail "the tool did not say it plays the level"

enter_the_game 30

# Paused, nothing moves while the tool builds (a Glumpet would reach the waiting hero); F5 unpauses.
xdotool mousemove --window "$window" 600 300
banner_shown() { shot paused && banner_between "$work/game.png" "$work/paused.png"; }
hold_key_until Escape 10 banner_shown || fail "no pause banner appeared"

# Save an edit: a big cloud low in the first screen's sky. The tool builds it again while the game runs.
echo "cloud big 100 300" >>"$work/my.level"
built_again() {
    grep -q "built again; press F5" "$log"
}
wait_until 120 built_again || fail "the saved source was not built again"
# The cloud's place: sky (mean brightness about 0.6) before F5, mostly white cloud (above 0.8) after. A frame caught
# while it is drawn can be darker, never brighter, so the "before" test holds on such a frame too.
cloud="220x83+100+300"
for i in 1 2 3; do
    shot "still_old$i"
    ! brighter_than "$work/still_old$i.png" "$cloud" 0.75 || fail "the cloud showed before F5"
    sleep 0.3
done

cloud_shown() {
    shot after && brighter_than "$work/after.png" "$cloud" 0.75
}
hold_key_until F5 10 cloud_shown || fail "F5 did not show the edited level"

"$close_window" "$window" || fail "could not ask the window to close"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the tool ended with $status"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls "$TMPDIR")"
echo "pellimor-level play: the game plays the source, a saved edit shows after F5, exit code 0"

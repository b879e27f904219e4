#!/usr/bin/env bash
# "save and quit" and "continue" in the real game binary, in a real window, with the keyboard alone: play a little,
# pause, move up to "save and quit" and choose it; the title comes back with "continue"; close the game; start it
# again, step right to "continue" and choose it: the game is back paused, the window shows what it showed at the
# pause, pixel for pixel (the hero, the camera, the clock), and a recording of the second game ends with the clock,
# score, coins and lives the saved game's file names. Each key is held until the window shows what it did.
# Usage: continue_window.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL   (with KEEP_SHOTS set, the screenshots are kept)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
close_window="$2"
start_window_test
saved="$XDG_STATE_HOME/pellimor/saved-game"

bright() { brighter_than "$work/$1.png" "$top" 0.3; }
dark() { ! brighter_than "$work/$1.png" "$top" 0.1; }
readonly panel="360x280+485+415"
# The tab of "continue", above the right end of the title's panel.
readonly tab="240x64+563+412"
changed() { [ "$(region_difference "$work/$1.png" "$work/$2.png" "$3")" -gt "${4:-200}" ]; }

start_game() {
    recording="$work/$1.replay"
    log="$work/$1.log"
    "${game_launcher[@]}" "$game" --record "$recording" >"$log" 2>&1 &
    pid=$!
    wait_for_game_window 20 || fail "no window appeared"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    title_shown() { shot "$1-title" && bright "$1-title"; }
    wait_until 20 title_shown "$1" || fail "no title screen"
    steady_shot "$1-title" 20 || fail "the title did not hold still"
}

# ---- the first game: into the level, a run, the pause, "save and quit" ----
start_game first
[ ! -e "$saved" ] || fail "a saved game before any was saved"
lives_shown() { shot lives && dark lives; }
hold_key_until Return 20 lives_shown || fail "Enter on \"start game\" did not lead to the lives screen"
in_game() { shot game && bright game; }
wait_until 20 in_game || fail "the level did not start"
ran() { shot ran && changed game ran "$top" 50; }
hold_key_until Right 10 ran || fail "Right did not move the camera"
paused() { shot paused && changed ran paused "$panel" 5000; }
hold_key_until Escape 10 paused || fail "Escape did not show the pause menu"
steady_shot paused 10 || fail "the paused game did not hold still"
one_up() { shot one_up && changed paused one_up "$panel"; }
hold_key_until Up 10 one_up || fail "Up did not move the pause menu's focus"
two_up() { shot two_up && changed one_up two_up "$panel"; }
hold_key_until Up 10 two_up || fail "a second Up did not move the pause menu's focus"
title_again() { shot title_again && bright title_again && changed first-title title_again "$tab" 500; }
hold_key_until Return 10 title_again || fail "\"save and quit\" did not bring back the title with \"continue\""
steady_shot title_again 10 || fail "the title did not hold still"
[ -f "$saved" ] || fail "\"save and quit\" left no file in the state folder"
[ -n "${KEEP_SHOTS:-}" ] && echo "the title with \"continue\": $work/title_again.png"
close_game_window "$close_window" 10
saved_end=$(tail -n 1 "$saved")
echo "saved: $saved_end"

# ---- the second game: "continue" at once ----
start_game second
changed first-title second-title "$tab" 500 || fail "the title of a new game does not show \"continue\""
focused() { shot continue_focused && changed second-title continue_focused "$tab" 100; }
hold_key_until Right 10 focused || fail "Right on \"start game\" did not reach \"continue\""
back() { shot back && bright back && ! changed paused back "$top" 0; }
hold_key_until Return 20 back || fail "\"continue\" did not bring the game back as it was at the pause"
steady_shot back 10 || fail "the continued game did not hold still"
difference=$(region_difference "$work/paused.png" "$work/back.png" "1024x768+0+0")
[ "$difference" -eq 0 ] || fail "the continued game differs from the saved one in $difference pixels"
[ ! -e "$saved" ] || fail "the saved game's file is still there once the game is back"
close_game_window "$close_window" 10
end=$(tail -n 1 "$recording")
[ "${end#end * }" = "${saved_end#end * }" ] || fail "the continued game ended as '$end', saved as '$saved_end'"
echo "continued: $end"

#!/usr/bin/env bash
# Uses the pause menu of the real game binary in a real window, with the keyboard alone. In one game: start, pause
# the running level, move the focus to "quit to the title" and choose it: the title comes back, and the game ends
# normally with a recording that ends there. In another: pause, choose "restart the level": the hero dies, a life
# is lost, and the lives screen comes with the level's clock at its start value again (the recording, written when
# the window closes on that screen, says so; the game is held still while the close arrives). Each key is held
# until the window shows what it did.
# Usage: pause_menu.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL   (with KEEP_SHOTS set, the screenshots are kept)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
close_window="$2"
start_window_test
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

# The title's sky and the level's are bright; the lives screen is black.
bright() { brighter_than "$work/$1.png" "$top" 0.3; }
dark() { ! brighter_than "$work/$1.png" "$top" 0.1; }
# The pause menu's panel, under "GAME PAUSED".
readonly panel="360x230+485+415"
panel_changed() { [ "$(region_difference "$work/$1.png" "$work/$2.png" "$panel")" -gt "${3:-500}" ]; }

# Starts a recording game and plays from the title's "start game" (in focus) into the running level; the title's
# picture is then in $work/title.png.
into_the_level() {
    recording="$work/$1.replay"
    log="$work/$1.log"
    "${game_launcher[@]}" "$game" --record "$recording" >"$log" 2>&1 &
    pid=$!
    wait_for_game_window 20 || fail "no window appeared"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    title_shown() { shot title && bright title; }
    wait_until 20 title_shown || fail "no title screen"
    steady_shot title 20 || fail "the title did not hold still"
    lives_shown() { shot lives && dark lives; }
    hold_key_until Return 20 lives_shown || fail "Enter on \"start game\" did not lead to the lives screen"
    in_game() { shot game && bright game; }
    wait_until 20 in_game || fail "the level did not start"
}

# Pauses the level with Escape: the panel of the pause menu appears.
pause_the_level() {
    paused() { shot paused && panel_changed game paused 5000; }
    hold_key_until Escape 10 paused || fail "Escape did not show the pause menu"
    steady_shot paused 10 || fail "the paused game did not hold still"
}

# Holds key $1 until the focus frame on the panel moves, then the picture is in $work/$2.png.
move_focus() {
    local key="$1" name="$2"
    moved() { shot "$name" && panel_changed paused "$name" 200; }
    hold_key_until "$key" 10 moved || fail "$key did not move the pause menu's focus"
}

# Closes the window as its close button does (the game must end with status 0) and sets `end` to the recording's
# end line; `held` holds the game still while the close arrives (see close_game_window).
close_and_read_end() {
    close_game_window "$close_window" 10 "${1:-}"
    [ -f "$recording" ] || fail "the game left no recording"
    end=$(tail -n 1 "$recording")
}

# ---- quit to the title: Up from "resume" goes round to the last choice ----
into_the_level quit
pause_the_level
move_focus Up quit_focused
back_on_title() { shot title_again && [ "$(region_difference "$work/title.png" "$work/title_again.png" "$top")" -lt 100 ]; }
hold_key_until Return 10 back_on_title || fail "\"quit to the title\" did not bring the title back"
close_and_read_end
case "$end" in
*" screen=main-menu "*) ;;
*) fail "the recording of the game quit to the title ends with '$end'" ;;
esac
echo "quit to the title: $end"

# ---- restart the level: the second choice ----
into_the_level restart
pause_the_level
move_focus Down restart_focused
unpaused() { shot dying && panel_changed paused dying 5000; }
hold_key_until Return 10 unpaused || fail "\"restart the level\" did not close the pause menu"
lives_again() { shot lives_again && dark lives_again; }
wait_until 20 lives_again || fail "no lives screen after the restart"
# The lives screen lasts three seconds of the game's time: the close must find it there.
close_and_read_end held
case "$end" in
*" screen=lives "*" lives=2 clock=400.000") ;;
*) fail "the recording of the restarted level ends with '$end', not on the lives screen with a life lost and the full clock" ;;
esac
echo "restart the level: $end"

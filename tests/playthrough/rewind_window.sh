#!/usr/bin/env bash
# The rewind in the real game binary, in a real window, with real key events. A recorded game runs right with no
# jump until the camera stands still: the hero has run into the first enemy, a run bound for his death. Then the
# left Shift (the rewind's key) is held until the sign shows over the level, and for some seconds more, and let go;
# the hero runs on. The recording, written when the window closes, ends in the level with every life (the death was
# gone back over) and holds the rewind's field.
# Usage: rewind_window.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL   (with KEEP_SHOTS set, the screenshots are kept)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
close_window="$2"
start_window_test
recording="$work/rewind.replay"
log="$work/game.log"

"${game_launcher[@]}" "$game" --record "$recording" >"$log" 2>&1 &
pid=$!
wait_for_game_window 20 || fail "no window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
enter_the_game 30

# The left third of the level under the HUD: it scrolls with the camera, and the hero, in the middle, is not in it.
readonly scenery="340x560+0+90"
# The sign: two arrows pointing back, white in dark outlines, and "REWIND" under them, under the HUD's middle.
readonly sign="90x75+467+93"
# The share of the sign's place that is the sign's white (the sky and the scenery there have none of it).
white_share() {
    convert "$work/$1.png" -crop "$sign" +repage -fill black -fuzz 4% +opaque white -colorspace Gray \
        -format "%[fx:mean]" info:
}
sign_shown() { awk -v share="$(white_share "$1")" 'BEGIN { exit !(share > 0.2) }'; }

xdotool keydown Right
scrolled() { shot running && [ "$(region_difference "$work/game.png" "$work/running.png" "$scenery")" -gt 5000 ]; }
wait_until 30 scrolled || { xdotool keyup Right; fail "the camera never followed the hero"; }
stood_still() {
    shot still_a && sleep 0.4 && shot still_b &&
        [ "$(region_difference "$work/still_a.png" "$work/still_b.png" "$scenery")" -lt 1500 ]
}
wait_until 30 stood_still || { xdotool keyup Right; fail "the hero never stopped: no enemy met him"; }
xdotool keyup Right
sign_shown still_b && fail "the rewind's sign showed before the key was held"

rewinding() { shot rewinding && sign_shown rewinding; }
hold_key_until Shift_L 20 rewinding || fail "holding the left Shift showed no rewind sign"
xdotool keydown Shift_L
sleep 1
shot rewinding_later
sleep 5
xdotool keyup Shift_L
sign_shown rewinding_later || fail "the sign went while the key was held"

# Let go, the game plays on from where it went back to: the hero runs again along the ground (the camera may not
# follow him yet: the rewind may have taken him back near the start), and the sign is gone.
readonly ground="1024x160+0+540"
sign_gone() { shot played_on && ! sign_shown played_on; }
wait_until 10 sign_gone || fail "the sign stayed after the key was let go"
xdotool keydown Right
sleep 1
xdotool keyup Right
shot ran_on
[ "$(region_difference "$work/played_on.png" "$work/ran_on.png" "$ground")" -gt 500 ] ||
    fail "the game did not play on after the rewind"

close_game_window "$close_window" 10
[ -f "$recording" ] || fail "the game left no recording"
end=$(tail -n 1 "$recording")
grep -q " rewind=1" "$recording" || fail "the recording does not hold the rewind"
head -n 1 "$recording" | grep -qx "pellimor-replay 4" || fail "a recording with the rewind is not of version 4"
case "$end" in
*" screen=main-game "*" lives=3 "*) ;;
*) fail "the recording of the rewound game ends with '$end'" ;;
esac
echo "rewind: the sign showed while the key was held, the hero ran on, every life kept: $end"

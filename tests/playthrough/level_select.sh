#!/usr/bin/env bash
# Chooses level 1-3 in the level select of the real game binary in a real window, with the keyboard alone, and
# sees its name in the HUD. The player's progress says 1-1 and 1-2 are finished, so 1-3 is open. From the title:
# Down to "levels", Enter; Down and Up back to 1-3, Enter, Enter on "play"; the lives screen, then the level. The HUD's
# world name is compared with the game's own picture of 1-3 at its start (drawn from 1-3's proof), and the
# recording, written when the window closes, names 1-3 as the level the game went on to. Each key is held until the
# window shows what it did.
# Usage: level_select.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL   (with KEEP_SHOTS set, the screenshots are kept)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
close_window="$2"
start_window_test
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
root="$window_test_root"
level="$root/Assets/Sprites/Tile Maps/1-3.level"
proof="$root/tests/playthrough/replays/world/1-3.replay"

# The hash each proof names is its level's: 1-1 and 1-2 finished.
first_hash=$(sed -n 's/^level //p' "$root/tests/playthrough/replays/1-1-solved.replay")
second_hash=$(sed -n 's/^level //p' "$root/tests/playthrough/replays/world/1-2.replay")
third_hash=$(sed -n 's/^level //p' "$proof")
mkdir -p "$XDG_DATA_HOME/pellimor"
printf 'pellimor-progress 1\nfinished = %s\nfinished = %s\n' "$first_hash" "$second_hash" \
    >"$XDG_DATA_HOME/pellimor/progress"

# The game's own picture of 1-3 shortly after its start: its proof starts the game at once, and the level begins
# after the lives screen's three seconds.
within 60 "${game_launcher[@]}" "$game" --level "$level" --replay "$proof" --screenshot "900:$work/reference.png" \
    >/dev/null || fail "the game did not draw 1-3 from its proof within a minute"

# The HUD's world name ("1-3" under "WORLD"), where no sprite passes at the level's start.
readonly world_name="110x40+615+55"
# The title's menu panel, the select's list, and the top of the window.
readonly title_panel="440x270+300+470"
readonly select_list="944x528+40+84"

recording="$work/select.replay"
log="$work/game.log"
"${game_launcher[@]}" "$game" --record "$recording" >"$log" 2>&1 &
pid=$!
wait_for_game_window 20 || fail "no window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
title_shown() { shot title && brighter_than "$work/title.png" "$top" 0.3; }
wait_until 20 title_shown || fail "no title screen"
steady_shot title 20 || fail "the title did not hold still"

# Holds key $1 until region $3 differs from the last picture; the picture is then $work/$2.png.
last=title
press() {
    local key="$1" name="$2" region="$3"
    changed() { shot "$name" && [ "$(region_difference "$work/$last.png" "$work/$name.png" "$region")" -gt 100 ]; }
    hold_key_until "$key" 20 changed || fail "$key did not change the window ($name)"
    steady_shot "$name" 10 || fail "the window did not hold still ($name)"
    last="$name"
}

for i in 1 2 3 4; do
    press Down "title_down$i" "$title_panel"
done
press Return select "$top"
# The select opens on the first level not yet finished, 1-3: Down to the locked 1-4 and Up again.
press Down select_down "$select_list"
press Up select_up "$select_list"
press Return asking "$select_list"
lives_shown() { shot lives && ! brighter_than "$work/lives.png" "$top" 0.1; }
hold_key_until Return 20 lives_shown || fail "\"play\" did not lead to the lives screen"
in_level() { shot level && brighter_than "$work/level.png" "$top" 0.1; }
wait_until 20 in_level || fail "the level did not start"
# The level's enemies and the hero's idle move on; the HUD's name stands still, and is polled until a whole frame shows.
names_1_3() {
    shot level && difference=$(region_difference "$work/reference.png" "$work/level.png" "$world_name") &&
        [ "$difference" -lt 20 ]
}
wait_until 10 names_1_3 || fail "the HUD does not name 1-3 ($difference pixels differ from the game's own 1-3)"
title_difference=$(region_difference "$work/title.png" "$work/level.png" "$world_name")
[ "$title_difference" -gt 100 ] || fail "the HUD's name region shows nothing ($title_difference pixels)"

close_game_window "$close_window" 10
[ -f "$recording" ] || fail "the game left no recording"
levels=$(sed -n 's/^level //p' "$recording" | tr '\n' ' ')
[ "$levels" = "$first_hash $third_hash " ] || fail "the recording names the levels $levels, not 1-1 then 1-3"
echo "level select: 1-3 chosen with the keyboard, its name in the HUD"

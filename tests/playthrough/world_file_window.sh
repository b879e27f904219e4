#!/usr/bin/env bash
# A world made in one player's game and opened in another's, in the real game binary in a real window, by the
# keyboard alone. The maker's MY LEVELS holds one level (1-2's source and its proof beside it): from the title to
# the level select, Right to MY LEVELS, X exports it, and the world file lands in the maker's home (no download
# folder set). Then `pellimor FILE` in a fresh data folder, as a double-click runs it: the world's card, Enter
# installs it (its level's proof played on the way, its mark kept), Enter goes on to the level select on the new
# world, Enter and Enter on "play" start its first level, whose HUD is compared with the game's own picture of it.
# Usage: world_file_window.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL [CARD_PICTURE]
#   (with KEEP_SHOTS set, the screenshots are kept; with CARD_PICTURE, the card once installed is copied there)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
close_window="$2"
card_picture="${3:-}"
start_window_test
root="$window_test_root"
export HOME="$work/maker"
mkdir -p "$HOME"
maker_data="$work/maker-data"
export XDG_DATA_HOME="$maker_data"
own="$maker_data/pellimor/my-levels"
mkdir -p "$own"
cp "$root/Assets/Sprites/Tile Maps/1-2.level" "$own/level-1.level"
cp "$root/tests/playthrough/replays/world/1-2.replay" "$own/level-1.replay"
printf 'name = MY LEVELS\nlevel = level-1.level\n' >"$own/world.pack"
world_file="$HOME/my-levels.pellimor-world"

# The game's own picture of the level shortly after its start, drawn from its proof.
within 60 "${game_launcher[@]}" "$game" --level "$own/level-1.level" --replay "$own/level-1.replay" \
    --screenshot "900:$work/reference.png" >/dev/null || fail "the game did not draw the level from its proof"

readonly world_name="110x40+615+55"
readonly title_panel="440x270+300+470"
readonly select_list="944x528+40+84"
readonly whole="1024x768+0+0"

last=""
press() {
    local key="$1" name="$2" region="$3"
    changed() { shot "$name" && [ "$(region_difference "$work/$last.png" "$work/$name.png" "$region")" -gt 100 ]; }
    hold_key_until "$key" 20 changed || fail "$key did not change the window ($name)"
    steady_shot "$name" 10 || fail "the window did not hold still ($name)"
    last="$name"
}

log="$work/maker.log"
"${game_launcher[@]}" "$game" >"$log" 2>&1 &
pid=$!
wait_for_game_window 20 || fail "no window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
title_shown() { shot title && brighter_than "$work/title.png" "$top" 0.3; }
wait_until 20 title_shown || fail "no title screen"
steady_shot title 20 || fail "the title did not hold still"
last=title
for i in 1 2 3 4; do
    press Down "title_down$i" "$title_panel"
done
press Return select "$top"
press Right my_levels "$top"
exported() { [ -f "$world_file" ]; }
hold_key_until x 20 exported || fail "X in MY LEVELS wrote no world file into $HOME"
steady_shot export_card 10 || fail "the export's card did not hold still"
last=export_card
press Return back_in_select "$whole"
close_game_window "$close_window" 10
grep -q "exported the world to" "$log" || fail "the game did not say where the world file went"

# The friend's game: a fresh data folder, and the file as the file manager hands it over.
export XDG_DATA_HOME="$work/friend-data"
log="$work/friend.log"
"${game_launcher[@]}" "$game" "$world_file" >"$log" 2>&1 &
pid=$!
wait_for_game_window 20 || fail "no window appeared for the world file"
xdotool windowfocus --sync "$window" 2>/dev/null || true
card_shown() { shot card && brighter_than "$work/card.png" "$whole" 0.05; }
wait_until 20 card_shown || fail "no world card"
steady_shot card 20 || fail "the card did not hold still"
last=card
marks="$XDG_DATA_HOME/pellimor/worlds/my-levels/proofs.marks"
installed() { [ -f "$marks" ]; }
hold_key_until Return 30 installed || fail "Enter on INSTALL installed nothing"
steady_shot installed_card 10 || fail "the installed card did not hold still"
[ -n "$card_picture" ] && cp "$work/installed_card.png" "$card_picture"
hash=$(sed -n 's/^level //p' "$own/level-1.replay")
grep -qx "proven = $hash" "$marks" || fail "the level is not marked proven: $(cat "$marks")"
last=installed_card
press Return friend_select "$whole"
press Return asking "$select_list"
lives_shown() { shot lives && ! brighter_than "$work/lives.png" "$top" 0.1; }
hold_key_until Return 20 lives_shown || fail "\"play\" did not lead to the lives screen"
in_level() { shot level && brighter_than "$work/level.png" "$top" 0.1; }
wait_until 20 in_level || fail "the level did not start"
names_level() {
    shot level && difference=$(region_difference "$work/reference.png" "$work/level.png" "$world_name") &&
        [ "$difference" -lt 20 ]
}
wait_until 10 names_level || fail "the HUD does not name the installed level ($difference pixels differ)"
close_game_window "$close_window" 10
grep -q "installed \"MY LEVELS\"" "$log" || fail "the game did not say it installed the world"
echo "world file: exported from MY LEVELS, installed by opening it, its first level played"

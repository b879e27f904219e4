#!/usr/bin/env bash
# Plays the real game binary in a real window on a private virtual display with the keyboard alone (not one mouse
# event): the title's focus, the instructions and back, the options (a volume changed, kept in the settings file)
# and back, then into the running level, a pause and out. Each key is held until the screen shows what it did.
# Usage: keyboard_menus.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL   (with KEEP_SHOTS set, the screenshots are kept)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
close_window="$2"
start_window_test
log="$work/game.log"
export XDG_CONFIG_HOME="$work/config"
settings="$XDG_CONFIG_HOME/pellimor/settings.ini"

# Takes screenshot $1 until it satisfies the command $2, polling for at most $3 seconds.
shoot_until() {
    local name="$1" condition="$2" seconds="$3"
    shows() { shot "$name" && eval "$condition"; }
    wait_until "$seconds" shows
}

# Holds key $1 down until screenshot $2 satisfies $3, then lets it go and, unless $4 says the screen moves, waits for
# the picture to hold still: a screen's first frame may be caught half drawn, and the next press of the same key
# must come after the game has drawn frames with this one up, or it would not be a new press.
press() {
    local key="$1" name="$2" condition="$3" moves="${4:-}"
    xdotool keydown "$key"
    shoot_until "$name" "$condition" 30 || { xdotool keyup "$key"; fail "pressing $key did not lead to $name"; }
    xdotool keyup "$key"
    if [ "$moves" != moves ]; then
        steady_shot "$name" 10 || fail "$name did not hold still"
    fi
    last="$name"
}

# The title's sky is bright; the instructions and the options are dark violet; so is the lives screen (black).
sky="1024x100+0+0"
bright() { awk -v b="$(brightness "$work/$1.png" "$sky")" 'BEGIN { exit !(b > 0.4) }'; }
dark() { awk -v b="$(brightness "$work/$1.png" "$sky")" 'BEGIN { exit !(b < 0.25) }'; }
# The gold focus frame's top line above each title button.
changed() { [ "$(region_difference "$work/$last.png" "$work/$1.png" "$2")" -gt 100 ]; }
start_frame="320x8+318+488"
how_frame="370x8+318+538"
options_frame="270x8+318+588"

"$game" >"$log" 2>&1 &
pid=$!

wait_for_game_window 20 || fail "no window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true

shoot_until title "bright title" 30 || fail "no title screen"
steady_shot title 10 || fail "the title did not hold still"
last=title

press Down focus_how "changed focus_how $how_frame"
press Return how_to_play "dark how_to_play"
press Escape title_again "bright title_again"
press Down focus_options "changed focus_options $options_frame"
press Return options "dark options"
# The music volume has the focus; choosing it at 100 goes round to 0, and its bar goes dark.
press Return volume_zero "changed volume_zero 220x24+505+106"
press Escape title_after_options "bright title_after_options"
grep -qx "music_volume = 0" "$settings" 2>/dev/null || fail "the options screen did not keep the volume in $settings"
press Up focus_how_again "changed focus_how_again $how_frame"
press Up focus_start "changed focus_start $start_frame"

in_game() {
    local changed
    changed=$(region_difference "$work/title.png" "$work/$1.png" "1024x200+0+0")
    [ "${changed:-0}" -gt 5000 ] && bright "$1"
}
press Return lives "dark lives"
shoot_until game "in_game game" 40 || fail "the level did not start"
last=game

# Right held until the hero has walked away from where he started.
walked_right() {
    shot playing && [ "$(region_difference "$work/game.png" "$work/playing.png" "1024x150+0+560")" -gt 300 ]
}
hold_key_until Right 30 walked_right || fail "the hero did not walk"
press Escape paused "[ \"\$(region_difference $work/playing.png $work/paused.png $banner)\" -gt 200 ]"
press Escape resumed "[ \"\$(region_difference $work/paused.png $work/resumed.png $banner)\" -gt 200 ]" moves

close_game_window "$close_window" 10
grep -q "settings" "$log" && fail "the game warned about its settings: $(grep settings "$log")"
echo "keyboard alone: title -> how to play -> title -> options (volume kept) -> title -> level -> pause -> close"

#!/usr/bin/env bash
# Plays the real game binary in a real window on a private virtual display with the keyboard alone (not one mouse
# event): the title's focus, the instructions and back, the options (a volume changed, kept in the settings file)
# and back, then into the running level, a pause and out. Each key is held until the screen shows what it did.
# Usage: keyboard_menus.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL   (with KEEP_SHOTS set, the screenshots are kept)
set -euo pipefail

if [ -z "${KEYBOARD_MENUS_INNER:-}" ]; then
    export KEYBOARD_MENUS_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

game="$1"
close_window="$2"
work=$(mktemp -d)
log="$work/game.log"
export XDG_CONFIG_HOME="$work/config"
settings="$XDG_CONFIG_HOME/pellimor/settings.ini"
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

shoot_until() {
    local name="$1" condition="$2" tries="$3"
    for _ in $(seq 1 "$tries"); do
        shot "$name"
        if eval "$condition"; then
            return 0
        fi
        sleep 0.3
    done
    return 1
}

# Holds key $1 down until screenshot $2 satisfies $3, then lets it go.
press() {
    local key="$1" name="$2" condition="$3"
    xdotool keydown "$key"
    shoot_until "$name" "$condition" 30 || { xdotool keyup "$key"; fail "pressing $key did not lead to $name"; }
    xdotool keyup "$key"
    sleep 0.2
    last="$name"
}

# The title's sky is bright; the instructions and the options are dark violet; so is the lives screen (black).
top="1024x100+0+0"
bright() { awk -v b="$(brightness "$work/$1.png" "$top")" 'BEGIN { exit !(b > 0.4) }'; }
dark() { awk -v b="$(brightness "$work/$1.png" "$top")" 'BEGIN { exit !(b < 0.25) }'; }
# The gold focus frame's top line above each title button.
changed() { [ "$(region_difference "$work/$last.png" "$work/$1.png" "$2")" -gt 100 ]; }
start_frame="320x8+318+488"
how_frame="370x8+318+538"
options_frame="270x8+318+588"

"$game" >"$log" 2>&1 &
pid=$!

window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^Pellimor SFML$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "no window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true

shoot_until title "bright title" 30 || fail "no title screen"
last=title

press Down focus_how "changed focus_how $how_frame"
press Return how_to_play "dark how_to_play"
press Escape title_again "bright title_again"
press Down focus_options "changed focus_options $options_frame"
press Return options "dark options"
# The music volume has the focus; choosing it at 100 goes round to 0, and its bar goes dark.
press Return volume_zero "changed volume_zero 220x24+505+126"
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

xdotool keydown Right
sleep 0.5
xdotool keyup Right
shot playing
banner="300x40+512+384"
press Escape paused "[ \"\$(region_difference $work/playing.png $work/paused.png $banner)\" -gt 200 ]"
press Escape resumed "[ \"\$(region_difference $work/paused.png $work/resumed.png $banner)\" -gt 200 ]"

"$close_window" "$window" || fail "could not ask the window to close"
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "the game did not end after its window was closed"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the game ended with exit code $status"
grep -q "settings" "$log" && fail "the game warned about its settings: $(grep settings "$log")"
echo "keyboard alone: title -> how to play -> title -> options (volume kept) -> title -> level -> pause -> close"

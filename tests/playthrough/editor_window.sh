#!/usr/bin/env bash
# Makes a level with the mouse in the real game's editor, in a real window, and checks it from outside. From a new
# file: ground for a platform (a left drag), a pit (Shift and a right drag), a pipe (key 6, a click) and a Glumpet
# (picked on the palette, a click), the Glumpet undone with Ctrl+Z, Ctrl+S: the saved source equals the expected
# text and the level tool builds it. A test play from the cursor (Shift+T) shows the game, and Escape comes back to
# the editor as it was; F5's proof draws the hero's path in its green. Then a change and the window's close button:
# the question shows, and D leaves.
# Usage: editor_window.sh PELLIMOR_BINARY LEVEL_TOOL CLOSE_WINDOW_TOOL EXPECTED.level
#        (with KEEP_SHOTS set, the screenshots are kept)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
tool="$2"
close_window="$3"
expected="$4"
start_window_test
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
level="$work/made.level"
log="$work/editor.log"

# The editor's window names the file it edits after the game's title.
editor_window() {
    window=$(xdotool search --onlyvisible --name '^Pellimor SFML - level editor' 2>/dev/null | head -1 || true)
    [ -n "$window" ]
}

# The window's pixel over the middle of the grid cell (column $1, row $2) as the editor opens: the level's left
# edge, its foot at the foot of the level area (676 pixels over the palette and the status line).
cell_x() { echo $((55 * $1 + 27)); }
cell_y() { echo $((45 + 55 * $1 + 27 - (768 - 676))); }
# The palette's box $1 (from 0) along the foot of the window: twenty boxes over 1024 pixels.
palette_x() { echo $((1024 * $1 / 20 + 25)); }
readonly palette_y=736
# The question's panel in the middle of the level area.
readonly question="900x110+62+283"

"${game_launcher[@]}" "$game" --edit "$level" >"$log" 2>&1 &
pid=$!
wait_until 30 editor_window || fail "no editor window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
drawn() { shot opened && brighter_than "$work/opened.png" "1024x200+0+0" 0.3; }
wait_until 20 drawn || fail "the editor did not draw the level's sky"

mouse_to() { xdotool mousemove --window "$window" "$1" "$2"; }

# Ground: a platform of four blocks on row 8, columns 12 to 15, laid by one drag.
xdotool key 1
mouse_to "$(cell_x 12)" "$(cell_y 8)"
xdotool mousedown 1
for column in 13 14 15; do
    mouse_to "$(cell_x "$column")" "$(cell_y 8)"
done
xdotool mouseup 1

# A pit: the two ground rows of columns 8 and 9 erased as one rectangle.
xdotool keydown shift
mouse_to "$(cell_x 8)" "$(cell_y 11)"
xdotool mousedown 3
mouse_to "$(cell_x 9)" "$(cell_y 12)"
xdotool mouseup 3
xdotool keyup shift

# A small pipe standing on the ground at column 16.
xdotool key 6
mouse_to "$(cell_x 16)" "$(cell_y 10)"
xdotool click 1

# A Glumpet, the eleventh kind of the palette, then undone.
mouse_to "$(palette_x 10)" "$palette_y"
xdotool click 1
mouse_to "$(cell_x 5)" "$(cell_y 10)"
xdotool click 1
xdotool key ctrl+z

# Saved: the events reach the editor in order, so the file holds everything before Ctrl+S.
xdotool keydown ctrl
saved() { [ -f "$level" ]; }
hold_key_until s 20 saved || { xdotool keyup ctrl; fail "Ctrl+S wrote no level source"; }
xdotool keyup ctrl
shot saved
diff -u "$expected" "$level" || fail "the saved source differs from $expected"
"$tool" build "$level" "$work/made.png" >"$work/build.log" 2>&1 || fail "pellimor-level build refused the saved source: $(cat "$work/build.log")"
[ -f "${level%.level}.png" ] || fail "Ctrl+S did not build the level's image beside its source"
echo "saved and built: $level"

# A test play from the cursor, over the platform: the game's picture takes the window (no palette at its foot), and
# Escape brings the editor back as it was.
readonly foot="1024x92+0+676"
mouse_to "$(cell_x 13)" "$(cell_y 6)"
steady_shot editing 20 || fail "the editor did not hold still"
xdotool key shift+t
playing() { shot playing && [ "$(region_difference "$work/editing.png" "$work/playing.png" "$foot")" -gt 20000 ]; }
wait_until 20 playing || fail "Shift+T did not start a test play"
xdotool key Escape
back() { shot back && [ "$(region_difference "$work/editing.png" "$work/back.png" "1024x676+0+0")" -lt 500 ]; }
wait_until 20 back || fail "Escape did not bring the editor back as it was"
kill -0 "$pid" 2>/dev/null || fail "the game ended with the test play"
echo "a test play from the cursor comes back to the editor"

# The proof: F5, and the path of dots in the proof's green appears while the editor stays open.
green_pixels() {
    convert "$1" -crop "1024x676+0+0" +repage -fill black +opaque "rgb(40,220,90)" -fill white -opaque "rgb(40,220,90)" \
        -colorspace Gray -format "%[fx:round(mean*w*h)]" info:
}
xdotool key F5
proved() { shot proved && [ "$(green_pixels "$work/proved.png")" -gt 100 ]; }
wait_until 200 proved || fail "F5's proof drew no path"
echo "the proof finds the way and draws it"

# A change, then the close button: the question takes the middle of the level area and the editor stays.
xdotool key 2
mouse_to "$(cell_x 3)" "$(cell_y 5)"
xdotool click 1
steady_shot changed 20 || fail "the editor did not hold still"
"$close_window" "$window" || fail "could not ask the window to close"
asked() { shot asked && [ "$(region_difference "$work/changed.png" "$work/asked.png" "$question")" -gt 5000 ]; }
wait_until 20 asked || fail "closing with an unsaved change did not ask"
kill -0 "$pid" 2>/dev/null || fail "the editor closed without asking"
echo "closing with a change asks"

# D leaves without saving: the file keeps what was saved.
gone() { ! kill -0 "$pid" 2>/dev/null; }
hold_key_until d 20 gone || fail "D did not leave the editor"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the editor ended with exit code $status"
diff -q "$expected" "$level" >/dev/null || fail "leaving without saving changed the saved source"
echo "D leaves without saving"

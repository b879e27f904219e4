#!/usr/bin/env bash
# Installs the shipped world from a signed index on the loopback address through the "get worlds" screen of the real
# game in a real window, with the keyboard alone. The index is the repository's test index (tests/share/site),
# served over https by tests/share/world_server.py with a certificate made here; the settings name it, trust the
# tests' key and the certificate. From the title: Down to "levels", Enter; G opens "get worlds"; the index's world is
# listed with its picture; Enter fetches, checks and installs it (proofs played); Escape goes back to the level
# select. The world's folder is then in the data folder, its pack and levels in it.
# Usage: get_worlds_window.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL   (KEEP_SHOTS keeps the screenshots; with
# SCREENSHOT_TO set, the listed index is also saved there)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
close_window="$2"
start_window_test
root="$window_test_root"

# The web host: the site copied, a certificate for 127.0.0.1, the server on a free port. It stops when its standard
# input (the write end kept open here) closes with this script, and after 300 s in any case.
cp -r "$root/tests/share/site" "$work/site"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$work/key.pem" \
    -out "$work/cert.pem" -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null ||
    fail "openssl req could not make a certificate"
mkfifo "$work/server-in"
/usr/bin/python3 "$root/tests/share/world_server.py" "$work/site" "$work/cert.pem" "$work/key.pem" 300 \
    <"$work/server-in" >"$work/server-port" 2>"$work/server.log" &
server=$!
exec 4>"$work/server-in"
port_known() { grep -q '^port ' "$work/server-port"; }
wait_until 15 port_known || fail "the test server did not start"
port=$(sed -n 's/^port //p' "$work/server-port")

mkdir -p "$XDG_CONFIG_HOME/pellimor"
cat >"$XDG_CONFIG_HOME/pellimor/settings.ini" <<SETTINGS
world_indexes = https://127.0.0.1:$port/index.txt
world_index_keys = $(cat "$root/tests/share/tests-only-index-key.pub")
world_index_ca = $work/cert.pem
SETTINGS

readonly title_panel="440x270+300+470"
readonly list="944x528+40+84"
readonly first_picture="160x120+48+88"
log="$work/game.log"
"${game_launcher[@]}" "$game" >"$log" 2>&1 &
pid=$!
wait_for_game_window 20 || fail "no window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
title_shown() { shot title && brighter_than "$work/title.png" "$top" 0.3; }
wait_until 20 title_shown || fail "no title screen"
steady_shot title 20 || fail "the title did not hold still"

last=title
press() {
    local key="$1" name="$2" region="$3"
    changed() { shot "$name" && [ "$(region_difference "$work/$last.png" "$work/$name.png" "$region")" -gt 100 ]; }
    hold_key_until "$key" 20 changed || fail "$key did not change the window ($name)"
    steady_shot "$name" 20 || fail "the window did not hold still ($name)"
    last="$name"
}
for i in 1 2 3 4; do
    press Down "title_down$i" "$title_panel"
done
press Return select "$top"
press g get_worlds "$top"

# Listed once the index is read and its signature checked, the picture once fetched: the picture's box is then
# brighter than the empty panel drawn before it.
picture_shown() { shot listed && brighter_than "$work/listed.png" "$first_picture" 0.3; }
wait_until 20 picture_shown || fail "the index's world was not listed with its picture"
steady_shot listed 10 || fail "the listed index did not hold still"
if [ -n "${SCREENSHOT_TO:-}" ]; then
    cp "$work/listed.png" "$SCREENSHOT_TO"
fi

hold_key_until Return 5 true
installed() { [ -f "$XDG_DATA_HOME/pellimor/worlds/world-1/world.pack" ]; }
wait_until 60 installed || fail "the world was not installed"
steady_shot installed 20 || fail "the screen did not hold still after the install"
[ "$(region_difference "$work/listed.png" "$work/installed.png" "$list")" -gt 100 ] ||
    fail "the list does not show the world installed"
for level in 1-1.png 1-2.level 1-3.level 1-4.level 1-5.level 1-6.level; do
    [ -f "$XDG_DATA_HOME/pellimor/worlds/world-1/$level" ] || fail "the installed world has no $level"
done

press Escape back_in_select "$top"
close_game_window "$close_window" 10
exec 4>&-
wait "$server" 2>/dev/null || true
grep -q "refused\|cannot" "$log" && fail "the game complained: $(grep "refused\|cannot" "$log" | head -1)"
echo "get worlds: the loopback index's world listed, fetched, checked and installed with the keyboard alone"

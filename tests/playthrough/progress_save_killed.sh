#!/usr/bin/env bash
# Kills the real game with SIGKILL in the middle of saving the player's progress, and checks that the previous
# progress file is still there, whole and loadable. The game plays a world of two short levels made for it (flat,
# the pole a few steps from the start, a short clock) in a real window; Enter starts the game and Right is held: the
# hero runs to the pole, walks into the castle, the count-down ends, and the level is noted as finished. strace
# holds the game at the first fsync of that save, when the new text is in the temporary file beside the progress and
# not yet renamed over it; the game is then killed. Afterwards the progress file holds exactly the previous text,
# and a fresh start of the game reads it without a word. The game's clock runs five times faster (libfaketime, for
# the game alone). Every wait polls what it waits for.
# Usage: progress_save_killed.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL   (from the repository root; KEEP_SHOTS keeps the
#        scratch folder)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
close_window="$2"
if ! command -v strace >/dev/null || ! command -v faketime >/dev/null || ! command -v pgrep >/dev/null; then
    "$window_test_root/tools/install-deps.sh"
fi
start_window_test
log="$work/game.log"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
data="$XDG_DATA_HOME/pellimor"
readonly game_speed="x5"
readonly fsync_hold="120s"

# Two levels of flat ground with the pole a few steps from the start, and a clock of 100: a short count-down.
world="$work/world"
mkdir -p "$world" "$data"
for name in first second; do
    {
        printf 'size 1650 768\nname %s\nclock 100\ngrid 0\n' "$name"
        printf '11|%s\n12|%s\n' "$(printf '#%.0s' {1..30})" "$(printf '#%.0s' {1..30})"
        printf 'end\npole 600 129\n'
    } >"$world/$name.level"
done
printf 'name = Kill\nlevel = first.level\nlevel = second.level\n' >"$world/world.pack"
printf 'pellimor-progress 1\nfinished = 0123456789abcdef\n' >"$data/progress"
cp "$data/progress" "$work/previous"
before=$(ls -A "$data")

libfaketime=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$' | head -1)
[ -n "$libfaketime" ] || fail "libfaketime is not installed"
strace -f --seccomp-bpf -qq -o "$work/strace.log" -e trace=fsync -e inject=fsync:delay_enter="$fsync_hold" \
    -E LD_PRELOAD="$libfaketime" -E FAKETIME="+0 $game_speed" "$game" --world "$world" >"$log" 2>&1 &
tracer=$!
game_pid=""
# However the check ends, the game goes with its tracer, and the check waits for both and the window to be gone
# (end_window_test).

wait_for_game_window 30 || fail "no window appeared"
game_pid=$(pgrep -P "$tracer" | head -1)
[ -n "$game_pid" ] || fail "no game under strace"
xdotool windowfocus --sync "$window" 2>/dev/null || true
title_shown() { shot title && brighter_than "$work/title.png" "$top" 0.3; }
wait_until 30 title_shown || fail "no title screen"

# Right is held from the title on, so the hero runs from the level's first step.
xdotool keydown Right
left_title() { shot lives && ! brighter_than "$work/lives.png" "$top" 0.1; }
hold_key_until Return 20 left_title || { xdotool keyup Right; fail "Enter on \"start game\" did not start the game"; }
temporary=""
saving() {
    temporary=$(find "$data" -maxdepth 1 -name ".progress.new-*" | head -1)
    [ -n "$temporary" ] || ! cmp -s "$work/previous" "$data/progress"
}
wait_until 90 saving || { xdotool keyup Right; fail "the game never began to save the progress"; }
xdotool keyup Right
[ -n "$temporary" ] || fail "the progress file was replaced before the new one was on the disk"
[ "${temporary##*.new-}" = "$game_pid" ] || fail "the temporary file $temporary is not the game's ($game_pid)"
kill_game_held_in_fsync

cmp -s "$work/previous" "$data/progress" || fail "the progress file changed: $(cat "$data/progress")"
for file in $before; do
    [ -e "$data/$file" ] || fail "$file is gone"
done
grep -q '^pellimor-progress 2$' "$temporary" || fail "the temporary file does not hold a progress"
[ "$(grep -c '^finished = ' "$temporary")" -eq 2 ] || fail "the killed save did not hold the new level"

# A fresh start reads the previous progress, with nothing said about it.
log="$work/fresh.log"
"$game" --world "$world" >"$log" 2>&1 &
pid=$!
wait_for_game_window 30 || fail "no window appeared on the fresh start"
close_game_window "$close_window" 30
if grep -q "Progress" "$log"; then
    fail "the fresh start did not take the progress: $(grep "Progress" "$log")"
fi
cmp -s "$work/previous" "$data/progress" || fail "the fresh start changed the progress file"
[ -z "$(find "$data" -name '*.damaged*')" ] || fail "the fresh start set the progress aside"
echo "killed in the save's fsync: the previous progress is whole and loads on the next start"

#!/usr/bin/env bash
# Kills the real game with SIGKILL in the middle of saving a new best time-attack run, and checks that the previous
# best is still there, whole and loadable. The game runs in a real window on a level made for it (flat, the pole a
# few steps from the start) with a slower best of that level already stored; the keyboard takes it to the title's
# time attack and holds Right: the hero runs to the pole, walks into the castle, the results screen opens and the
# run, the new best, is saved. strace holds the game at the first fsync of that save, when the new text is in the
# temporary file beside the best and not yet renamed over it; the game is then killed. Afterwards the best file
# holds exactly the previous text, no file has gone, and a fresh start of the game loads the best without a word.
#
# Its length: after the pole the hero walks to the castle door at his own pace, some 35 s of game time wherever the
# pole stands. The game's own clock runs five times faster here (libfaketime, for the game alone), so the run takes
# about 10 s; nothing in a save depends on the clock. Every wait polls what it waits for.
# Usage: best_save_killed.sh PELLIMOR_BINARY LEVEL_TOOL MAKE_BEST_TOOL CLOSE_WINDOW_TOOL
#        (from the repository root; with KEEP_SHOTS set, the scratch folder is kept)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
level_tool="$2"
make_best="$3"
close_window="$4"
if ! command -v strace >/dev/null || ! command -v faketime >/dev/null || ! command -v pgrep >/dev/null; then
    "$window_test_root/tools/install-deps.sh"
fi
start_window_test
log="$work/game.log"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
bests="$XDG_DATA_HOME/pellimor"
readonly game_speed="x5"
# The game's own first fsync is its save's; held far longer than the check needs.
readonly fsync_hold="120s"
# Five seconds of standing before running: the run in the window, which holds Right from its first step, is faster.
readonly previous_wait=1200

level="$work/pole-near-start.png"
"$level_tool" build "$window_test_root/tests/playthrough/levels/pole-near-start.level" "$level" >/dev/null ||
    fail "the level did not build"
read -r best previous_steps < <("$make_best" "$level" "$previous_wait" "$bests") || fail "no previous best was made"
cp "$best" "$work/previous.run"
before=$(ls -A "$bests")

libfaketime=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$' | head -1)
[ -n "$libfaketime" ] || fail "libfaketime is not installed"
strace -f --seccomp-bpf -qq -o "$work/strace.log" -e trace=fsync -e inject=fsync:delay_enter="$fsync_hold" \
    -E LD_PRELOAD="$libfaketime" -E FAKETIME="+0 $game_speed" "$game" --level "$level" >"$log" 2>&1 &
tracer=$!
game_pid=""
# However the check ends, the game goes with its tracer (a tracer that is stopped lets its game run on), and the
# check waits for both and the window to be gone (end_window_test).

wait_for_game_window 30 || fail "no window appeared"
game_pid=$(pgrep -P "$tracer" | head -1)
[ -n "$game_pid" ] || fail "no game under strace"
xdotool windowfocus --sync "$window" 2>/dev/null || true

# The gold focus frame's top line above each title button; the title's clouds drift, so only these are compared.
frames=("370x8+318+538" "270x8+318+588" "350x8+318+638")
shot title
last=title
for i in 0 1 2; do
    moved() { shot "focus$i" && [ "$(region_difference "$work/$last.png" "$work/focus$i.png" "${frames[$i]}")" -gt 100 ]; }
    hold_key_until Down 20 moved || fail "Down did not move the title's focus to button $((i + 2))"
    last="focus$i"
done

# Right is held from before the attempt starts, so the attempt's replay has it from its first step.
xdotool keydown Right
left_title() { shot attempt && [ "$(region_difference "$work/$last.png" "$work/attempt.png" "1024x200+0+0")" -gt 5000 ]; }
hold_key_until Return 20 left_title || fail "Return on \"time attack\" did not start an attempt"
temporary=""
# The save shows as its temporary file beside the best; a best replaced first would show as a changed best file.
saving() {
    temporary=$(find "$bests" -maxdepth 1 -name ".$(basename "$best").new-*" | head -1)
    [ -n "$temporary" ] || ! cmp -s "$work/previous.run" "$best"
}
wait_until 90 saving || { xdotool keyup Right; fail "the game never began to save the new best"; }
xdotool keyup Right
[ -n "$temporary" ] || fail "the best file was replaced before the new one was on the disk"
[ "${temporary##*.new-}" = "$game_pid" ] || fail "the temporary file $temporary is not the game's ($game_pid)"
# The file is created, written, then pushed to the disk: the game is caught once it waits in that fsync.
kill_game_held_in_fsync

cmp -s "$work/previous.run" "$best" || fail "the best file changed: $(diff "$work/previous.run" "$best" | head -5)"
for file in $before; do
    [ -e "$bests/$file" ] || fail "$file is gone"
done
# The killed save's own text was all written; only the rename was missing.
grep -q '^pellimor-best 1$' "$temporary" || fail "the temporary file does not hold a best run"

# A fresh start: the previous best is checked through the rules and loaded, with nothing said about it.
log="$work/fresh.log"
"$game" --level "$level" >"$log" 2>&1 &
pid=$!
wait_for_game_window 30 || fail "no window appeared on the fresh start"
close_game_window "$close_window" 30
if grep -q "best run" "$log"; then
    fail "the fresh start did not take the best: $(grep "best run" "$log")"
fi
cmp -s "$work/previous.run" "$best" || fail "the fresh start changed the best file"
[ -z "$(find "$bests" -name '*.rejected*')" ] || fail "the fresh start set the best aside"
echo "killed in the save's fsync: the previous best ($previous_steps steps) is whole and loads on the next start"

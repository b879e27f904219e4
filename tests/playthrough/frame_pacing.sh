#!/usr/bin/env bash
# The real game rests between frames: at the title, in the paused game and in the idle editor, each in a real
# window on the virtual display (which has no vertical sync and tells no refresh rate, so the frames are held to the
# net of 61 a second), it draws at most 61 frames a second, and at the title it takes at most two thirds of a core
# (a third of the two cores it took when it drew as fast as it could). The frames are counted from outside the game:
# a preloaded library appends a byte to a file at every buffer swap (swap_counter.cpp). Only upper bounds are
# checked, over a couple of seconds: a busy machine draws fewer frames, never more. Each count must see frames, so
# a counter that counts nothing fails.
# Usage: frame_pacing.sh PELLIMOR_BINARY SWAP_COUNTER   (with KEEP_SHOTS set, the screenshots are kept)
# For the benchmark (bench.sh): with FRAME_PACING set to a value of the settings' frame_pacing the game plays with
# it (off: as the game was before it rested, measured and not checked), and with PACING_REPORT set each figure is
# also added to that file as a line "where<TAB>frames a second<TAB>percent of a core".
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
counter="$2"
start_window_test
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
checked=yes
if [ -n "${FRAME_PACING:-}" ]; then
    mkdir -p "$XDG_CONFIG_HOME/pellimor"
    echo "frame_pacing = $FRAME_PACING" >"$XDG_CONFIG_HOME/pellimor/settings.ini"
    [ "$FRAME_PACING" != off ] || checked=""
fi

readonly measured_seconds=2
readonly most_frames_a_second=61
readonly most_cpu_percent=67

# Starts the game with the arguments given, counting its frames into $work/$name.frames.
start_counted() {
    name="$1"
    shift
    frames="$work/$name.frames"
    log="$work/$name.log"
    : >"$frames"
    env "LD_PRELOAD=${PELLIMOR_GAME_PRELOAD:+$PELLIMOR_GAME_PRELOAD }$counter" PELLIMOR_SWAP_COUNT="$frames" \
        "$game" "$@" >"$log" 2>&1 &
    pid=$!
}

frames_shown() { stat -c %s "$frames"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

# Counts the frames and the CPU time over a couple of seconds; fails past the bounds ($1: also bound the CPU).
measure() {
    local ticks_per_second n0 n1 c0 c1 t0 t1
    ticks_per_second=$(getconf CLK_TCK)
    # The time is read before the first count and after the last: the frames counted lie within it.
    t0=$(date +%s.%N)
    n0=$(frames_shown)
    c0=$(cpu_ticks)
    sleep "$measured_seconds"
    c1=$(cpu_ticks)
    n1=$(frames_shown)
    t1=$(date +%s.%N)
    awk -v what="$name" -v n=$((n1 - n0)) -v c=$((c1 - c0)) -v t0="$t0" -v t1="$t1" -v hz="$ticks_per_second" \
        -v most="$most_frames_a_second" -v most_cpu="$most_cpu_percent" -v bound_cpu="${1:-}" \
        -v checked="$checked" -v report="${PACING_REPORT:-}" 'BEGIN {
        seconds = t1 - t0
        printf "%s: %d frames in %.2f s, %.1f a second; CPU %.0f %% of a core\n", what, n, seconds, n / seconds,
            100 * c / hz / seconds
        if (report != "") { printf "%s\t%.1f\t%.0f\n", what, n / seconds, 100 * c / hz / seconds >> report }
        if (n < 1) { print "FAIL: " what ": no frame was counted" > "/dev/stderr"; exit 1 }
        if (checked == "") { exit 0 }
        # One frame more than the rate allows: the interval may start just before one and end just after another.
        if (n > most * seconds + 1) { print "FAIL: " what ": more than " most " frames a second" > "/dev/stderr"; exit 1 }
        if (bound_cpu != "" && 100 * c / hz / seconds > most_cpu) {
            print "FAIL: " what ": more than " most_cpu " % of a core" > "/dev/stderr"; exit 1
        }
    }' || fail "$name drew too fast"
}

end_counted() {
    kill -TERM "$pid" 2>/dev/null || true
    gone() { ! kill -0 "$pid" 2>/dev/null; }
    wait_until 10 gone || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
}

# ---- the title ----
start_counted title
wait_for_game_window 20 || fail "no window appeared"
title_shown() { shot title && brighter_than "$work/title.png" "$top" 0.3; }
wait_until 20 title_shown || fail "no title screen"
steady_shot title 20 || fail "the title did not hold still"
# Under the sanitizers (which preload their runtime) the game's own code runs several times slower: its CPU is
# not judged there.
measure "$([ -z "${PELLIMOR_GAME_PRELOAD:-}" ] && echo cpu)"

# ---- the paused game: Enter on "start game", the lives screen, the level, Escape ----
lives_shown() { shot lives && ! brighter_than "$work/lives.png" "$top" 0.1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
hold_key_until Return 20 lives_shown || fail "Enter on \"start game\" did not lead to the lives screen"
in_game() { shot game && brighter_than "$work/game.png" "$top" 0.3; }
wait_until 20 in_game || fail "the level did not start"
paused() { shot paused && [ "$(region_difference "$work/game.png" "$work/paused.png" "$banner")" -gt 200 ]; }
hold_key_until Escape 10 paused || fail "Escape did not pause the game"
name=paused
measure
end_counted

# ---- the idle editor, on a new level ----
start_counted editor --edit "$work/new.level"
drawing() { [ "$(frames_shown)" -gt 10 ]; }
wait_until 20 drawing || fail "the editor drew no frames"
measure
end_counted
if [ -n "$checked" ]; then
    echo "frame pacing: the title, the paused game and the editor each drew at most $most_frames_a_second frames a second"
else
    echo "frame pacing $FRAME_PACING: measured, not checked"
fi

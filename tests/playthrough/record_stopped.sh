#!/usr/bin/env bash
# Stops a recording game with SIGTERM and with SIGINT (Ctrl+C in its terminal), as a player or a session manager
# does: the game must end as if its window had been closed, with status 0, and leave a recording that plays back to
# the moment of the signal. The SIGTERM game is stopped in the level, after the menu; the SIGINT one on the menu.
# Usage: record_stopped.sh PELLIMOR_BINARY   (from the repository root or the build tree: the game finds Assets/)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
start_window_test
# Job control: the game runs in its own process group, so SIGINT reaches it. A script's background job without it
# starts with SIGINT ignored, and the game keeps a signal its caller ignored ignored.
set -m

# Records a game, stops it with the signal $1 once the step $2 (a command) has succeeded, and checks the recording.
record_and_stop() {
    local signal="$1" until="$2"
    local recording="$work/stopped-by-$signal.replay"
    log="$work/$signal.log"
    "$game" --record "$recording" >"$log" 2>&1 &
    pid=$!
    wait_for_game_window 20 || fail "no window appeared"
    "$until"
    kill -s "$signal" "$pid"
    gone() { ! kill -0 "$pid" 2>/dev/null; }
    wait_until 20 gone || fail "the game did not end after SIG$signal"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "SIG$signal ended the recording game with status $status"
    [ -f "$recording" ] || fail "SIG$signal left no recording"
    # Nothing but the recordings and the logs and pictures of the check: no temporary file of the write is left.
    local leftover
    leftover=$(find "$work" -name '.*.new-*' | head -1)
    [ -z "$leftover" ] || fail "the write left $leftover"

    local end steps played
    end=$(tail -n 1 "$recording")
    steps=$(echo "$end" | awk '$1 == "end" { print $2 }')
    [ -n "$steps" ] && [ "$steps" -gt 0 ] || fail "the recording ends with '$end'"
    log="$work/$signal-replay.log"
    within 60 "$game" --replay "$recording" --fast >"$log" 2>&1 ||
        fail "the recording stopped by SIG$signal did not play back within a minute"
    played=$(grep '^replay ended after ' "$log") || fail "the playback did not reach the recording's end"
    [ "$played" = "replay ended after $steps steps: ${end#end "$steps" }" ] ||
        fail "the playback ended with '$played', the recording with '$end'"
    echo "SIG$signal: status 0, $steps steps recorded, played back to '${end#end "$steps" }'"
}

in_the_level() {
    enter_the_game 20
}
on_the_menu() {
    menu_drawn() { shot menu && brighter_than "$work/menu.png" "$top" 0.3; }
    wait_until 20 menu_drawn || fail "the menu did not show"
}

record_and_stop TERM in_the_level
grep -q ' screen=main-game ' "$work/stopped-by-TERM.replay" || fail "the SIGTERM game did not end in the level"
record_and_stop INT on_the_menu
grep -q ' screen=main-menu ' "$work/stopped-by-INT.replay" || fail "the SIGINT game did not end on the menu"

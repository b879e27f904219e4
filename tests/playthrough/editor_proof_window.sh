#!/usr/bin/env bash
# The editor's proof in the real game's window, ended from outside while its search runs: the window's close button
# (no unsaved change, so the editor leaves at once) and the window destroyed under the editor (its connection to the
# display killed, which ends the game through the window library's exit). Either way the editor ends within a few
# seconds, and so does every process of its search's group: the `--solve` child and anything it started.
# Usage: editor_proof_window.sh PELLIMOR_BINARY CLOSE_WINDOW_TOOL LONG_LEVEL
#        (LONG_LEVEL: a level whose search runs for minutes)
set -euo pipefail
source "$(dirname "$0")/../support/window_test.sh"
on_a_display "$@"

game="$1"
close_window="$2"
long_level="$3"
start_window_test
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
log="$work/editor.log"

editor_window() {
    window=$(xdotool search --onlyvisible --name '^Pellimor SFML - level editor' 2>/dev/null | head -1 || true)
    [ -n "$window" ]
}

# The processes of group $1 still running (a zombie has ended already).
running_in() {
    ps -e -o pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/' | wc -l
}

# The proof's child of the editor, running in a group of its own: sets `group`.
searching() {
    group=$(pgrep -P "$pid" -f -- '--solve' | head -1 || true)
    [ -n "$group" ] && [ "$(running_in "$group")" -ge 1 ]
}

group_gone() { [ "$(running_in "$group")" -eq 0 ]; }
editor_gone() { ! kill -0 "$pid" 2>/dev/null; }

for way in close destroy; do
    level="$work/$way.level"
    cp "$long_level" "$level"
    "${game_launcher[@]}" "$game" --edit "$level" >"$log" 2>&1 &
    pid=$!
    wait_until 30 editor_window || fail "$way: no editor window appeared"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    hold_key_until F5 20 searching || fail "$way: F5 started no search"
    processes=$(running_in "$group")
    case "$way" in
    close) "$close_window" "$window" || fail "could not ask the window to close" ;;
    destroy) xdotool windowkill "$window" || fail "could not destroy the window" ;;
    esac
    wait_until 10 editor_gone || fail "$way: the editor outlived its window"
    wait "$pid" 2>/dev/null || true
    pid=""
    if ! wait_until 5 group_gone; then
        left=$(running_in "$group")
        kill -KILL -- "-$group" 2>/dev/null || true
        fail "$way: $left of the search's $processes processes outlived the editor"
    fi
    echo "$way: the editor and its search's $processes processes ended"
done

# Helpers for the checks that drive the real game in a real window from outside, with real X input events (sourced
# by them, not run). A check runs on the display it is given, the suite's; started alone, it starts one of its own,
# never a second display inside a first. It waits for what the window shows, polling screenshots against a
# deadline, and holds a key or button down until the game shows it has seen it: a tap can fall between two frames.
#
# A check sets `pid` to the game's process once started, and may set `log` to a file whose end is shown on failure.

window_test_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# What a check puts before the game's command: under the sanitizers, the libraries the test programs are started
# with (the GL driver, kept loaded so that its leaks at exit still carry its name); nothing otherwise.
game_launcher=()
if [ -n "${PELLIMOR_GAME_PRELOAD:-}" ]; then
    game_launcher=(env "LD_PRELOAD=$PELLIMOR_GAME_PRELOAD")
fi

# Call first, with the script's arguments: without a display, runs the script again on one of its own.
on_a_display() {
    if [ -z "${DISPLAY:-}" ]; then
        exec "$window_test_root/tools/on-virtual-display.sh" "$0" "$@"
    fi
}

fail() {
    echo "FAIL: $*" >&2
    [ -n "${log:-}" ] && tail -n 20 "$log" >&2 || true
    exit 1
}

# Makes the scratch folder `work` (kept with KEEP_SHOTS set), gives the game its XDG configuration, data and state
# folders in it (never the player's own), turns the display's key repeat off for the check and makes sure the game,
# the folder and the key repeat are dealt with however the check ends. With key repeat on, a key held until the game
# has seen it would be pressed again and again: Escape would pause and unpause.
start_window_test() {
    work=$(mktemp -d)
    [ -n "${KEEP_SHOTS:-}" ] && echo "screenshots in $work"
    display_taken=""
    export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
    trap end_window_test EXIT
    if ! command -v xset >/dev/null || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
        "$window_test_root/tools/install-deps.sh"
    fi
    if [ -n "$(game_window)" ]; then
        echo "FAIL: a game window is already open on $DISPLAY" >&2
        exit 1
    fi
    display_taken=1
    xset r off
}

# However the check ends: its games end and are waited for, with their windows, then the folder goes. A check that
# passed but left a game or its window behind fails, since the next check would find them.
end_window_test() {
    local status=$?
    xset r on || true
    end_games || status=1
    [ -n "${KEEP_SHOTS:-}" ] || rm -rf "$work"
    exit "$status"
}

# Ends the games the check started and did not see end: `pid`, asked as a window manager's close would be (SIGTERM),
# and `game_pid` under its tracer `tracer` (strace), killed with the tracer, as kill_game_held_in_fsync does, found
# under the tracer if the check failed before it knew it. Then waits until every one of them and the game's window
# are gone, 10 s for each at most (a game that ignores SIGTERM is killed); false, with a line, for what outlived it.
end_games() {
    local each left=0
    local killed=() asked=()
    if [ -n "${tracer:-}" ]; then
        mapfile -t killed < <(pgrep -P "$tracer" 2>/dev/null || true)
    fi
    [ -n "${game_pid:-}" ] && killed+=("$game_pid")
    for each in "${killed[@]}"; do
        kill -KILL "$each" 2>/dev/null || true
    done
    if [ -n "${tracer:-}" ]; then
        kill -KILL "$tracer" 2>/dev/null || true
        wait "$tracer" 2>/dev/null || true
    fi
    if [ -n "${pid:-}" ]; then
        kill "$pid" 2>/dev/null && asked+=("$pid")
    fi
    ended() {
        for each in "$@"; do
            [ ! -e "/proc/$each" ] || [ "$(awk '{ print $3 }' "/proc/$each/stat" 2>/dev/null)" = Z ] || return 1
        done
    }
    if [ "${#asked[@]}" -gt 0 ] && ! wait_until 10 ended "${asked[@]}"; then
        echo "FAIL: the game did not end on SIGTERM; killed" >&2
        left=1
        kill -KILL "${asked[@]}" 2>/dev/null || true
    fi
    if ! wait_until 10 ended "${killed[@]}" "${asked[@]}"; then
        echo "FAIL: a game outlived SIGKILL" >&2
        left=1
    fi
    [ -n "${pid:-}" ] && { wait "$pid" 2>/dev/null || true; }
    pid="" game_pid="" tracer=""
    # The window goes with the game's display connection, when its last thread has ended.
    no_game_window() { [ -z "$(game_window)" ]; }
    if [ -n "${display_taken:-}" ] && ! wait_until 10 no_game_window; then
        echo "FAIL: a game window stayed open on $DISPLAY after the check" >&2
        left=1
    fi
    return "$left"
}

# Runs the command in "$@" to its end, for at most $1 seconds: a game that is stopped or stuck is ended then, and
# the run fails.
within() {
    local seconds="$1"
    shift
    timeout --kill-after=5 "$seconds" "$@"
}

# Runs the command in "$@" every tenth of a second until it succeeds; fails after $1 seconds.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# The game's window, the only one with its title: nothing else on the display plays the game while a check runs.
game_window() {
    xdotool search --onlyvisible --name '^Pellimor SFML$' 2>/dev/null | head -1 || true
}

found_game_window() {
    window=$(game_window)
    [ -n "$window" ]
}

# Waits up to $1 seconds for the game's window and sets `window`.
wait_for_game_window() {
    wait_until "$1" found_game_window
}

# Takes a screenshot of the game's window into $work/$1.png.
shot() {
    import -window "$window" "$work/$1.png"
}

# Number of pixels that differ between the same region $3 of two screenshots $1 and $2.
region_difference() {
    compare -metric AE -crop "$3" "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true
}

# Mean brightness (0 to 1) of the region $2 of the screenshot $1.
brightness() {
    convert "$1" -crop "$2" +repage -colorspace Gray -format "%[fx:mean]" info:
}

# True when the region $2 of the screenshot $1 is brighter than $3.
brighter_than() {
    awk -v b="$(brightness "$1" "$2")" -v limit="$3" 'BEGIN { exit !(b > limit) }'
}

# Takes screenshot $1 until the window shows the same picture twice in a row (a screenshot can catch a frame while
# it is being drawn); fails after $2 seconds. The picture is then in $work/$1.png.
steady_shot() {
    local name="$1"
    shot "$name" || return 1
    steady() {
        shot "$name.next" || return 1
        local changed
        changed=$(region_difference "$work/$name.png" "$work/$name.next.png" "1024x768+0+0")
        mv "$work/$name.next.png" "$work/$name.png"
        [ "${changed:-1}" -eq 0 ]
    }
    wait_until "$2" steady
}

# Holds the key $1 down until the command in "$3"... succeeds, for at most $2 seconds, then lets it go.
hold_key_until() {
    local key="$1" seconds="$2" status=0
    shift 2
    xdotool keydown "$key"
    wait_until "$seconds" "$@" || status=$?
    xdotool keyup "$key"
    return "$status"
}

# Holds the left mouse button down at ($1, $2) in the game's window until the command in "$4"... succeeds, for at
# most $3 seconds, then lets it go.
hold_button_until() {
    local x="$1" y="$2" seconds="$3" status=0
    shift 3
    xdotool mousemove --window "$window" "$x" "$y"
    xdotool mousedown 1
    wait_until "$seconds" "$@" || status=$?
    xdotool mouseup 1
    return "$status"
}

# The top of the window shows the title picture on the menu, black on the lives screen (3 seconds), and the HUD
# over the sky in the game; "GAME PAUSED" is drawn from the middle of the screen.
readonly top="1024x200+0+0"
readonly banner="300x40+512+384"

# From the menu into the level: waits up to $1 seconds for each of the menu and the level, and holds the left button
# on "start game" (menu buttons are chosen by holding it on them) until the menu gives way. The menu's picture is
# then in $work/menu.png, the level's in $work/game.png.
enter_the_game() {
    menu_drawn() { shot menu && brighter_than "$work/menu.png" "$top" 0.3; }
    wait_until "$1" menu_drawn || fail "the menu did not show"
    steady_shot menu "$1" || fail "the menu did not hold still"
    away_from_menu() {
        shot game || return 1
        local changed
        changed=$(region_difference "$work/menu.png" "$work/game.png" "$top")
        [ "${changed:-0}" -gt 5000 ]
    }
    hold_button_until 400 510 "$1" away_from_menu || fail "holding the button on \"start game\" did not leave the menu"
    in_game() { away_from_menu && brighter_than "$work/game.png" "$top" 0.3; }
    wait_until "$1" in_game || fail "the picture did not change from the menu to the game"
}

# True when the screenshots $1 and $2 differ by the pause banner: one shows it, the other does not.
banner_between() {
    local appeared
    appeared=$(region_difference "$1" "$2" "$banner")
    [ "${appeared:-0}" -gt 200 ]
}

# Asks the game's window to close as a window manager's close button does (with the tool $1), waits up to $2
# seconds for the process `pid` to end, and fails unless it ends with status 0.
close_game_window() {
    # Asked with a third argument, `held`, the game is held still (SIGSTOP) until the close waits in its queue, so
    # that a screen shown for a few seconds of the game's time is still there when the close arrives on a busy
    # machine; woken, the game counts the time it was held as one frame of at most a quarter of a second.
    if [ "${3:-}" = held ]; then
        kill -STOP "$pid"
    fi
    "$1" "$window" || { kill -CONT "$pid"; fail "could not ask the window to close"; }
    if [ "${3:-}" = held ]; then
        kill -CONT "$pid"
    fi
    gone() { ! kill -0 "$pid" 2>/dev/null; }
    wait_until "$2" gone || fail "the game did not end after its window was closed"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "the game ended with exit code $status"
}

# Kills the game held by strace in its save's fsync (game_pid, under the tracer `tracer`, tracing to
# $work/strace.log), then waits until it and its window are gone; game_pid is cleared.
kill_game_held_in_fsync() {
    held() { grep -q "^$game_pid  *fsync(" "$work/strace.log"; }
    wait_until 10 held || fail "the game is not held in its save's fsync"
    kill -KILL "$game_pid"
    # A killed tracee stays in its trace stop until the tracer lets it go, and the tracer sits out its fsync hold
    # first: the tracer goes too, and the game's death, already decided, completes.
    kill -KILL "$tracer"
    wait "$tracer" 2>/dev/null || true
    dead() { [ ! -e "/proc/$game_pid" ] || [ "$(awk '{ print $3 }' "/proc/$game_pid/stat" 2>/dev/null)" = Z ]; }
    wait_until 10 dead || fail "the game outlived SIGKILL: $(grep State "/proc/$game_pid/status")"
    game_pid=""
    # The main thread shows as a zombie while the game's other threads, held by the tracer too, are still ending,
    # and the display connection closes only with the last of them: a fresh start must not find the killed game's
    # window instead of its own.
    no_game_window() { [ -z "$(game_window)" ]; }
    wait_until 10 no_game_window || fail "the killed game's window stayed on the display"
}

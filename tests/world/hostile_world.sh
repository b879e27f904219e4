#!/usr/bin/env bash
# The real game binary against packs and player files that a stranger or an accident could leave: a world.pack or a
# level that is a link to a secret file, a named pipe, a folder, a link to /dev/zero, a name with an escape
# sequence; a named pipe as the settings, the progress or a replay. Each run must end by itself with a status below
# 128 (a refusal in one line, or the game going on), never show the secret, and never write a byte a terminal acts
# on. The refusals of a world come before any window and must come within 2 s; the files read once the game runs
# are tried on the display, playing the committed replay fast (4,199 steps), within 20 s (a named pipe that is
# waited on never ends at all).
# Usage: hostile_world.sh PELLIMOR_BINARY REPLAY   (from the repository root)
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    exec "$(dirname "$0")/../../tools/on-virtual-display.sh" "$0" "$@"
fi

# Under the sanitizers the game starts with the GL driver preloaded, as the window checks do (window_test.sh).
launcher=()
if [ -n "${PELLIMOR_GAME_PRELOAD:-}" ]; then
    launcher=(env "LD_PRELOAD=$PELLIMOR_GAME_PRELOAD")
fi
game="$1"
replay="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/pellimor-hostile-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" ALSOFT_DRIVERS=null
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
secret="$work/secret"
printf 'password S3CRET-TOKEN\nROOT: :20228:0:99999:7:::\n' >"$secret"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run SECONDS NAME EXPECTED_STATUS ERR_PATTERN COMMAND...: the command, killed if it lasts past SECONDS.
run() {
    local bound="$1" name="$2" expected="$3" pattern="$4"
    shift 4
    local started ended status=0
    started=$(date +%s%N)
    timeout -s KILL "$bound" "${launcher[@]}" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
    ended=$(date +%s%N)
    local said
    said="$(cat "$work/out" "$work/err")"
    if [ "$status" -ge 128 ]; then
        fail "$name: status $status (killed after $(((ended - started) / 1000000)) ms: it hung)"
    elif [ "$status" -ne "$expected" ]; then
        fail "$name: status $status, expected $expected; it said: $said"
    fi
    if ! grep -Eq -- "$pattern" "$work/err"; then
        fail "$name: standard error does not match '$pattern': $said"
    fi
    if grep -q 'S3CRET\|ROOT: :' "$work/out" "$work/err"; then
        fail "$name: the secret file's text was shown: $said"
    fi
    if LC_ALL=C grep -q $'\x1b' "$work/out" "$work/err"; then
        fail "$name: an escape byte reached the terminal"
    fi
    echo "ok: $name ($(((ended - started) / 1000000)) ms, status $status)"
}

# A new, empty pack folder named NAME, whose path is printed.
pack() {
    local folder="$work/packs/$1"
    mkdir -p "$folder"
    echo "$folder"
}

# world.pack itself: refused before any window, in one line that names why.
p=$(pack pack-link) && ln -s "$secret" "$p/world.pack"
run 2 "world.pack a link to a secret" 2 '^pellimor: cannot play the world "[^"]*": world.pack: a symbolic link, not a plain file$' \
    env -u DISPLAY "$game" --world "$p"
p=$(pack pack-fifo) && mkfifo "$p/world.pack"
run 2 "world.pack a named pipe" 2 'world.pack: a named pipe, not a plain file$' env -u DISPLAY "$game" --world "$p"
p=$(pack pack-folder) && mkdir "$p/world.pack"
run 2 "world.pack a folder" 2 'world.pack: a folder, not a plain file$' env -u DISPLAY "$game" --world "$p"
p=$(pack pack-zero) && ln -s /dev/zero "$p/world.pack"
run 2 "world.pack a link to /dev/zero" 2 'world.pack: a symbolic link' env -u DISPLAY "$game" --world "$p"

# Levels that cannot be played: a world of nothing else is refused, naming the first and its reason.
level_cases=(
    "link-secret.level|ln -s $secret|a symbolic link, not a plain file"
    "link-zero.png|ln -s /dev/zero|a symbolic link, not a plain file"
    "pipe.level|mkfifo|a named pipe, not a plain file"
    "sub.png|mkdir|a folder, not a plain file"
)
for entry in "${level_cases[@]}"; do
    IFS='|' read -r file make reason <<<"$entry"
    p=$(pack "level-$file")
    $make "$p/$file"
    printf 'level = %s\n' "$file" >"$p/world.pack"
    run 2 "a level that is $reason" 2 "no level of it can be played \\([^)]*: $reason: \"$file\"\\)$" \
        env -u DISPLAY "$game" --world "$p"
done
p=$(pack escape)
printf 'level = a\x1b[31m.level\n' >"$p/world.pack"
run 2 "a level named with an escape sequence" 2 'no such file: "a\\x1b\[31m\.level"' env -u DISPLAY "$game" --world "$p"

# A world that mixes them with a playable level plays it: the replay of the shipped first level, played fast.
p=$(pack mixed)
cp "Assets/Sprites/Tile Maps/1-1.png" "$p/1-1.png"
ln -s "$secret" "$p/link-secret.level"
mkfifo "$p/pipe.level"
printf 'level = 1-1.png\nlevel = link-secret.level\nlevel = pipe.level\n' >"$p/world.pack"
run 20 "a world mixing hostile levels with a good one" 0 '' \
    "$game" --world "$p" --replay "$replay" --fast

# The player's own files: a named pipe there is one line and the defaults, never a wait.
mkdir -p "$XDG_CONFIG_HOME/pellimor" "$XDG_DATA_HOME/pellimor"
mkfifo "$XDG_CONFIG_HOME/pellimor/settings.ini" "$XDG_DATA_HOME/pellimor/progress"
run 20 "settings.ini and progress named pipes" 0 'settings\.ini: a named pipe, not a plain file; playing with the defaults' \
    "$game" --replay "$replay" --fast
# A game played back only reads the player's progress and leaves what it finds there to the player's own game to
# report: the pipe is read at once, without a word, and stays as it was.
[ -p "$XDG_CONFIG_HOME/pellimor/settings.ini" ] && [ -p "$XDG_DATA_HOME/pellimor/progress" ] ||
    fail "a named pipe was moved or replaced"
rm -f "$XDG_CONFIG_HOME/pellimor/settings.ini" "$XDG_DATA_HOME/pellimor/progress"
# The game saves its settings at the end: as root, a faulty save through the link could replace the device it leads
# to, so root's link leads to a node of the zero device of the check's own.
zero=/dev/zero
[ "$(id -u)" -eq 0 ] && mknod "$work/zero-device" c 1 5 && zero="$work/zero-device"
ln -s "$zero" "$XDG_CONFIG_HOME/pellimor/settings.ini"
run 20 "settings.ini a link to /dev/zero" 0 'settings\.ini: a device, not a plain file' \
    "$game" --replay "$replay" --fast
[ -c "$zero" ] || fail "the device the settings led to was moved or replaced"
rm -f "$XDG_CONFIG_HOME/pellimor/settings.ini"
mkfifo "$work/pipe.replay"
run 20 "a replay that is a named pipe" 2 'cannot open the replay "[^"]*pipe\.replay": a named pipe, not a plain file$' \
    "$game" --replay "$work/pipe.replay" --fast
run 20 "a replay that is /dev/zero" 2 'cannot open the replay "/dev/zero": a device, not a plain file$' \
    "$game" --replay /dev/zero --fast

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "every hostile file refused in time"

#!/usr/bin/env bash
# Checks `pellimor-level play` with a stand-in for the game that records how it was started: a level with errors
# or mistakes never starts the game; a clean one starts it with --level and the built image, passes its exit status
# on, builds the image again when the source is saved (keeping the last good one on a mistake) and leaves no
# temporary file behind. Run by CTest under a display (the level check loads the game's textures).
# Usage: PlayTest.sh TOOL LEVEL_FOLDER WORK_DIR
set -euo pipefail

tool="$1"
levels="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done
    exit 1
}

# The stand-in game: records its arguments and working folder, keeps a copy of the level image it was given, and
# with WAIT_FOR_CHANGE set waits (up to two minutes: a build and check can be slow on a busy machine) for that image
# to be replaced and keeps the new one too.
cat >"$work/game.sh" <<'GAME'
#!/usr/bin/env bash
out="$(dirname "$0")"
printf '%s\n' "$@" >"$out/arguments"
pwd >"$out/folder"
cp "$2" "$out/first.png"
touch "$out/started"
if [ -n "${WAIT_FOR_CHANGE:-}" ]; then
    for _ in $(seq 1 1200); do
        if ! cmp -s "$2" "$out/first.png"; then
            cp "$2" "$out/second.png"
            exit 0
        fi
        sleep 0.1
    done
    exit 9
fi
exit "${GAME_STATUS:-0}"
GAME
chmod +x "$work/game.sh"
export PELLIMOR_GAME="$work/game.sh"

# Runs the tool; $status, $work/play.log hold what it did.
play() {
    rm -f "$work/started" "$work/arguments" "$work/first.png" "$work/second.png"
    status=0
    "$tool" play "$@" >"$work/play.log" 2>&1 || status=$?
}

no_temporary_files() {
    [ -z "$(ls -A "$work/tmp")" ] || fail "temporary files left: $(ls "$work/tmp")"
}

# A level with errors: exit 1, the error with its pixel, as check prints it, and no game.
play "$levels/testdata/tiny.level"
[ "$status" -eq 1 ] || fail "a level without a pole exited $status"
grep -q "tiny.level: error at (0, 0): no flag pole" "$work/play.log" || fail "no error with its coordinates"
[ ! -e "$work/started" ] || fail "the game was started on a level with errors"
no_temporary_files

# A mistake in the source: exit 1 with the line, and no game.
play "$levels/testdata/unknown-character.level"
[ "$status" -eq 1 ] || fail "a source mistake exited $status"
grep -q "unknown-character.level:4: unknown grid character" "$work/play.log" || fail "no line for the mistake"
[ ! -e "$work/started" ] || fail "the game was started on a source with a mistake"

play "$work/no-such.level"
[ "$status" -eq 2 ] || fail "a missing source exited $status"

# A clean level: the game gets --level and the image the source builds; its exit status is passed on.
cp "$levels/1-1.level" "$work/my level.level"
"$tool" build "$work/my level.level" "$work/expected.png"
GAME_STATUS=3 play "$work/my level.level"
[ "$status" -eq 3 ] || fail "the game's exit status 3 came back as $status"
[ "$(sed -n 1p "$work/arguments")" = "--level" ] || fail "the game was started with: $(cat "$work/arguments")"
[ "$(wc -l <"$work/arguments")" -eq 2 ] || fail "the game was started with: $(cat "$work/arguments")"
case "$(sed -n 2p "$work/arguments")" in
"$work"/tmp/pellimor-level-*.png) ;;
*) fail "the level image is $(sed -n 2p "$work/arguments")" ;;
esac
"$tool" compare "$work/expected.png" "$work/first.png" || fail "the game got another level than the source's"
no_temporary_files

# Saving the source while the game runs: a mistake keeps the last good image, a good edit replaces it.
rm -f "$work/started" "$work/first.png" "$work/second.png"
WAIT_FOR_CHANGE=1 "$tool" play "$work/my level.level" >"$work/watch.log" 2>&1 &
player=$!
for _ in $(seq 1 1200); do [ -e "$work/started" ] && break; sleep 0.1; done
[ -e "$work/started" ] || fail "the game did not start"
cp "$work/my level.level" "$work/good.level"
echo "nonsense 1 2" >>"$work/my level.level"
for _ in $(seq 1 1200); do grep -q "not built again" "$work/watch.log" && break; sleep 0.1; done
grep -q "not built again" "$work/watch.log" || fail "a source with a mistake was not reported"
cp "$work/good.level" "$work/my level.level"
echo "cloud big 100 300" >>"$work/my level.level"
status=0
wait "$player" || status=$?
[ "$status" -eq 0 ] || fail "watching run exited $status"
grep -q "my level.level: built again; press F5" "$work/watch.log" || fail "the new build was not announced"
"$tool" build "$work/my level.level" "$work/edited.png"
"$tool" compare "$work/edited.png" "$work/second.png" || fail "the game's image is not the edited source's"
no_temporary_files

# A game that cannot be started.
PELLIMOR_GAME="$work/no-such-game" play "$levels/1-1.level"
[ "$status" -eq 2 ] || fail "a missing game exited $status"
grep -q "cannot start the game" "$work/play.log" || fail "no reason for the missing game"
no_temporary_files

echo "pellimor-level play: errors stop it, the game gets the level, saved edits are built again"

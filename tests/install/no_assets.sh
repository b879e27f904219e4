#!/usr/bin/env bash
# Starts a copy of the game where no Assets/ can be found (its own folder, the parent, the data folder beside it,
# and the configured data folder all lack one) and expects one line on the error stream that names the places it
# looked in, status 1, and no window.
# Usage: no_assets.sh PELLIMOR_BINARY CONFIGURED_DATA_FOLDER DATA_FOLDER_BESIDE_PROGRAM (relative to its folder)
set -euo pipefail

game="$1"
configured="$2"
beside="$3"
if [ -d "$configured/Assets" ]; then
    echo "the game is installed in $configured on this machine, so it would find its assets there; skipped"
    exit 77
fi

work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir -p "$work/nowhere/bin" "$work/elsewhere"
cp "$game" "$work/nowhere/bin/pellimor"
cd "$work/elsewhere"
status=0
# A display is named so that only the missing assets can stop the game; none is needed, as it stops before opening one.
DISPLAY="${DISPLAY:-:0}" timeout 20 "$work/nowhere/bin/pellimor" >"$work/out" 2>"$work/err" || status=$?

[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ ! -s "$work/out" ] || fail "it wrote to standard output: $(cat "$work/out")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one line on the error stream, got: $(cat "$work/err")"
line=$(cat "$work/err")
expected="Pellimor cannot find its Assets folder; it looked in: $work/elsewhere, $work/nowhere/bin, $work/nowhere,"
expected+=" $(realpath -m -s "$work/nowhere/bin/$beside"), $configured"
[ "$line" = "$expected" ] || fail "the line reads: $line
expected:       $expected"
echo "no Assets/: one line naming the five places, status 1"

#!/usr/bin/env bash
# The pictures in docs/screenshots/ are what the game draws now: tools/screenshots.sh makes them again into a
# temporary folder with the game binary under test, and every picture must equal the committed one pixel for pixel.
# Measured: the software renderer under the virtual display draws the same pixels on every run, so no tolerance is
# allowed. A failure names the picture, counts the pixels that differ and keeps both pictures and their difference.
# Usage: screenshots_match.sh SOURCE_DIR GAME_BINARY
set -euo pipefail

source_dir="$1"
game="$2"
committed="$source_dir/docs/screenshots"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source_dir/tools/screenshots.sh" "$game" "$work/now" >"$work/log" 2>&1 || {
    cat "$work/log" >&2
    echo "FAIL: tools/screenshots.sh failed" >&2
    exit 1
}

failed=0
count=0
for picture in "$committed"/*.png; do
    name=$(basename "$picture")
    count=$((count + 1))
    if [ ! -f "$work/now/$name" ]; then
        echo "FAIL: the script no longer makes $name" >&2
        failed=1
        continue
    fi
    # compare prints the number of differing pixels on standard error; it exits 1 when they differ.
    differing=$(compare -metric AE "$picture" "$work/now/$name" "$work/diff-$name" 2>&1 >/dev/null || true)
    if [ "$differing" != "0" ]; then
        kept=$(mktemp -d /tmp/pellimor-screenshots-XXXXXX)
        cp "$picture" "$kept/committed-$name"
        cp "$work/now/$name" "$kept/now-$name"
        cp "$work/diff-$name" "$kept/" 2>/dev/null || true
        echo "FAIL: $name differs in $differing pixels from what the game draws now (kept in $kept);" \
            "run tools/screenshots.sh and look at the pictures before committing them" >&2
        failed=1
    fi
done
made=$(find "$work/now" -name "*.png" | wc -l)
[ "$made" -eq "$count" ] || {
    echo "FAIL: the script makes $made pictures, $count are committed" >&2
    failed=1
}
[ "$count" -gt 0 ] || {
    echo "FAIL: no pictures in $committed" >&2
    failed=1
}
[ "$failed" -eq 0 ] && echo "$count pictures equal what the game draws now"
exit "$failed"

#!/usr/bin/env bash
# Runs `pellimor-level check` and `build` on sources a stranger may hand it: sizes whose byte count wraps, a line of a
# vertical tab or a form feed, numbers past any level, a line of 12 MB, files past the byte bound (one small, one a
# sparse 200 MB), an image header claiming 3.6 GB, and a level at the bounds. Each must end within 2 s, under
# 300 MB, with a status below 128: a refusal in one line naming the fault, or the findings of a level that reads.
# Run by CTest under a display (check loads the game's textures).
# Usage: HostileCheckTest.sh TOOL SHIPPED_SOURCE WORK_DIR
set -euo pipefail

tool="$1"
shipped="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"

readonly MAX_SECONDS=2
readonly MAX_KILOBYTES=$((300 * 1024))
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect NAME STATUS LINES PATTERN COMMAND FILE: runs the tool's COMMAND on FILE and checks its status, the number
# of lines it writes (standard output and error together; 0 for any number), that PATTERN is among them, and its
# time and peak memory.
expect() {
    local name="$1" status="$2" lines="$3" pattern="$4" command="$5" file="$6"
    local out="$work/$name.$command.out" stats="$work/$name.$command.stats" got=0
    local arguments=("$command" "$file")
    [ "$command" = build ] && arguments+=("$work/$name.png")
    /usr/bin/time -f "%e %M" -o "$stats" timeout 10 "$tool" "${arguments[@]}" >"$out" 2>&1 || got=$?
    local seconds kilobytes
    read -r seconds kilobytes < <(tail -n 1 "$stats")
    local said
    said="$(head -c 400 "$out")"
    if [ "$got" -ge 128 ] || [ "$got" -ne "$status" ]; then
        fail "$name ($command): status $got, expected $status; it said: $said"
    fi
    if [ "$lines" -ne 0 ] && [ "$(wc -l <"$out")" -ne "$lines" ]; then
        fail "$name ($command): $(wc -l <"$out") lines, expected $lines: $said"
    fi
    if [ -n "$pattern" ] && ! grep -q -e "$pattern" "$out"; then
        fail "$name ($command): no '$pattern' in: $said"
    fi
    if [ "$(wc -L <"$out")" -gt 300 ]; then
        fail "$name ($command): a line of $(wc -L <"$out") characters"
    fi
    if awk -v s="$seconds" -v max="$MAX_SECONDS" 'BEGIN { exit !(s >= max) }'; then
        fail "$name ($command): $seconds s, at most $MAX_SECONDS"
    fi
    if [ "$kilobytes" -ge "$MAX_KILOBYTES" ]; then
        fail "$name ($command): $kilobytes KB at its peak, at most $MAX_KILOBYTES"
    fi
    echo "$name ($command): status $got in $seconds s, $kilobytes KB"
}

# A refusal: status 1, one line, for both commands.
refused() {
    local name="$1" pattern="$2"
    expect "$name" 1 1 "$pattern" check "$work/$name.level"
    expect "$name" 1 1 "$pattern" build "$work/$name.level"
}

printf 'size 65537 65536\n' >"$work/wrapping-size.level"
refused wrapping-size "wrapping-size.level:1: a level is at most 65536 x 4096 pixels"
printf 'size 1650 2147483647\n' >"$work/tallest-size.level"
refused tallest-size "not 1650 x 2147483647"
printf 'size 30000 30000\n' >"$work/huge-size.level"
refused huge-size "16777216 pixels in all"
printf 'size 800 768\n\v\n' >"$work/vertical-tab.level"
refused vertical-tab "vertical-tab.level:2: unknown statement '\\\\x0b'"
printf 'size 800 768\n\f\n' >"$work/form-feed.level"
refused form-feed "form-feed.level:2: unknown statement '\\\\x0c'"
printf 'size 800 768\nglumpet\033[31m 1 2\n' >"$work/escape.level"
refused escape "unknown statement 'glumpet\\\\x1b\\[31m 1 2'"
printf 'size 800 768\ngrid 2147483647\n11|#\nend\n' >"$work/largest-grid.level"
refused largest-grid "largest-grid.level:2: column 2147483647 lies past every level"
printf 'size 800 768\ngrid 0\n1000000008|#\nend\n' >"$work/billionth-row.level"
refused billionth-row "billionth-row.level:3: row 1000000008 lies below every level"
printf 'size 800 768\nglumpet 99999999999 600\n' >"$work/long-number.level"
refused long-number "must be a whole number, not '99999999999'"
{ printf 'size 800 768\n# '; head -c $((64 * 1024)) /dev/zero | tr '\0' x; printf '\n'; } >"$work/long-line.level"
refused long-line "long-line.level:2: the line is longer than 4096 bytes"
awk 'BEGIN { print "size 800 768"; for (i = 0; i < 30000; ++i) print "# a comment line of a big file, one of many" }' \
    >"$work/long-file.level"
# 200 MB that cost no disk, 1.3 MB of comment lines and 12 MB of one line: longer than any source, refused by their length before a byte
# is read, as files the tool cannot read (status 2).
printf 'size 800 768\n' >"$work/sparse-file.level"
truncate -s 200M "$work/sparse-file.level"
{ printf 'size 800 768\n# '; head -c $((12 * 1024 * 1024)) /dev/zero | tr '\0' x; printf '\n'; } >"$work/long-file-line.level"
for name in long-file sparse-file long-file-line; do
    expect "$name" 2 1 "$name.level: cannot read the level source: longer than 1 MB" check "$work/$name.level"
    expect "$name" 2 1 "$name.level: cannot read the level source: longer than 1 MB" build "$work/$name.level"
done

# A PNG header claiming 30000 x 30000 pixels: never decoded.
printf '\211PNG\r\n\032\n\0\0\0\015IHDR\0\0\165\060\0\0\165\060\010\006\0\0\0' >"$work/huge-image.png"
expect huge-image 1 1 "the image is 30000 x 30000 pixels, larger than any level" check "$work/huge-image.png"

# A level at the bounds: the most pixels (21845 x 768) and the most markers, ground blocks filling every cell of
# the top twelve rows and Glumpets under them. It reads, and its few findings are listed.
awk 'BEGIN {
    print "size 21845 768"; print "grid 0"; row = ""; for (c = 0; c < 397; ++c) row = row "#"
    for (r = 0; r < 12; ++r) print r "|" row
    print "end"
    for (i = 0; i < 10000 - 12 * 397; ++i) print "glumpet " (i * 4) % 21845 " " 706 + int(i * 4 / 21845)
}' >"$work/at-the-bounds.level"
expect at-the-bounds 1 0 "no flag pole" check "$work/at-the-bounds.level"
{ cat "$work/at-the-bounds.level"; printf 'glumpet 1 767\n'; } >"$work/one-marker-too-many.level"
refused one-marker-too-many "a level holds at most 10000 markers"

# The shipped level: clean.
expect shipped 0 0 "" check "$shipped"

if [ "$failures" -gt 0 ]; then
    echo "$failures of the checks failed" >&2
    exit 1
fi

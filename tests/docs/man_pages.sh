#!/usr/bin/env bash
# The manual pages, as the build fills them in, are read by man without one warning, as lintian reads them in the
# Debian package: a wrong macro, a line groff cannot break, an unknown escape each bring a line on standard error.
# Usage: man_pages.sh PAGE.6...
set -euo pipefail

[ $# -gt 0 ] || {
    echo "FAIL: no manual page given" >&2
    exit 1
}
failed=0
for page in "$@"; do
    if [ ! -s "$page" ]; then
        echo "FAIL: $page is missing or empty" >&2
        failed=1
        continue
    fi
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || {
        echo "FAIL: man cannot read $page: $warnings" >&2
        failed=1
        continue
    }
    if [ -n "$warnings" ]; then
        echo "FAIL: $(basename "$page") has warnings:" >&2
        echo "$warnings" >&2
        failed=1
    fi
    # A page always has its name and its description; an empty rendering would pass the check above.
    for section in NAME DESCRIPTION; do
        grep -q "^\.SH $section" "$page" || {
            echo "FAIL: $(basename "$page") has no $section section" >&2
            failed=1
        }
    done
done
[ "$failed" -eq 0 ] && echo "$# manual page(s) read without a warning"
exit "$failed"

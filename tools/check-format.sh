#!/usr/bin/env bash
# Checks every C++ file of the project against the house style in .clang-format: lists each file that
# clang-format would change, with the changes, and exits non-zero when there is any. With --fix it rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(--dry-run -Werror)
case "${1:-}" in
"") ;;
--fix) mode=(-i) ;;
*) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

# One version for everyone: another clang-format lays out some constructs differently, and the check would pass on
# one machine and fail on the next.
readonly formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
    tools/install-deps.sh "$formatter"
fi
"$formatter" --version

mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
if [ "${#files[@]}" -eq 0 ]; then
    echo "no C++ files found" >&2
    exit 2
fi
"$formatter" --style=file "${mode[@]}" "${files[@]}"
echo "${#files[@]} C++ files checked against .clang-format by $formatter"

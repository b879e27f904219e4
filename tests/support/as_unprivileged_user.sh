#!/usr/bin/env bash
# Runs test cases that check what file permissions stop, which root is never stopped by, as an unprivileged user:
# under root (as CI runs) as the user pellimor-test, made here when it is missing; otherwise as the caller. Fails
# unless exactly the expected number of cases ran and passed, none skipped, so a renamed case cannot pass unseen.
# Usage: as_unprivileged_user.sh GTEST_FILTER CASE_COUNT [EMULATOR...] TEST_PROGRAM
#   (EMULATOR: the build's CMAKE_CROSSCOMPILING_EMULATOR, which the sanitized build starts its test programs with)
set -euo pipefail

filter="$1"
count="$2"
shift 2
program="${*: -1}"
user=pellimor-test

fail() {
    echo "as_unprivileged_user: $*" >&2
    exit 1
}

run=()
if [ "$(id -u)" -eq 0 ]; then
    if ! id -u "$user" >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin "$user" || fail "cannot add the user $user"
    fi
    run=(setpriv --reuid="$user" --regid="$user" --clear-groups env HOME=/nonexistent)
    # The test program opens the display; the server's cookie is root's own file, so the user gets a copy.
    if [ -n "${XAUTHORITY:-}" ] && [ -r "$XAUTHORITY" ]; then
        cookie=$(mktemp -d)
        trap 'rm -rf "$cookie"' EXIT
        cp "$XAUTHORITY" "$cookie/Xauthority"
        chown -R "$user" "$cookie"
        run+=(XAUTHORITY="$cookie/Xauthority")
    fi
    "${run[@]}" test -x "$program" ||
        fail "$user cannot run $program: every folder above it must be open to others (chmod o+rx)"
fi

output=$("${run[@]}" "$@" --gtest_filter="$filter" 2>&1) || {
    echo "$output"
    fail "the cases failed as $("${run[@]}" id -un)"
}
echo "$output"
if grep -q '^\[  SKIPPED \]' <<<"$output"; then
    fail "cases were skipped"
fi
grep -q "^\[  PASSED  \] $count tests\?\.$" <<<"$output" || fail "expected $count cases to run and pass"
echo "as_unprivileged_user: $count cases passed as $("${run[@]}" id -un)"

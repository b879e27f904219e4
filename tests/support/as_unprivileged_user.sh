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
command=("$@")
if [ "$(id -u)" -eq 0 ]; then
    if ! id -u "$user" >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin "$user" || fail "cannot add the user $user"
    fi
    # A folder of the user's own, in /tmp, which is open to everyone: the cases' temporary files go there, and so do
    # the copies below.
    own=$(mktemp -d /tmp/pellimor-test.XXXXXX)
    trap 'rm -rf "$own"' EXIT
    chown "$user" "$own"
    run=(setpriv --reuid="$user" --regid="$user" --clear-groups env HOME=/nonexistent TMPDIR="$own")
    # The test program opens the display; the server's cookie is root's own file, so the user gets a copy.
    if [ -n "${XAUTHORITY:-}" ] && [ -r "$XAUTHORITY" ]; then
        cp "$XAUTHORITY" "$own/Xauthority"
        chown "$user" "$own/Xauthority"
        run+=(XAUTHORITY="$own/Xauthority")
    fi
    # A checkout under a private folder (root's home) is closed to the user: the cases need no file of the
    # repository, so they run from a copy of the program.
    if ! "${run[@]}" test -x "$program"; then
        cp "$program" "$own/"
        command[${#command[@]} - 1]="$own/$(basename "$program")"
        chmod 755 "$own/$(basename "$program")"
    fi
    "${run[@]}" test -x "${command[${#command[@]} - 1]}" || fail "$user cannot run $program, nor a copy of it"
fi

output=$(cd / && "${run[@]}" "${command[@]}" --gtest_filter="$filter" 2>&1) || {
    echo "$output"
    fail "the cases failed as $("${run[@]}" id -un)"
}
echo "$output"
if grep -q '^\[  SKIPPED \]' <<<"$output"; then
    fail "cases were skipped"
fi
grep -q "^\[  PASSED  \] $count tests\?\.$" <<<"$output" || fail "expected $count cases to run and pass"
echo "as_unprivileged_user: $count cases passed as $("${run[@]}" id -un)"

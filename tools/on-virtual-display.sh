#!/usr/bin/env bash
# Runs a command on a private virtual display (Xvfb, started and stopped by xvfb-run at a free display number):
# the suite, the benchmark, the fuzzer and a window check run on their own.
# Usage: tools/on-virtual-display.sh COMMAND [ARGUMENTS...]
#
# -noreset: an X server that is not told otherwise starts a new generation each time its last client leaves, and
# while it does it drops any client that is still in its connection handshake. The suite runs hundreds of short test
# programs, two at a time, each opening the display and closing it again; on a busy machine one of them regularly
# arrived while the other had just left, and failed at its start with "Failed to open X11 display".
set -euo pipefail

if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
    "$(dirname "$0")/install-deps.sh"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"

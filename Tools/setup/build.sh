#!/usr/bin/env bash
# Builds a configured tree with one job per processor this process may use (OXBEL_JOBS overrides). Prints the
# progress in steps of a tenth and every line that is not a progress line (warnings, errors, a failed command).
# Usage: Tools/setup/build.sh BUILD_DIR [target...]
set -euo pipefail
build="$1"
shift
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
jobs="${OXBEL_JOBS:-$(nproc)}"

NINJA_STATUS="[%f/%t] " cmake --build "$build" -j "$jobs" "${targets[@]}" 2>&1 | awk -v name="$build" '
    match($0, /^\[[0-9]+\/[0-9]+\] /) {
        split(substr($0, 2, RLENGTH - 3), count, "/")
        tenth = int(10 * count[1] / count[2])
        if (tenth > shown) { printf "%s: %d of %d steps\n", name, count[1], count[2]; fflush(); shown = tenth }
        next
    }
    { print; fflush() }'

#!/usr/bin/env bash
# Checks that every source of a tree built in unity batches compiles on its own (the target oxbel-sources-alone, see
# cmake/Oxbel.cmake): one line when all do, else each failing source with the compiler's errors. Only sources
# changed since the last check of the tree, or whose headers changed, are checked again.
# Usage: Tools/check-sources-alone.sh BUILD_DIR
set -euo pipefail
build="$1"
log="$build/sources-alone.log"
count=$(grep -c '^build [^ ]*-alone\.dir/.*: \(CXX\|C\)_COMPILER' "$build/build.ninja" || true)
if cmake --build "$build" --target oxbel-sources-alone -j "${OXBEL_JOBS:-$(nproc)}" -- -k 0 > "$log" 2>&1; then
    echo "sources alone: each of the $count sources compiles on its own"
    exit 0
fi
echo "sources alone: these sources compile only in their batch (a missing include?):"
# Drops the build tool's progress, the line naming the failed step and the compile command after it.
awk '/^FAILED: /{ skip = 1; next } skip { skip = 0; next } /^\[[0-9]+\/[0-9]+\] |^ninja: /{ next } { print }' "$log"
exit 1

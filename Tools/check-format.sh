#!/usr/bin/env bash
# Checks that every C++ source follows the tree's .clang-format; lists the files that do not and fails.
# Skipped (with a line saying so) where clang-format is not installed, so a player-only machine still tests.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! command -v clang-format > /dev/null; then
    echo "format: clang-format not installed, not checked"
    exit 0
fi
mapfile -t unformatted < <(git ls-files -z '*.cpp' '*.h' '*.c' |
    xargs -0 -P "${OXBEL_JOBS:-$(nproc)}" -n 50 clang-format --dry-run 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "format: ${#unformatted[@]} files differ from .clang-format (clang-format -i FILE to fix):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "format: every C++ source follows .clang-format"

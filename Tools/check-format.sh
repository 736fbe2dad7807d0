#!/usr/bin/env bash
# Checks that C++ sources follow the tree's .clang-format; lists the files that do not and fails.
# Usage: Tools/check-format.sh [FILE...]: the files given, or without any every C++ source of the git checkout,
# files not yet added included (ignored ones excepted). Outside a git checkout the sources are not known, so
# without files it says so and fails (status 2), as it does for a file it cannot read.
# Skipped (with a line saying so) where clang-format is not installed, so a player-only machine still tests.
set -euo pipefail
if ! command -v clang-format > /dev/null; then
    echo "format: clang-format not installed, not checked"
    exit 0
fi
if [ $# -gt 0 ]; then
    files=("$@")
    for file in "${files[@]}"; do
        [ -f "$file" ] && [ -r "$file" ] || { echo "format: cannot read $file" >&2; exit 2; }
    done
else
    cd "$(dirname "${BASH_SOURCE[0]}")/.."
    if ! git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
        echo "format: $PWD is not a git checkout, so its sources are not known; name the files to check" >&2
        exit 2
    fi
    files=()
    while IFS= read -r -d '' file; do
        # A file deleted but not yet staged is still listed, and has nothing to check.
        [ -e "$file" ] && files+=("$file")
    done < <(git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' '*.c')
fi

if [ ${#files[@]} -eq 0 ]; then
    echo "format: no C++ sources to check"
    exit 0
fi
status=0
output="$(printf '%s\0' "${files[@]}" |
    xargs -0 -r -P "${OXBEL_JOBS:-$(nproc)}" -n 50 clang-format --dry-run -Werror 2>&1)" || status=$?
mapfile -t unformatted < <(printf '%s\n' "$output" |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "format: ${#unformatted[@]} files differ from .clang-format (clang-format -i FILE to fix):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
# Any other failure of clang-format (a file it cannot parse as C++, a bad .clang-format) is shown as it said it.
if [ "$status" -ne 0 ]; then
    echo "format: clang-format failed:"
    printf '%s\n' "$output" | head -n 20
    exit 2
fi
echo "format: ${#files[@]} C++ sources follow .clang-format"

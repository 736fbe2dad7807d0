#!/usr/bin/env bash
# Compiler launcher of the sources-alone check (oxbel_add_sources_alone_check in Oxbel.cmake).
# Usage: SyntaxOnly.sh UNITY_DIR COMPILE_COMMAND... (the source last, as CMake writes it)
# Runs the compile command with -fsyntax-only (the parse and the checks, no code), then creates the empty object file
# the command names, so that the build tool checks the source again only once it or a header it includes changed.
# A source that comes first in one of its target's batches (UNITY_DIR holds them) was compiled on its own by the
# build already and is passed over; its object file is not made, so the next check looks again.
set -euo pipefail
unity="$1"
shift
source="${*: -1}"
for batch in "$unity"/unity_*.cxx "$unity"/unity_*.c; do
    [ -f "$batch" ] || continue
    while IFS= read -r line && [[ "$line" != "#include "* ]]; do :; done < "$batch"
    [ "$line" = "#include \"$source\"" ] && exit 0
done
"$@" -fsyntax-only
previous=""
for argument in "$@"; do
    [ "$previous" = -o ] && : > "$argument"
    previous="$argument"
done

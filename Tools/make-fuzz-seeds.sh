#!/usr/bin/env bash
# Writes the seed inputs of the data-folder fuzz target (Tests/Fuzz/DataFolderSeeds) from a built data folder,
# by default the demo data of build/asan. Each seed is a 4-byte little-endian length, a level file read as
# "mainData" (the main data file, then each level), and the assets file it goes with. Seeds not named "demo-*"
# are inputs that once crashed the loader and stay.
# Usage: Tools/make-fuzz-seeds.sh [data folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${1:-$root/build/asan/Data}"
out="$root/Tests/Fuzz/DataFolderSeeds"
[ -f "$data/mainData" ] || { echo "make-fuzz-seeds: no mainData in $data (build first)" >&2; exit 1; }
mkdir -p "$out"
rm -f "$out"/demo-*

# seed NAME LEVEL_FILE ASSETS_FILE
seed() {
    local size
    size=$(stat -c %s "$2")
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((size & 255)) $((size >> 8 & 255)) $((size >> 16 & 255)) \
        $((size >> 24 & 255)))" > "$out/$1"
    cat "$2" >> "$out/$1"
    if [ -f "$3" ]; then cat "$3" >> "$out/$1"; fi
}

seed demo-mainData "$data/mainData" "$data/sharedassets0.assets"
for level in "$data"/level*; do
    [ -f "$level" ] || continue
    index=${level##*level}
    seed "demo-level$index" "$level" "$data/sharedassets$((index + 1)).assets"
done
ls -l "$out"

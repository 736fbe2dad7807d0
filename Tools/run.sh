#!/usr/bin/env bash
# Installs what is missing, builds the player and the demo data (Release, in build/release), and runs the
# player on build/release/Data:
#   - where there is a display (DISPLAY or WAYLAND_DISPLAY set), in a window, until the window is closed;
#   - otherwise headless for one pass through the demo's levels (2 seconds, 60 frames, each), saving every
#     30th presented frame as a PNG file in build/release/frames/ (emptied first).
# Extra arguments go to the player, e.g. `Tools/run.sh --frames 300 --png-every 10` or `--events script.txt`;
# `Tools/run.sh --headless` runs headless even with a display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash Tools/setup/install-deps.sh

build="build/release"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOXBEL_BENCHMARKS=OFF
# Only the player, its managed assemblies and the data folder: the tests are Tools/test.sh's business.
cmake --build "$build" -j "$(nproc)" --target grimbly OxbelManaged OxbelData

player=("$build/Shell/grimbly" --bundle "$build")
headless=0
for argument in "$@"; do
    [ "$argument" = "--headless" ] && headless=1
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    headless=1
fi

if [ "$headless" -eq 1 ]; then
    frames="$build/frames"
    rm -rf "$frames"
    mkdir -p "$frames"
    echo "No display: running headless, frames are saved in $frames/" >&2
    # Mesa's software rasterizer: the same pixels on every machine.
    export GALLIUM_DRIVER="${GALLIUM_DRIVER:-llvmpipe}"
    # Later arguments win, so the caller's --frames or --png-every replace these.
    levels=$(grep -c '"name": "Assets/Scenes/' Content/Project.json)
    exec "${player[@]}" --headless --frames $(((levels + 1) * 60)) --png-dir "$frames" --png-every 30 "$@"
fi
exec "${player[@]}" "$@"

#!/usr/bin/env bash
# Installs the packages playing needs that are missing (Tools/setup/debian-packages-play.txt), builds the player,
# the game's data folder and the engine demo's (Release, in build/release), and runs the player on the game
# (build/release/Grimbly), which opens on its title menu:
#   - where there is a display (DISPLAY or WAYLAND_DISPLAY set), in a window, until the window is closed;
#   - otherwise headless, playing the scripted session Content/Game/Session.events (title, the first world, its
#     first level won, its result, back to the menu), saving every 30th presented frame as a PNG file in
#     build/release/frames/ (emptied first).
# --demo runs the engine's demo levels instead (build/release/Data; headless one pass, 2 seconds, 60 frames, each),
# under the application name Demo, so that its preferences and documents stay apart from the game's.
# Extra arguments go to the player, e.g. `Tools/run.sh --frames 300 --png-every 10` or `--events script.txt`;
# `Tools/run.sh --headless` runs headless even with a display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash Tools/setup/install-deps.sh play

build="build/release"
bash Tools/setup/configure.sh release "$build"
# Only the player, its managed assemblies and the data folder: the tests are Tools/test.sh's business.
bash Tools/setup/build.sh "$build" grimbly OxbelManaged OxbelData OxbelGameData

headless=0
demo=0
arguments=()
for argument in "$@"; do
    [ "$argument" = "--headless" ] && headless=1
    if [ "$argument" = "--demo" ]; then
        demo=1
    else
        arguments+=("$argument")
    fi
done
player=("$build/Shell/grimbly" --bundle "$build/Grimbly")
# The demo keeps its preferences and documents apart from the game's.
[ "$demo" -eq 1 ] && player=("$build/Shell/grimbly" --bundle "$build" --name Demo)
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
    # Later arguments win, so the caller's --frames, --png-every or --events replace these.
    if [ "$demo" -eq 1 ]; then
        # The demo's scenes come before the game's ("gameScenes").
        levels=$(sed '/"gameScenes"/q' Content/Project.json | grep -c '"name": "Assets/Scenes/')
        exec "${player[@]}" --headless --frames $(((levels + 1) * 60)) --png-dir "$frames" --png-every 30 "${arguments[@]}"
    fi
    exec "${player[@]}" --headless --frames 750 --png-dir "$frames" --png-every 30 --events Content/Game/Session.events \
        "${arguments[@]}"
fi
exec "${player[@]}" "${arguments[@]}"

#!/usr/bin/env bash
# Installs what is missing, builds the player and the demo data, and runs the player on it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash Tools/setup/install-deps.sh

build="build/release"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOXBEL_BENCHMARKS=OFF
cmake --build "$build" -j "$(nproc)"
exec "$build/Tools/oxbel-classes"

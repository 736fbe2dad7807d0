#!/usr/bin/env bash
# Installs what is missing, builds the engine and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Used by the README and by CI.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash Tools/setup/install-deps.sh

jobs="${OXBEL_JOBS:-$(nproc)}"
build="build/asan"
# Unoptimised with line tables only: half the compile time of -O1 -g, and reports still name file and line.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOXBEL_SANITIZE=ON -DCMAKE_CXX_FLAGS="" \
    -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1"
cmake --build "$build" -j "$jobs"

# The fuzz targets (clang's libFuzzer, bounded time) and the loading tests under ThreadSanitizer run before
# the unit tests, so the test runner's summary stays the last thing printed.
bash Tools/fuzz.sh 5
bash Tools/tsan.sh

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

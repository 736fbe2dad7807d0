#!/usr/bin/env bash
# Configures one build tree of a given kind, quietly (the output goes to BUILD_DIR.configure.log and is printed only
# when CMake fails). Usage: Tools/setup/configure.sh KIND BUILD_DIR [extra CMake arguments]
#   asan     clang, AddressSanitizer and UndefinedBehaviorSanitizer, the libFuzzer targets: the tests and fuzzing;
#            the benchmarks are linked too (never run there), so one that no longer links fails the test command
#   tsan     clang, ThreadSanitizer: the tests of code that runs on several threads
#   release  the compiler's optimised build: the player and the tools, without the tests (BUILD_TESTING off), so
#            that the packages only the tests need are not looked for
#   bench    release with the benchmarks (and the tests, whose test data some benchmarks use)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
kind="$1"
build="$2"
shift 2
source "$root/Tools/setup/toolchain.sh"

# Line tables only: reports still name file and line, at a fraction of full debug information's cost.
debug_flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)
case "$kind" in
    asan) args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${debug_flags[@]}" -DOXBEL_SANITIZE=ON -DOXBEL_FUZZ=ON
          -DOXBEL_SHARED_ENGINE=ON -DBUILD_TESTING=ON -DOXBEL_BENCHMARKS=ON) ;;
    tsan) args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${debug_flags[@]}" -DOXBEL_TSAN=ON -DOXBEL_SHARED_ENGINE=ON
          -DBUILD_TESTING=ON) ;;
    release) args=(-DCMAKE_BUILD_TYPE=Release -DOXBEL_BENCHMARKS=OFF -DBUILD_TESTING=OFF) ;;
    bench) args=(-DCMAKE_BUILD_TYPE=Release -DOXBEL_BENCHMARKS=ON -DBUILD_TESTING=ON) ;;
    *) echo "unknown build kind '$kind' (asan, tsan, release or bench)" >&2; exit 2 ;;
esac

# Each target's sources compile in batches of eight, one compiler run per batch: the headers they share are read
# once a batch, which takes about a third of the compile time of one run per source. Benchmarks measure the code as
# each source compiles alone.
unity_args=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8)
[ "$kind" = bench ] && unity_args=()

mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja "${args[@]}" "${unity_args[@]}" "${toolchain_args[@]}" "$@" > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, fuzzer coverage) in build/fuzz and runs each for a
# bounded time. Exits non-zero when a target crashes or fails to build. Usage: Tools/fuzz.sh [seconds per target]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-5}"
build="${OXBEL_FUZZ_BUILD:-build/fuzz}"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOXBEL_FUZZ=ON \
    -DOXBEL_BENCHMARKS=OFF -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1" > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }

targets=(SerializeFuzzer ShaderParserFuzzer NetworkPacketFuzzer DataFolderFuzzer ImageDecodeFuzzer ScriptFieldFuzzer SoundDecoderFuzzer
         WebStreamFuzzer ClipDataFuzzer MeshDataFuzzer VisibilityDataFuzzer)
# Inputs a target starts from besides its own corpus (read only).
declare -A seeds=([ShaderParserFuzzer]=Tests/External/shaderkit/Shaders [DataFolderFuzzer]=Tests/Fuzz/DataFolderSeeds)
cmake --build "$build" -j "${OXBEL_FUZZ_JOBS:-3}" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
# Targets that host the scripting runtime: its collector scans real thread stacks, it handles its own faults, and
# it keeps allocations for the life of the process.
declare -A environments=([ScriptFieldFuzzer]="ASAN_OPTIONS=$ASAN_OPTIONS:detect_stack_use_after_return=0:allow_user_segv_handler=1:handle_segv=0 LSAN_OPTIONS=suppressions=$root/Tests/Runtime/Mono/MonoLeaks.supp:print_suppressions=0")
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    # Inputs may grow to the largest seed, so that every seed is read whole.
    max_len=4096
    if [ -n "${seeds[$target]:-}" ]; then
        largest=$(find "${seeds[$target]}" -type f -printf '%s\n' | sort -n | tail -1)
        max_len=$((largest > max_len ? largest : max_len))
    fi
    echo "fuzzing $target for $seconds s"
    env ${environments[$target]:-} "$build/Tests/Fuzz/$target" \
        -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 "$corpus" ${seeds[$target]:-}
done

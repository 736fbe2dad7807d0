#!/usr/bin/env bash
# Runs each libFuzzer target of the sanitized tree (build/asan, configured and built here when needed) for a bounded
# time, as many at once as there are processors. Each target's output goes to BUILD/fuzz-logs/TARGET.log; a target
# prints one line when it passes, and the sanitizer's report with the crashing input when it fails. Exits non-zero
# when a target crashes or fails to build. Usage: Tools/fuzz.sh [seconds per target]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-5}"
build="${OXBEL_ASAN_BUILD:-build/asan}"

targets=(SerializeFuzzer ShaderParserFuzzer NetworkPacketFuzzer DataFolderFuzzer ImageDecodeFuzzer ScriptFieldFuzzer SoundDecoderFuzzer
         WebStreamFuzzer ClipDataFuzzer MeshDataFuzzer VisibilityDataFuzzer)
[ -f "$build/build.ninja" ] || bash Tools/setup/configure.sh asan "$build"
bash Tools/setup/build.sh "$build" "${targets[@]}"

# Inputs a target starts from besides its own corpus (read only).
declare -A seeds=([ShaderParserFuzzer]=Tests/External/shaderkit/Shaders [DataFolderFuzzer]=Tests/Fuzz/DataFolderSeeds
               [NetworkPacketFuzzer]=Tests/Fuzz/NetworkPacketSeeds [SoundDecoderFuzzer]=Tests/Fuzz/SoundDecoderSeeds
               [WebStreamFuzzer]=Tests/Fuzz/WebStreamSeeds [MeshDataFuzzer]=Tests/Fuzz/MeshDataSeeds)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Targets that host the scripting runtime: its collector scans real thread stacks, it handles its own faults, and
# it keeps allocations for the life of the process.
declare -A environments=([ScriptFieldFuzzer]="ASAN_OPTIONS=$ASAN_OPTIONS:detect_stack_use_after_return=0:allow_user_segv_handler=1:handle_segv=0 LSAN_OPTIONS=suppressions=$root/Tests/Runtime/Mono/MonoLeaks.supp:print_suppressions=0")
logs="$build/fuzz-logs"
mkdir -p "$logs"

fuzz_one() {
    local target="$1" corpus="$build/corpus/$1" log="$logs/$1.log"
    mkdir -p "$corpus"
    # Inputs may grow to the largest seed, so that every seed is read whole.
    local max_len=4096
    if [ -n "${seeds[$target]:-}" ]; then
        local largest
        largest=$(find "${seeds[$target]}" -type f -printf '%s\n' | sort -n | tail -1)
        max_len=$((largest > max_len ? largest : max_len))
    fi
    if env ${environments[$target]:-} "$build/Tests/Fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" \
            -print_final_stats=1 -artifact_prefix="$logs/$target-" "$corpus" ${seeds[$target]:-} > "$log" 2>&1; then
        echo "fuzz $target: passed, $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") inputs in $seconds s"
    else
        # The sanitizer's report onward: the fault, its stack and the input that caused it (also saved in $logs).
        echo "fuzz $target: FAILED (whole output in $log)"
        awk '/ERROR: |runtime error:|deadly signal|Test unit written/ && !shown { shown = 1; start = NR }
             { line[NR] = $0 } END { for (i = (start ? start : NR - 60); i <= NR; i++) if (i > 0) print line[i] }' "$log"
        return 1
    fi
}

failed=0
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "${OXBEL_JOBS:-$(nproc)}" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    fuzz_one "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"

#!/usr/bin/env bash
# Installs the packages developing needs that are missing (Tools/setup/debian-packages-*.txt), builds the engine,
# its tests, the fuzz targets and the benchmarks with AddressSanitizer and UndefinedBehaviorSanitizer (clang, one
# tree: build/asan), fuzzes each target for a few seconds, runs the tests of threaded code under ThreadSanitizer
# (build/tsan) and every test through CTest, and meanwhile checks that each source compiles on its own. Used by the
# README and by CI.
# The job count follows the processors this process may use (`taskset` narrows it; OXBEL_JOBS overrides it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
started=$SECONDS
stage_started=$SECONDS
# Prints how long the stage that just ended took, so a slow run shows where its time went.
stage_done() {
    echo "== $1: $((SECONDS - stage_started)) s"
    stage_started=$SECONDS
}

bash Tools/setup/install-deps.sh develop
stage_done "install"
# A layout fault fails the command but does not stop it: the tests still run and report.
format_status=0
bash Tools/check-format.sh || format_status=$?
build="build/asan"
bash Tools/setup/configure.sh asan "$build"
stage_done "configure"
bash Tools/setup/build.sh "$build"
stage_done "build"

# Every source must also compile on its own (the build compiles them in batches). The check runs beside the stages
# below at the lowest priority, so it takes mostly the processors they leave idle, in a process group of its own that
# ends with this command. Like the layout, a fault fails the command without stopping it.
setsid nice -n 19 bash Tools/check-sources-alone.sh "$build" > "$build/sources-alone.out" 2>&1 &
alone_pid=$!
trap 'kill -- -"$alone_pid" 2> /dev/null || true' EXIT

# The fuzz targets and the threaded tests run before the unit tests, so the test runner's summary is among the last
# lines printed.
bash Tools/fuzz.sh 5
stage_done "fuzz"
bash Tools/tsan.sh
stage_done "thread sanitizer (configure, build, run)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
ctest --test-dir "$build" --output-on-failure --test-output-size-failed 10000000 -j "${OXBEL_JOBS:-$(nproc)}" || status=$?
stage_done "tests"
alone_status=0
wait "$alone_pid" || alone_status=$?
cat "$build/sources-alone.out"
stage_done "sources alone (its time after the tests)"
echo "== all: $((SECONDS - started)) s"
[ "$status" -eq 0 ] && status=$format_status
[ "$status" -eq 0 ] && status=$alone_status
exit "$status"

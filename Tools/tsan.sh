#!/usr/bin/env bash
# Runs the tests of code that runs on several threads (background loading, the mixer, web streams, web
# requests, the network kit's service thread, the graphics driver's start on a helper thread) under
# ThreadSanitizer: configures build/tsan, builds only their test executables and runs the tests that involve other
# threads.
# Any data race or lock-order inversion fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/tsan"

bash "$root/Tools/setup/configure.sh" tsan "$build"
bash "$root/Tools/setup/build.sh" "$build" LevelsTests SoundKitTests AudioTests WebStreamTests NetworkTests ServicesTests \
    NetKitTests GLESTests

# Kernels with high mmap randomisation break the sanitizer's memory layout; run without randomisation then.
run=()
if command -v setarch > /dev/null && setarch "$(uname -m)" -R true 2> /dev/null; then
    run=(setarch "$(uname -m)" -R)
fi
# Brief test output: a passing run prints its summary, a failing test its own output in full.
export GTEST_BRIEF=1
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=0 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
(cd "$build/Tests/Runtime/Misc" &&
    "${run[@]}" ./LevelsTests --gtest_filter='ThreadedLoadingTest.*:PreloadManagerTest.*:LevelLoadingTest.*:PhysicsDemoLevelTest.*MeshTerrain*')
# The mixer's thread against the main thread, and sounds made on a loading thread.
(cd "$build/Tests/Platform/SoundKit" &&
    "${run[@]}" ./SoundKitTests --gtest_filter='*LineUp*:*SeveralThreads*:*AnotherThread*')
(cd "$build/Tests/Runtime/Audio" && "${run[@]}" ./AudioTests --gtest_filter='*AnotherThread*:*HandsTheSourceOver*')
# Web streams: the feeder, the decompression thread and the main thread's publishing.
(cd "$build/Tests/Runtime/WebStream" &&
    "${run[@]}" ./WebStreamTests --gtest_filter='OxbelWebStream.*:StreamedFilesTest.*:WebCacheTest.Downloads*')
# Web requests: the URL loading thread, the main run loop's deliveries and the local test servers.
(cd "$build/Tests/Runtime/Network" && "${run[@]}" ./NetworkTests --gtest_filter='WebRequestTest.*')
# The network kit's service thread reading datagrams while the owner sends and takes messages.
(cd "$build/Tests/Platform/NetKit" && "${run[@]}" ./NetKitTests --gtest_filter='NetPeer.*')
# The plug-in packages' worker answering while the main thread delivers.
(cd "$build/Tests/Platform/Services" &&
    "${run[@]}" ./ServicesTests --gtest_filter='PluginHost.*:MultiplayerServiceTest.*')
# The graphics driver started on a helper thread and its context taken by the main thread, while the helper
# primes the driver in a context of its own.
(cd "$build/Tests/Platform/GLES" &&
    TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$root/Tests/Platform/GLES/TsanSuppressions.txt" \
        "${run[@]}" ./GLESTests --gtest_filter='GLESContext.DriverStartedOnAHelperThread*')

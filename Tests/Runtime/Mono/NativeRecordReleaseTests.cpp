/*
 * Checks that releases of native records run at once on the scripting main thread, and that
 * releases asked for from any other thread are queued until the main thread processes them. The
 * last test has a script create and collect objects whose finalizers ask for releases. The pending
 * queue is shared by the whole process, so the finalizer test empties it before counting.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Tests/Runtime/Mono/MonoTestHost.h"

namespace
{
void CountRecordRelease(void* record)
{
    ++*static_cast<int*>(record);
}
} // namespace

TEST(NativeRecordRelease, ReleasesOnTheMainThreadRunAtOnce)
{
    int released = 0;
    // The test body runs on the scripting main thread, so the release happens inside this call.
    ReleaseNativeRecordOnMainThread(&CountRecordRelease, &released);
    EXPECT_EQ(released, 1);
}

TEST(NativeRecordRelease, ReleasesFromOtherThreadsWaitForTheMainThread)
{
    int released = 0;
    std::thread finalizer(
        [&]
        {
            EXPECT_FALSE(IsScriptingMainThread());
            ReleaseNativeRecordOnMainThread(&CountRecordRelease, &released);
            ReleaseNativeRecordOnMainThread(&CountRecordRelease, &released);
        });
    // Joining makes sure both requests from the thread are queued before anything is counted.
    finalizer.join();
    EXPECT_EQ(released, 0);
    EXPECT_EQ(GetPendingNativeRecordReleaseCount(), 2);
    // Runs each queued release on this thread and empties the queue.
    ProcessPendingNativeRecordReleases();
    EXPECT_EQ(released, 2);
    EXPECT_EQ(GetPendingNativeRecordReleaseCount(), 0);
}

TEST(NativeRecordRelease, FinalizersHandTheirReleaseToTheMainThread)
{
    // Static, so the address handed to the script stays valid for any finalizer that runs later.
    static int released = 0;
    released = 0;
    // Drains releases left over from earlier work, so the pending count below belongs to this test
    // alone.
    ProcessPendingNativeRecordReleases();
    int count = 200;
    void* record = &released;
    // mono_runtime_invoke takes every argument by address, including the record pointer itself.
    void* arguments[] = {&count, &record};
    MonoObject* thrown = nullptr;
    // The script's finalizers run off the main thread, so their ReleaseRecord calls are queued
    // instead of counting at once.
    mono_runtime_invoke(GetTestScriptMethod("FinalizedRecordOwner", "CreateAndCollect"), nullptr, arguments, &thrown);
    ASSERT_EQ(thrown, nullptr);
    // The collector keeps what a stack word still seems to reference, so only most of them are finalized.
    int pending = GetPendingNativeRecordReleaseCount();
    EXPECT_GT(pending, 0);
    EXPECT_EQ(released, 0);
    ProcessPendingNativeRecordReleases();
    // Each queued release adds one to released, so the two counts must match.
    EXPECT_EQ(released, pending);
}

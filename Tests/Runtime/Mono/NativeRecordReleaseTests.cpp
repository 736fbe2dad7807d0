#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Mono/NativeRecordRelease.h"
#include "Tests/Runtime/Mono/MonoTestHost.h"

namespace
{
void CountRelease(void* record)
{
    ++*static_cast<int*>(record);
}
} // namespace

TEST(NativeRecordRelease, ReleasesOnTheMainThreadRunAtOnce)
{
    int released = 0;
    ReleaseNativeRecordOnMainThread(&CountRelease, &released);
    EXPECT_EQ(released, 1);
}

TEST(NativeRecordRelease, ReleasesFromOtherThreadsWaitForTheMainThread)
{
    int released = 0;
    std::thread finalizer([&] {
        EXPECT_FALSE(IsScriptingMainThread());
        ReleaseNativeRecordOnMainThread(&CountRelease, &released);
        ReleaseNativeRecordOnMainThread(&CountRelease, &released);
    });
    finalizer.join();
    EXPECT_EQ(released, 0);
    EXPECT_EQ(GetPendingNativeRecordReleaseCount(), 2);
    ProcessPendingNativeRecordReleases();
    EXPECT_EQ(released, 2);
    EXPECT_EQ(GetPendingNativeRecordReleaseCount(), 0);
}

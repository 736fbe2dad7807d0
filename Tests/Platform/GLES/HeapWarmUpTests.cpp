#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#include "Platform/GLES/HeapWarmUp.h"

namespace
{
// The sanitizers bring their own allocator, which the warm-up does not steer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const bool kHasGlibcHeap = false;
#elif defined(__has_feature)
const bool kHasGlibcHeap = !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer);
#else
const bool kHasGlibcHeap = true;
#endif

long MinorFaultsOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}
} // namespace

// A warm-up that is finished (or never begun) leaves nothing running, however often it is finished; the main
// thread's next blocks, large ones among them, are then filled without a page fault per page.
TEST(HeapWarmUp, FinishedWarmUpIsReusedWithoutPageFaults)
{
    HeapWarmUp never(size_t(1) << 20);
    never.Finish();

    HeapWarmUp warmUp(size_t(12) << 20);
    warmUp.Begin();
    warmUp.Begin();
    warmUp.Finish();
    warmUp.Finish();

    const size_t kScreenBuffer = 960 * 640 * 2;
    long before = MinorFaultsOfThisThread();
    char* colour = static_cast<char*>(malloc(kScreenBuffer));
    char* depth = static_cast<char*>(malloc(kScreenBuffer));
    memset(colour, 1, kScreenBuffer);
    memset(depth, 2, kScreenBuffer);
    long faults = MinorFaultsOfThisThread() - before;
    EXPECT_EQ(colour[kScreenBuffer - 1] + depth[0], 3);
    free(colour);
    free(depth);
    HeapWarmUp::ReturnUnusedPages();
    // Cold, these are 600 faults; warm, a few dozen (the kernel may split a huge page again).
    if (kHasGlibcHeap)
        EXPECT_LT(faults, 150);
}

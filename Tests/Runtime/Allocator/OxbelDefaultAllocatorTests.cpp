/*
 * The default allocator is one instance for the whole process: memory taken through it on a worker
 * thread is written and freed on the main thread, and freeing null is accepted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"

TEST(OxbelDefaultAllocator, OneInstanceServesEveryThread)
{
    BaseAllocator& allocator = GetDefaultAllocator();
    EXPECT_EQ(&allocator, &GetDefaultAllocator());

    void* fromWorker = nullptr;
    std::thread([&] { fromWorker = GetDefaultAllocator().Allocate(32); }).join();
    ASSERT_NE(fromWorker, nullptr);
    memset(fromWorker, 0xAB, 32);
    allocator.Deallocate(fromWorker);
    allocator.Deallocate(nullptr);
}

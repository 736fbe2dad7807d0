/*
 * Checks MemoryPool, a fixed-size block allocator that carves blocks out of larger bubbles, and
 * MemoryPoolAllocator, which lets standard containers take their nodes from such pools. The tests
 * pin down how block size and blocks per bubble are derived, that blocks in a bubble are handed
 * out at ascending addresses, and that freed blocks are reused last-freed-first. They also cover
 * how oversized requests are logged and refused, and how DeallocateAll drops every bubble so
 * allocation can start again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <vector>

#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/MemoryPoolAllocator.h"
#include "Tests/Support/LogCapture.h"

TEST(MemoryPool, SmallBlocksAreRaisedToHoldTheFreeLink)
{
    // A 2-byte block is raised to pointer size so a free block can hold its link, which puts
    // consecutive blocks exactly one pointer apart.
    MemoryPool pool(true, "test", 2, 1024);
    EXPECT_EQ(pool.GetBlockSize(), sizeof(void*));
    char* a = static_cast<char*>(pool.Allocate());
    char* b = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(b - a, static_cast<ptrdiff_t>(sizeof(void*)));
}

TEST(MemoryPool, TwentyByteBlocksFill1638PerBubbleThenGrow)
{
    MemoryPool pool(true, "mempoolalloc", 20, 32768);
    // 32768 / 20 = 1638.4, rounded down: 1638 blocks use 32760 bytes and the last 8 are left over.
    EXPECT_EQ(pool.GetBlocksPerBubble(), 1638u);
    EXPECT_EQ(pool.GetBubbleCount(), 1u) << "the first bubble is allocated at once";

    char* first = static_cast<char*>(pool.Allocate(20));
    char* previous = first;
    for (int i = 1; i < 1638; ++i)
    {
        char* block = static_cast<char*>(pool.Allocate(20));
        ASSERT_EQ(block, previous + 20) << "blocks come in ascending address order, block " << i;
        previous = block;
    }
    EXPECT_EQ(pool.GetBubbleCount(), 1u);

    char* next = static_cast<char*>(pool.Allocate(20));
    EXPECT_EQ(pool.GetBubbleCount(), 2u);
    // The new bubble is a separate allocation, so its first block lies outside the first bubble's
    // 32768 bytes.
    EXPECT_TRUE(next < first || next >= first + 32768) << "the 1639th block is in the new bubble";
    EXPECT_EQ(pool.Allocate(20), next + 20) << "and it was that bubble's first block";
}

TEST(MemoryPool, FreedBlocksComeBackLastFreedFirst)
{
    MemoryPool pool("test", 16, 256);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Deallocate(a);
    pool.Deallocate(b);
    // A null pointer is ignored; had it been pushed onto the free list, the next Allocate would
    // have returned it instead of b.
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
}

TEST(MemoryPool, OversizedRequestIsReportedAndRefused)
{
    LogCapture capture;
    MemoryPool pool(true, "test", 20, 32768);
    EXPECT_EQ(pool.Allocate(21), nullptr);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "requested larger amount than block size!");
    EXPECT_NE(capture.Console().find("(Filename: Runtime/Utilities/MemoryPool Line: 121)"), std::string::npos);
    EXPECT_NE(pool.Allocate(20), nullptr) << "the pool is unchanged";
}

TEST(MemoryPool, DeallocateAllReleasesEveryBubbleAndCanStartAgain)
{
    MemoryPool pool("test", 56, 256);
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i)
    {
        blocks.push_back(pool.Allocate());
        memset(blocks.back(), i, 56);
    }
    // 256 / 56 gives 4 blocks per bubble, so 10 blocks need 4 + 4 + 2, three bubbles.
    EXPECT_EQ(pool.GetBubbleCount(), 3u);
    pool.DeallocateAll();
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
}

TEST(MemoryPool, BubbleSmallerThanABlockStillHoldsOne)
{
    MemoryPool pool("test", 64, 16);
    // 16 / 64 rounds down to 0 and is raised to 1, so every Allocate here needs a bubble of its
    // own.
    EXPECT_EQ(pool.GetBlocksPerBubble(), 1u);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.GetBubbleCount(), 2u);
}

TEST(MemoryPoolAllocator, ContainerNodesComeFromAPoolAndAreAligned)
{
    std::map<int, double, std::less<int>, MemoryPoolAllocator<std::pair<const int, double>>> values;
    for (int i = 0; i < 5000; ++i)
        values[i] = i * 0.5;
    for (int i = 0; i < 5000; i += 2)
        values.erase(i);
    EXPECT_EQ(values.size(), 2500u);
    for (const auto& entry : values)
    {
        // Erasing every even key hands half the nodes back to the pool; the survivors must keep
        // both their values and their double alignment.
        ASSERT_EQ(reinterpret_cast<uintptr_t>(&entry.second) % alignof(double), 0u);
        ASSERT_EQ(entry.second, entry.first * 0.5);
    }

    std::list<int, MemoryPoolAllocator<int>> list(100, 7);
    list.remove(7);
    EXPECT_TRUE(list.empty());
    std::vector<int, MemoryPoolAllocator<int>> many(300, 1); // larger requests come from the heap
    EXPECT_EQ(many[299], 1);
}

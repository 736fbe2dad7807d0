/*
 * Tests a pool of fixed-size blocks. The requested object size is rounded up to a block size that
 * is a multiple of the maximum alignment, and the pool adds regions as it runs out. Freed blocks
 * are handed out again last-freed first, and requests larger than a block return null. One pool is
 * also shared by several threads at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "Runtime/Allocator/PooledObjectAllocator.h"

namespace
{
bool IsAligned(const void* pointer)
{
    return reinterpret_cast<uintptr_t>(pointer) % alignof(std::max_align_t) == 0;
}
} // namespace

// Blocks are aligned as malloc's, never overlap while held, come back in the order they were freed (last
// first), and only requests up to the object size are served.
TEST(PooledObjectAllocator, BlocksAreAlignedDistinctAndReused)
{
    PooledObjectAllocator pool(100);
    EXPECT_EQ(pool.GetBlockSize() % alignof(std::max_align_t), 0u);
    EXPECT_GE(pool.GetBlockSize(), 100u);
    EXPECT_EQ(pool.Allocate(pool.GetBlockSize() + 1), nullptr);

    // Enough blocks for several regions, each filled with its own pattern.
    const size_t kCount = 5000;
    std::vector<unsigned char*> blocks;
    for (size_t i = 0; i < kCount; ++i)
    {
        auto* block = static_cast<unsigned char*>(pool.Allocate(100));
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(IsAligned(block));
        // Each block gets its index's low byte, so a block that overlapped another would fail the
        // check of byte 99 below.
        memset(block, static_cast<int>(i & 0xFF), 100);
        blocks.push_back(block);
    }
    EXPECT_GT(pool.GetRegionCount(), 1u);
    for (size_t i = 0; i < kCount; ++i)
        ASSERT_EQ(blocks[i][99], static_cast<unsigned char>(i & 0xFF)) << "block " << i << " was overwritten";
    EXPECT_EQ(std::set<unsigned char*>(blocks.begin(), blocks.end()).size(), kCount);

    size_t regions = pool.GetRegionCount();
    pool.Deallocate(blocks[10]);
    pool.Deallocate(blocks[20]);
    pool.Deallocate(nullptr);
    // Block 20 was freed last, so it comes back first, even for a 1-byte request.
    EXPECT_EQ(pool.Allocate(1), blocks[20]);
    EXPECT_EQ(pool.Allocate(100), blocks[10]);
    EXPECT_EQ(pool.GetRegionCount(), regions);
    for (unsigned char* block : blocks)
        pool.Deallocate(block);
}

TEST(PooledObjectAllocator, ThreadsShareOnePool)
{
    PooledObjectAllocator pool(48);
    std::vector<std::thread> threads;
    std::vector<std::vector<void*>> made(4);
    for (std::vector<void*>& mine : made)
        threads.emplace_back(
            [&pool, &mine]
            {
                for (int i = 0; i < 2000; ++i)
                    mine.push_back(pool.Allocate(48));
                // Each thread frees its even-indexed blocks and keeps the odd ones: 1000 per
                // thread, 4000 over the four threads.
                for (size_t i = 0; i < mine.size(); i += 2)
                    pool.Deallocate(mine[i]);
            });
    for (std::thread& thread : threads)
        thread.join();
    std::set<void*> held;
    for (const std::vector<void*>& mine : made)
        for (size_t i = 1; i < mine.size(); i += 2)
            EXPECT_TRUE(held.insert(mine[i]).second);
    EXPECT_EQ(held.size(), 4000u);
}

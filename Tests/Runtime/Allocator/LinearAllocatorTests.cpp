/*
 * Exercises a bump allocator that takes nothing from the heap until the first request. It then
 * serves requests from blocks of a default size, aligning within the current block and adding a
 * block when a request does not fit. Purge(false) frees all blocks but the first and rewinds it,
 * and Purge(true) frees every block. A mark from GetMark lets Rewind hand back every later
 * allocation while keeping the blocks. The shared frame arena is the same allocator with large
 * blocks.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Allocator/FrameArena.h"
#include "Runtime/Allocator/LinearAllocator.h"

namespace
{
bool IsAligned(const void* pointer, size_t alignment)
{
    return reinterpret_cast<uintptr_t>(pointer) % alignment == 0;
}
} // namespace

TEST(LinearAllocator, BumpsWithinABlockAndHonoursAlignment)
{
    LinearAllocator arena(1024);
    EXPECT_EQ(arena.GetBlockCount(), 0u) << "no block until the first request";
    char* first = static_cast<char*>(arena.Allocate(3, 1));
    char* second = static_cast<char*>(arena.Allocate(8, 8));
    EXPECT_EQ(arena.GetBlockCount(), 1u);
    EXPECT_TRUE(IsAligned(second, 8));
    EXPECT_GT(second, first);
    EXPECT_LE(second - first, 8);

    const size_t kAlignments[] = {1, 2, 4, 16, 64, 256};
    for (size_t alignment : kAlignments)
        EXPECT_TRUE(IsAligned(arena.Allocate(5, alignment), alignment)) << alignment;
}

TEST(LinearAllocator, RequestThatDoesNotFitAddsABlock)
{
    LinearAllocator arena(64);
    // 60 of the 64 bytes are taken, so 8 more cannot fit and a second block is added.
    arena.Allocate(60, 4);
    void* next = arena.Allocate(8, 4);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(arena.GetBlockCount(), 2u);

    // Larger than a block: a block of exactly the request's size.
    char* large = static_cast<char*>(arena.Allocate(1000, 4));
    ASSERT_NE(large, nullptr);
    // Writing the last byte shows that all 1000 bytes belong to the block.
    large[999] = 1;
    EXPECT_EQ(arena.GetBlockCount(), 3u);

    // A larger alignment than malloc gives still fits a fresh block.
    EXPECT_TRUE(IsAligned(arena.Allocate(64, 4096), 4096));
}

TEST(LinearAllocator, PurgeKeepsAndRewindsTheFirstBlockUnlessFull)
{
    LinearAllocator arena(128);
    // 100 bytes leave 28 in a 128-byte block, so each of these requests opens its own block.
    void* first = arena.Allocate(100, 4);
    arena.Allocate(100, 4);
    arena.Allocate(100, 4);
    ASSERT_EQ(arena.GetBlockCount(), 3u);

    arena.Purge(false);
    EXPECT_EQ(arena.GetBlockCount(), 1u);
    EXPECT_EQ(arena.GetUsedBytes(), 0u);
    EXPECT_EQ(arena.Allocate(100, 4), first) << "the kept block is reused from its start";

    arena.Purge(true);
    EXPECT_EQ(arena.GetBlockCount(), 0u);
}

TEST(LinearAllocator, RewindGivesBackWhatWasTakenSinceTheMark)
{
    LinearAllocator arena(128);
    arena.Allocate(40, 4);
    const LinearAllocator::Mark mark = arena.GetMark();
    char* first = static_cast<char*>(arena.Allocate(30, 4));
    arena.Rewind(mark);
    EXPECT_EQ(arena.GetUsedBytes(), 40u);
    EXPECT_EQ(arena.Allocate(30, 4), first) << "the same memory again";

    // Blocks added after the mark stay, empty, and serve what follows without a heap call.
    arena.Rewind(mark);
    // 40 bytes used leaves 88, too little for 100, so this adds the second block that the rewind
    // then keeps.
    arena.Allocate(100, 4);
    ASSERT_EQ(arena.GetBlockCount(), 2u);
    arena.Rewind(mark);
    EXPECT_EQ(arena.GetBlockCount(), 2u);
    EXPECT_EQ(arena.GetUsedBytes(), 40u);
    for (int i = 0; i < 10; ++i)
    {
        const LinearAllocator::Mark again = arena.GetMark();
        ASSERT_NE(arena.Allocate(100, 4), nullptr);
        arena.Rewind(again);
    }
    EXPECT_EQ(arena.GetBlockCount(), 2u) << "repeated scopes do not grow the arena";

    // A mark from before a purge that freed its block is ignored.
    LinearAllocator other(64);
    other.Allocate(60, 4);
    other.Allocate(60, 4);
    // This mark points into the second block, which the purge frees.
    const LinearAllocator::Mark late = other.GetMark();
    other.Purge(false);
    other.Rewind(late);
    EXPECT_EQ(other.GetBlockCount(), 1u);
    EXPECT_EQ(other.GetUsedBytes(), 0u);
}

TEST(FrameArena, UsesLargeBlocksAndSurvivesAPurge)
{
    LinearAllocator& arena = GetFrameArena();
    EXPECT_EQ(&arena, &GetFrameArena());
    // 0x20000 bytes is 128 KiB per block.
    EXPECT_EQ(arena.GetDefaultBlockSize(), 0x20000u);
    arena.Allocate(16, 4);
    arena.Purge(false);
    EXPECT_EQ(arena.GetBlockCount(), 1u);
    // Unlike Purge(false), cleanup frees the kept block too.
    CleanupFrameArena();
    EXPECT_EQ(arena.GetBlockCount(), 0u);
}

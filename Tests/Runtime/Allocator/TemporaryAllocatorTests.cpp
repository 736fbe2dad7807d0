/*
 * TemporaryAllocator wraps a LinearAllocator as a BaseAllocator. Allocate takes memory from the
 * arena aligned to max_align_t, Deallocate gives nothing back, and the memory returns only when
 * the arena is purged.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Allocator/LinearAllocator.h"
#include "Runtime/Allocator/TemporaryAllocator.h"

TEST(TemporaryAllocator, DeallocateLeavesTheArenaUntilThePurge)
{
    LinearAllocator arena(4096);
    TemporaryAllocator temporary(arena);
    BaseAllocator& allocator = temporary;

    void* block = allocator.Allocate(24);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
    size_t used = arena.GetUsedBytes();

    allocator.Deallocate(block);
    EXPECT_EQ(arena.GetUsedBytes(), used);
    EXPECT_NE(allocator.Allocate(24), block) << "a freed block is not handed out again";

    arena.Purge(false);
    EXPECT_EQ(arena.GetUsedBytes(), 0u);
    EXPECT_EQ(allocator.Allocate(24), block) << "the purge reclaims it";
}

TEST(TemporaryAllocator, RecordsWithPointersAndDoublesAreAligned)
{
    LinearAllocator arena(4096);
    TemporaryAllocator allocator(arena);
    // A 1-byte allocation leaves the arena's offset unaligned, so the double needs padding in
    // front of it.
    allocator.Allocate(1);
    double* value = static_cast<double*>(allocator.Allocate(sizeof(double)));
    *value = 2.5; // misaligned storage would trip the sanitizer
    EXPECT_EQ(*value, 2.5);
}

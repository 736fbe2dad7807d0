#pragma once
#include <cstddef>
#include <vector>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

// Memory for the objects of one engine class that scenes make and destroy by the thousand (game objects and
// transforms, one each per hierarchy node). Making an object pops a freed block or cuts the next one from the
// newest region, instead of searching the heap's bins; the objects of one class lie together. Regions double
// from 64 KB to 2 MB, the large ones on huge pages, and are cut as they are used, so a pool that serves few
// objects stays small. Never shrinks: freed blocks serve the next objects. Serves requests up to the object
// size only. Safe from any thread.
class PooledObjectAllocator : public BaseAllocator
{
public:
    explicit PooledObjectAllocator(size_t objectSize);
    ~PooledObjectAllocator() override;
    PooledObjectAllocator(const PooledObjectAllocator&) = delete;
    PooledObjectAllocator& operator=(const PooledObjectAllocator&) = delete;

    // Null when size exceeds the object size or memory is exhausted.
    void* Allocate(size_t size) override;
    // Null is ignored; anything else must be a block of this pool.
    void Deallocate(void* pointer) override;

    size_t GetBlockSize() const { return m_BlockSize; }
    size_t GetRegionCount() const { return m_Regions.size(); }

private:
    bool AddRegion();

    Mutex m_Lock;
    size_t m_BlockSize;
    // Freed blocks, each holding the next one's address in its first word.
    void* m_FreeList = nullptr;
    // The uncut part of the newest region.
    char* m_Next = nullptr;
    char* m_End = nullptr;
    size_t m_NextRegionSize;
    std::vector<void*> m_Regions;
};

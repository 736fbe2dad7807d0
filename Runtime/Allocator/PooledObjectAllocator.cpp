/*
 * Implements the pool. The constructor rounds the object size up to a block size. Allocate pops
 * the free list first; otherwise it cuts the next block from the newest region, adding a region
 * when the rest is too short. Deallocate pushes blocks back onto the free list under the same
 * lock, and regions are freed only by the destructor.
 */
#include "Runtime/Allocator/PooledObjectAllocator.h"

#include <cstdlib>

#include "Runtime/Allocator/LargeRegion.h"

namespace
{
// Blocks keep the alignment malloc gives, which every engine class is built for.
const size_t kBlockAlignment = alignof(std::max_align_t);
const size_t kFirstRegionBytes = 64 * 1024;
} // namespace

// Example: with 16-byte alignment, an object of 40 bytes gets 48-byte blocks.
PooledObjectAllocator::PooledObjectAllocator(size_t objectSize)
    : m_BlockSize((objectSize + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment),
      m_NextRegionSize(kFirstRegionBytes)
{
    // Only an object size of 0 rounds below a pointer. The block must hold the free-list link, so
    // it is raised to one alignment unit.
    if (m_BlockSize < sizeof(void*))
        m_BlockSize = kBlockAlignment;
    // A block larger than 64 KB makes the first region a power-of-two multiple of 64 KB that holds
    // it; 100 KB gives 128 KB.
    while (m_NextRegionSize < m_BlockSize)
        m_NextRegionSize *= 2;
}

PooledObjectAllocator::~PooledObjectAllocator()
{
    for (void* region : m_Regions)
        free(region);
}

bool PooledObjectAllocator::AddRegion()
{
    char* region = static_cast<char*>(AllocateLargeRegion(m_NextRegionSize));
    if (!region)
        return false;
    m_Regions.push_back(region);
    m_Next = region;
    // The leftover of the previous region, which is smaller than a block, is abandoned.
    m_End = region + m_NextRegionSize;
    // Doubling stops once a region reaches 2 MB; later regions keep that size.
    if (m_NextRegionSize < kHugePageBytes)
        m_NextRegionSize *= 2;
    return true;
}

void* PooledObjectAllocator::Allocate(size_t size)
{
    // Checked before locking, since the block size never changes.
    if (size > m_BlockSize)
        return nullptr;
    Mutex::AutoLock lock(m_Lock);
    if (void* block = m_FreeList)
    {
        m_FreeList = *static_cast<void**>(block);
        return block;
    }
    // m_Next and m_End start null, so the first allocation with an empty free list always adds a
    // region.
    if (static_cast<size_t>(m_End - m_Next) < m_BlockSize && !AddRegion())
        return nullptr;
    void* block = m_Next;
    m_Next += m_BlockSize;
    return block;
}

void PooledObjectAllocator::Deallocate(void* pointer)
{
    if (!pointer)
        return;
    Mutex::AutoLock lock(m_Lock);
    *static_cast<void**>(pointer) = m_FreeList;
    m_FreeList = pointer;
}

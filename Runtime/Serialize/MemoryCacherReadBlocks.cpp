/*
 * Copies the caller's block addresses into the list; the blocks themselves are shared, not copied.
 */
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include "Runtime/Allocator/OxbelDefaultAllocator.h"

MemoryCacherReadBlocks::MemoryCacherReadBlocks(const std::vector<unsigned char*>& blocks, int totalSize)
    : MemoryBlockListCache(kBlockSize, totalSize, GetDefaultAllocator())
{
    m_Blocks.assign(blocks.begin(), blocks.end());
}

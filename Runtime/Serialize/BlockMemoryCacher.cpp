#include "Runtime/Serialize/BlockMemoryCacher.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"

BlockMemoryCacher::BlockMemoryCacher(BaseAllocator* allocator)
    : MemoryBlockListCache(kBlockSize, 0, allocator ? *allocator : GetDefaultAllocator()),
      m_Allocator(allocator ? allocator : &GetDefaultAllocator())
{
    m_Blocks.reserve(256);
}

BlockMemoryCacher::~BlockMemoryCacher()
{
    ResizeBlocks(0);
}

void BlockMemoryCacher::ResizeBlocks(int count)
{
    while (static_cast<int>(m_Blocks.size()) > count)
    {
        m_Allocator->Deallocate(m_Blocks.back());
        m_Blocks.pop_back();
    }
    while (static_cast<int>(m_Blocks.size()) < count)
    {
        unsigned char* block = static_cast<unsigned char*>(m_Allocator->Allocate(kBlockSize));
        memset(block, 0, kBlockSize);
        m_Blocks.push_back(block);
    }
}

void BlockMemoryCacher::LockCacheBlockForWrite(int block, unsigned char** start, unsigned char** end)
{
    ResizeBlocks(std::max(static_cast<int>(m_Blocks.size()), block + 1));
    *start = m_Blocks[block];
    *end = *start + kBlockSize;
}

void BlockMemoryCacher::SetFileLength(int length)
{
    m_Length = std::max(length, 0);
    ResizeBlocks(m_Length / kBlockSize + 1);
}

#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <algorithm>
#include <cstring>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(const std::vector<unsigned char*>& blocks, int totalSize)
    : m_Blocks(blocks), m_TotalSize(totalSize)
{
}

void MemoryCacherReadBlocks::LockCacheBlock(int block, unsigned char** start, unsigned char** end)
{
    long long remaining = static_cast<long long>(m_TotalSize) - static_cast<long long>(block) * kBlockSize;
    if (block < 0 || block >= static_cast<int>(m_Blocks.size()) || remaining <= 0)
    {
        // Outside the stream: an empty block, so the reader zero-fills instead of touching memory.
        *start = *end = nullptr;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + std::min<long long>(kBlockSize, remaining);
}

void MemoryCacherReadBlocks::DirectRead(unsigned char* destination, int position, int count)
{
    int end = std::min(position + count, m_TotalSize);
    while (position < end)
    {
        int block = position / kBlockSize;
        int offset = position % kBlockSize;
        int bytes = std::min(kBlockSize - offset, end - position);
        memcpy(destination, m_Blocks[block] + offset, bytes);
        destination += bytes;
        position += bytes;
    }
}

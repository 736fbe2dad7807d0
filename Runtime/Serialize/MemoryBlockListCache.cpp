/*
 * Serves block locks and direct copies over a list of in-memory blocks, bounded by the stream
 * length.
 */
#include "Runtime/Serialize/MemoryBlockListCache.h"

#include <algorithm>
#include <cstring>

void MemoryBlockListCache::LockCacheBlock(int block, unsigned char** start, unsigned char** end)
{
    // Computed in 64 bits so block times size cannot overflow; e.g. size 100, length 250: block 2
    // yields 50 bytes and block 3 yields null.
    long long remaining = static_cast<long long>(m_Length) - static_cast<long long>(block) * m_BlockSize;
    if (block < 0 || block >= static_cast<int>(m_Blocks.size()) || remaining <= 0)
    {
        *start = *end = nullptr;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + std::min<long long>(m_BlockSize, remaining);
}

void MemoryBlockListCache::DirectRead(unsigned char* destination, int position, int count)
{
    // E.g. size 100, length 250, position 150, count 200: end is clamped to 250, giving one
    // 50-byte copy from block 1 at offset 50.
    int end = std::min(position + count, m_Length);
    int block = position / m_BlockSize;
    int offset = position % m_BlockSize;
    // Only the first block starts inside; every later one is copied from its start.
    for (; position < end; ++block, offset = 0)
    {
        int bytes = std::min(m_BlockSize - offset, end - position);
        memcpy(destination, m_Blocks[block] + offset, bytes);
        destination += bytes;
        position += bytes;
    }
}

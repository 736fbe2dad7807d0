#pragma once
#include <vector>

#include "Runtime/Allocator/AllocatorAdapter.h"
#include "Runtime/Serialize/CacheBase.h"

// A stream held in memory as a list of equal-size blocks, the last one possibly partly used: the reads that
// the memory caches share. Derived classes fill m_Blocks and keep m_Length within the blocks they hold.
class MemoryBlockListCache : public CacheBase
{
public:
    // Outside the stream: an empty block, so the reader zero-fills instead of touching memory.
    void LockCacheBlock(int block, unsigned char** start, unsigned char** end) override;
    void UnlockCacheBlock(int) override {}
    int GetFileLength() const override { return m_Length; }
    // Copies what lies below the stream's length; the rest of destination is left as it is.
    void DirectRead(unsigned char* destination, int position, int count) override;
    int GetCacheSize() const override { return m_BlockSize; }

protected:
    // The array of block addresses takes its memory from allocator.
    MemoryBlockListCache(int blockSize, int length, BaseAllocator& allocator)
        : m_Blocks(AllocatorAdapter<unsigned char*>(allocator)), m_BlockSize(blockSize), m_Length(length)
    {
    }

    std::vector<unsigned char*, AllocatorAdapter<unsigned char*>> m_Blocks;
    int m_BlockSize;
    int m_Length;
};

#pragma once
#include <vector>

#include "Runtime/Serialize/MemoryBlockListCache.h"

// Read access to a file already in memory as a list of 102400-byte blocks (the last may be shorter).
// It does not own the blocks; their owner keeps them alive while the cacher is used.
class MemoryCacherReadBlocks : public MemoryBlockListCache
{
public:
    static constexpr int kBlockSize = 102400;

    MemoryCacherReadBlocks(const std::vector<unsigned char*>& blocks, int totalSize);

    void LockCacheBlockForWrite(int, unsigned char**, unsigned char**) override {}
    void SetFileLength(int) override {}
    std::string GetPathName() const override { return "none"; }
};

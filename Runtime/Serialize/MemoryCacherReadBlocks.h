#pragma once
#include <vector>

#include "Runtime/Serialize/CacheBase.h"

// Read access to a file already in memory as a list of 102400-byte blocks (the last may be shorter).
// It does not own the blocks; their owner keeps them alive while the cacher is used.
class MemoryCacherReadBlocks : public CacheBase
{
public:
    static constexpr int kBlockSize = 102400;

    MemoryCacherReadBlocks(const std::vector<unsigned char*>& blocks, int totalSize);

    void LockCacheBlock(int block, unsigned char** start, unsigned char** end) override;
    void LockCacheBlockForWrite(int, unsigned char**, unsigned char**) override {}
    void UnlockCacheBlock(int) override {}
    void SetFileLength(int) override {}
    int GetFileLength() const override { return m_TotalSize; }
    void DirectRead(unsigned char* destination, int position, int count) override;
    int GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "none"; }

private:
    std::vector<unsigned char*> m_Blocks;
    int m_TotalSize;
};

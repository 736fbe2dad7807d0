#pragma once
#include <vector>

#include "Runtime/Serialize/CacheBase.h"

class BaseAllocator;

// A growable memory stream of 256-byte blocks: objects are written into it and read back from it when
// they are cloned. Blocks come from the given allocator (a temporary one while cloning) and are freed
// through it when the stream shrinks or dies.
class BlockMemoryCacher : public CacheBase
{
public:
    static constexpr int kBlockSize = 256;

    // A null allocator means the default allocator.
    explicit BlockMemoryCacher(BaseAllocator* allocator = nullptr);
    ~BlockMemoryCacher() override;
    BlockMemoryCacher(const BlockMemoryCacher&) = delete;
    BlockMemoryCacher& operator=(const BlockMemoryCacher&) = delete;

    void LockCacheBlock(int block, unsigned char** start, unsigned char** end) override;
    void LockCacheBlockForWrite(int block, unsigned char** start, unsigned char** end) override;
    void UnlockCacheBlock(int) override {}
    void SetFileLength(int length) override;
    int GetFileLength() const override { return m_Length; }
    void DirectRead(unsigned char* destination, int position, int count) override;
    int GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }

    int GetBlockCount() const { return static_cast<int>(m_Blocks.size()); }

private:
    void ResizeBlocks(int count);

    int m_Length;
    BaseAllocator* m_Allocator;
    std::vector<unsigned char*> m_Blocks;
};

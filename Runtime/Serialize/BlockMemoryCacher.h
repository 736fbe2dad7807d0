#pragma once
#include <vector>

#include "Runtime/Serialize/MemoryBlockListCache.h"

class BaseAllocator;

// A growable memory stream of 256-byte blocks: objects are written into it and read back from it when
// they are cloned. Blocks, and the array of their addresses, come from the given allocator (a temporary one
// while cloning) and are freed through it when the stream shrinks or dies.
class BlockMemoryCacher : public MemoryBlockListCache
{
public:
    static constexpr int kBlockSize = 256;

    // A null allocator means the default allocator.
    explicit BlockMemoryCacher(BaseAllocator* allocator = nullptr);
    ~BlockMemoryCacher() override;
    BlockMemoryCacher(const BlockMemoryCacher&) = delete;
    BlockMemoryCacher& operator=(const BlockMemoryCacher&) = delete;

    void LockCacheBlockForWrite(int block, unsigned char** start, unsigned char** end) override;
    void SetFileLength(int length) override;
    std::string GetPathName() const override { return "MemoryStream"; }

    int GetBlockCount() const { return static_cast<int>(m_Blocks.size()); }

private:
    void ResizeBlocks(int count);

    BaseAllocator* m_Allocator;
};

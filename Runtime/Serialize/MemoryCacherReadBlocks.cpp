#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

MemoryCacherReadBlocks::MemoryCacherReadBlocks(const std::vector<unsigned char*>& blocks, int totalSize)
    : MemoryBlockListCache(kBlockSize, totalSize)
{
    m_Blocks = blocks;
}

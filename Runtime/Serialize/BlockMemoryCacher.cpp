#include "Runtime/Serialize/BlockMemoryCacher.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"

BlockMemoryCacher::BlockMemoryCacher(BaseAllocator* allocator)
    : m_Length(0), m_Allocator(allocator ? allocator : &GetDefaultAllocator())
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

void BlockMemoryCacher::LockCacheBlock(int block, unsigned char** start, unsigned char** end)
{
    long long remaining = static_cast<long long>(m_Length) - static_cast<long long>(block) * kBlockSize;
    if (block < 0 || block >= static_cast<int>(m_Blocks.size()) || remaining <= 0)
    {
        *start = *end = nullptr;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + std::min<long long>(kBlockSize, remaining);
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

void BlockMemoryCacher::DirectRead(unsigned char* destination, int position, int count)
{
    int end = std::min(position + count, m_Length);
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

/*
 * Hands out fixed-size blocks from malloc'd bubbles through a singly linked free list whose links
 * sit in the first pointer-sized bytes of each free block. The constructor fixes the block and
 * bubble sizes and adds the first bubble. Allocate pops the head of the list and adds a bubble
 * when the list is empty; Deallocate pushes a block back on the front. Bubbles are only released
 * all together, by DeallocateAll or the destructor, and both leave the list empty.
 */
#include "Runtime/Utilities/MemoryPool.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kMemoryPoolFile = "Runtime/Utilities/MemoryPool";

// Block starts need not be pointer-aligned (20-byte blocks), so links are copied bytewise.
void* ReadLink(const void* block)
{
    void* next;
    memcpy(&next, block, sizeof(next));
    return next;
}

void WriteLink(void* block, void* next)
{
    memcpy(block, &next, sizeof(next));
}
} // namespace

MemoryPool::MemoryPool(bool, const char*, int blockSize, int bubbleSize)
    : m_HeadOfFreeList(nullptr), m_AllowGrowing(true)
{
    // Clamped up to kMinimumBlockSize so that a free block can hold its link: blockSize 20 stays
    // 20, and blockSize 2 becomes sizeof(void*).
    m_BlockSize = blockSize < static_cast<int>(kMinimumBlockSize) ? kMinimumBlockSize : static_cast<size_t>(blockSize);
    // A bubble holds at least one block, so every bubble added serves an allocation.
    m_BubbleSize = bubbleSize < static_cast<int>(m_BlockSize) ? m_BlockSize : static_cast<size_t>(bubbleSize);
    // Integer division drops the tail: 0x8000 bytes of 20-byte blocks give 1638 blocks, and the
    // last 8 bytes go unused.
    m_BlocksPerBubble = m_BubbleSize / m_BlockSize;
    AllocNewBubble();
}

MemoryPool::MemoryPool(const char* name, int blockSize, int bubbleSize) : MemoryPool(true, name, blockSize, bubbleSize)
{
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
}

void MemoryPool::AllocNewBubble()
{
    if (!m_AllowGrowing)
        return;
    char* bubble = static_cast<char*>(malloc(m_BubbleSize));
    if (bubble == nullptr)
    {
        ReportLogMessage("out of memory!", 0, kMemoryPoolFile, 102, kLogModeError);
        return;
    }
    m_Bubbles.push_back(bubble);

    // The newest bubble's blocks are handed out first, in ascending address order, then the older free ones.
    for (size_t i = 0; i + 1 < m_BlocksPerBubble; ++i)
        WriteLink(bubble + i * m_BlockSize, bubble + (i + 1) * m_BlockSize);
    // The last new block links to the old head, so older free blocks follow this bubble's blocks.
    WriteLink(bubble + (m_BlocksPerBubble - 1) * m_BlockSize, m_HeadOfFreeList);
    m_HeadOfFreeList = bubble;
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > m_BlockSize)
    {
        ReportLogMessage("requested larger amount than block size!", 0, kMemoryPoolFile, 121, kLogModeError);
        return nullptr;
    }
    if (m_HeadOfFreeList == nullptr)
    {
        AllocNewBubble();
        // The list is still empty when malloc failed or growing is off.
        if (m_HeadOfFreeList == nullptr)
            return nullptr;
    }
    void* block = m_HeadOfFreeList;
    m_HeadOfFreeList = ReadLink(block);
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    // The block goes on the front, so the block freed last is the next one handed out.
    WriteLink(block, m_HeadOfFreeList);
    m_HeadOfFreeList = block;
}

void MemoryPool::DeallocateAll()
{
    for (void* bubble : m_Bubbles)
        free(bubble);
    m_Bubbles.clear();
    // The links pointed into the freed bubbles, so the list is emptied; a later Allocate starts a
    // new bubble.
    m_HeadOfFreeList = nullptr;
}

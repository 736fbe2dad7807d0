#pragma once
#include <cstddef>
#include <vector>

// Fixed-size blocks carved from "bubbles" of heap memory: allocation and release are a pointer pop or push.
// A pool grows one bubble at a time and never shrinks; freed blocks go back to its free list. Not locked:
// a pool shared between threads is guarded by its owner's lock.
//
// Blocks lie blockSize bytes apart from a malloc'd start, so choose a block size that is a multiple of the
// alignment the records need.
class MemoryPool
{
public:
    // The flag and the name only document the pool at its point of creation; they are not kept.
    MemoryPool(bool flag, const char* name, int blockSize, int bubbleSize);
    MemoryPool(const char* name, int blockSize, int bubbleSize);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // One block, or null when size exceeds the block size (reported) or the heap is exhausted. The block's
    // contents are not cleared.
    void* Allocate(size_t size);
    void* Allocate() { return Allocate(m_BlockSize); }
    // Null is ignored. The block is not checked to be this pool's.
    void Deallocate(void* block);
    // Frees every bubble; every block handed out becomes invalid.
    void DeallocateAll();

    size_t GetBlockSize() const { return m_BlockSize; }
    size_t GetBubbleSize() const { return m_BubbleSize; }
    size_t GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }

    // A free block holds the link to the next free block in its first bytes, so no block is smaller.
    static const size_t kMinimumBlockSize = sizeof(void*);

private:
    void AllocNewBubble();

    size_t m_BlockSize;
    size_t m_BubbleSize;
    size_t m_BlocksPerBubble;
    std::vector<void*> m_Bubbles;
    void* m_HeadOfFreeList;
    bool m_AllowGrowing;
};

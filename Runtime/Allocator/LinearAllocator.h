#pragma once
#include <cstddef>
#include <vector>

// A bump allocator over a list of heap blocks. Nothing is freed singly: Purge releases the memory of a whole
// phase at once. Not locked: one thread at a time.
class LinearAllocator
{
public:
    explicit LinearAllocator(size_t blockSize);
    ~LinearAllocator();
    LinearAllocator(const LinearAllocator&) = delete;
    LinearAllocator& operator=(const LinearAllocator&) = delete;

    // Memory aligned to alignment (a power of two) from the last block; when the request does not fit, a new
    // block of at least the default block size is added first. Null only when the heap is exhausted.
    void* Allocate(size_t size, size_t alignment);
    // A point in the allocator's history; Rewind gives back what was allocated after it.
    struct Mark
    {
        size_t blockCount;
        size_t used;
    };
    Mark GetMark() const;
    // Makes the memory allocated since mark (taken from this allocator, and not purged since) free for reuse.
    // Blocks added after the mark are kept, empty, for the allocations that follow.
    void Rewind(const Mark& mark);
    // full: frees every block. Otherwise frees all blocks but the first and rewinds the first, so that a
    // steady state makes no heap call.
    void Purge(bool full = false);

    size_t GetBlockCount() const { return m_Blocks.size(); }
    size_t GetDefaultBlockSize() const { return m_BlockSize; }
    // Bytes handed out (alignment padding included) since the last purge.
    size_t GetUsedBytes() const;

private:
    struct Block
    {
        char* start;
        size_t used;
        size_t size;
    };

    bool AddBlock(size_t size);

    std::vector<Block> m_Blocks;
    size_t m_BlockSize;
};

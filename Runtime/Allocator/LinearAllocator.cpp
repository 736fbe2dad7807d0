/*
 * Implements the bump allocator. Allocate carves memory from the last block and adds a new heap
 * block when the request does not fit there. GetMark and Rewind record and restore the fill of the
 * blocks. Purge frees blocks from the back. Blocks stay in the vector in the order they were
 * added, and only the last one is ever allocated from.
 */
#include "Runtime/Allocator/LinearAllocator.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// Rounds value up to a multiple of alignment; the mask only works for a power of two. Example: 13
// with alignment 8 becomes 16, and 16 stays 16.
size_t AlignUp(uintptr_t value, size_t alignment)
{
    return static_cast<size_t>((value + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1));
}
} // namespace

LinearAllocator::LinearAllocator(size_t blockSize) : m_BlockSize(blockSize) {}

LinearAllocator::~LinearAllocator()
{
    Purge(true);
}

bool LinearAllocator::AddBlock(size_t size)
{
    char* start = static_cast<char*>(malloc(size));
    if (start == nullptr)
        return false;
    m_Blocks.push_back(Block{start, 0, size});
    return true;
}

void* LinearAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    if (!m_Blocks.empty())
    {
        Block& block = m_Blocks.back();
        uintptr_t base = reinterpret_cast<uintptr_t>(block.start);
        // The absolute address is aligned, not the offset, so a block whose start is only
        // 16-aligned still yields a 64-aligned pointer. The two-part test below avoids the
        // overflow that offset + size could cause.
        size_t offset = AlignUp(base + block.used, alignment) - base;
        if (offset <= block.size && size <= block.size - offset)
        {
            block.used = offset + size;
            return block.start + offset;
        }
    }
    // A block start is aligned for any standard type; a larger alignment needs room to move the start.
    size_t padding = alignment > alignof(std::max_align_t) ? alignment - 1 : 0;
    // Example: alignment 64 adds 63 bytes, the most that AlignUp can skip at the start of a fresh
    // block.
    size_t needed = size + padding;
    // needed < size catches a wrap-around of size + padding. A request larger than the default
    // block gets a block of exactly its own size.
    if (needed < size || !AddBlock(needed > m_BlockSize ? needed : m_BlockSize))
        return nullptr;
    // The unused tail of the previous block is left behind, because allocation never goes back to
    // an earlier block.
    Block& block = m_Blocks.back();
    uintptr_t base = reinterpret_cast<uintptr_t>(block.start);
    size_t offset = AlignUp(base, alignment) - base;
    block.used = offset + size;
    return block.start + offset;
}

LinearAllocator::Mark LinearAllocator::GetMark() const
{
    return Mark{m_Blocks.size(), m_Blocks.empty() ? 0 : m_Blocks.back().used};
}

void LinearAllocator::Rewind(const Mark& mark)
{
    // A mark that names more blocks than exist, such as one taken before a purge, is ignored.
    if (mark.blockCount > m_Blocks.size())
        return;
    for (size_t i = mark.blockCount; i < m_Blocks.size(); ++i)
        m_Blocks[i].used = 0;
    // Later blocks are reused first: Allocate only ever takes from the last one.
    if (mark.blockCount > 0 && mark.blockCount == m_Blocks.size())
        m_Blocks.back().used = mark.used;
}

void LinearAllocator::Purge(bool full)
{
    // A partial purge keeps the oldest block, so a steady frame keeps reusing that same block.
    size_t keep = full ? 0 : 1;
    while (m_Blocks.size() > keep)
    {
        free(m_Blocks.back().start);
        m_Blocks.pop_back();
    }
    if (!m_Blocks.empty())
        m_Blocks.front().used = 0;
    // The vector's own storage is released only on a full purge.
    if (full)
        m_Blocks.shrink_to_fit();
}

size_t LinearAllocator::GetUsedBytes() const
{
    size_t used = 0;
    for (const Block& block : m_Blocks)
        used += block.used;
    return used;
}

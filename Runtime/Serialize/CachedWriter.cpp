/*
 * Implements the slow paths of the block-cache writer. SetPosition locks the block that holds a
 * position, unlocking the previous one, and records that block's writable span. WriteSlow copies
 * as much as each locked block takes, then moves on to the next block. CompleteWriting unlocks the
 * block and sets the cache's file length to the final position. InitWrite must be called first,
 * because SetPosition uses the cache.
 */
#include "Runtime/Serialize/CachedWriter.h"

#include <algorithm>

#include "Runtime/Serialize/CacheBase.h"

// Starts with no block locked (-1) and a nonzero block size.
CachedWriter::CachedWriter() : m_Data(nullptr), m_Offset(0), m_Length(0), m_Block(-1), m_BlockSize(4), m_Cache(nullptr)
{
}

CachedWriter::~CachedWriter()
{
    if (m_Cache && m_Block >= 0)
        m_Cache->UnlockCacheBlock(m_Block);
}

void CachedWriter::InitWrite(CacheBase& cache)
{
    m_Cache = &cache;
    // A cache size below 4 is raised to 4, which keeps the division in SetPosition nonzero.
    m_BlockSize = std::max(cache.GetCacheSize(), 4);
    m_Block = -1;
    SetPosition(0);
}

int CachedWriter::CompleteWriting()
{
    int position = GetPosition();
    if (m_Cache)
    {
        if (m_Block >= 0)
            m_Cache->UnlockCacheBlock(m_Block);
        m_Cache->SetFileLength(position);
    }
    m_Block = -1;
    m_Offset = 0;
    m_Data = nullptr;
    m_Length = 0;
    return position;
}

void CachedWriter::SetPosition(int position)
{
    // Negative positions count as 0. For example, with block size 4096, position 10000 gives block
    // 2 and offset 10000 - 8192 = 1808.
    int block = std::max(position, 0) / m_BlockSize;
    if (block != m_Block)
    {
        if (m_Block >= 0)
            m_Cache->UnlockCacheBlock(m_Block);
        unsigned char* start = nullptr;
        unsigned char* end = nullptr;
        m_Cache->LockCacheBlockForWrite(block, &start, &end);
        m_Block = block;
        m_Data = start;
        m_Length = static_cast<int>(end - start);
    }
    m_Offset = std::max(position, 0) - block * m_BlockSize;
}

void CachedWriter::WriteSlow(const unsigned char* data, int count)
{
    while (count > 0)
    {
        // room is 0 when the cursor sits at the block end. In that case nothing is copied, and the
        // SetPosition call below moves the cursor into the next block.
        int room = std::max(m_Length - m_Offset, 0);
        int bytes = std::min(room, count);
        if (bytes > 0)
            memcpy(m_Data + m_Offset, data, static_cast<size_t>(bytes));
        data += bytes;
        count -= bytes;
        SetPosition(GetPosition() + bytes);
        // Stops when the newly locked block still has no room, so a cache that hands out empty
        // blocks cannot loop forever.
        if (bytes == 0 && count > 0 && m_Length <= m_Offset)
            return; // the cache gives no writable block: nothing more can be stored
    }
}

void CachedWriter::Align()
{
    static const unsigned char kZeros[4] = {};
    // Position 10 gives (4 - 2) & 3 = 2 bytes of padding; position 12 gives 0.
    int padding = (4 - (GetPosition() & 3)) & 3;
    if (padding)
        Write(kZeros, padding);
}

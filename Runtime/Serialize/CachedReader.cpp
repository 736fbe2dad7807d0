#define OXBEL_LOG_FILE "Runtime/Serialize/CacheWrap"
#include "Runtime/Serialize/CachedReader.h"

#include <algorithm>

#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Utilities/LogAssert.h"

CachedReader::CachedReader()
    : m_Data(nullptr), m_Offset(0), m_Length(0), m_Cache(nullptr), m_Block(-1), m_BlockSize(1), m_RangeStart(0),
      m_RangeEnd(0), m_OutOfBounds(false)
{
}

CachedReader::~CachedReader()
{
    UnlockBlock();
}

void CachedReader::InitRead(CacheBase& cache, int start, int size)
{
    UnlockBlock();
    m_Cache = &cache;
    m_BlockSize = std::max(cache.GetCacheSize(), 4);
    m_RangeStart = start;
    m_RangeEnd = static_cast<int>(std::min<long long>(static_cast<long long>(start) + std::max(size, 0), 0x7fffffff));
    m_OutOfBounds = false;
    m_Offset = 0;
    SetPosition(start);
}

int CachedReader::End()
{
    int position = GetPosition();
    CheckBounds(position, 0);
    UnlockBlock();
    m_Offset = 0;
    return position;
}

void CachedReader::LockBlock(int block)
{
    unsigned char* start = nullptr;
    unsigned char* end = nullptr;
    m_Cache->LockCacheBlock(block, &start, &end);
    m_Block = block;
    m_Data = start;
    // Clamped to the range, so every read that leaves the object's bytes takes the checked slow path.
    long long blockStart = static_cast<long long>(block) * m_BlockSize;
    long long readable = std::min<long long>(end - start, m_RangeEnd - blockStart);
    m_Length = static_cast<int>(std::max<long long>(readable, 0));
}

void CachedReader::UnlockBlock()
{
    if (m_Block >= 0 && m_Cache)
        m_Cache->UnlockCacheBlock(m_Block);
    m_Block = -1;
    m_Data = nullptr;
    m_Length = 0;
}

void CachedReader::SetPosition(int position)
{
    CheckBounds(position, 0);
    if (position < 0)
        return;
    int block = position / m_BlockSize;
    if (block != m_Block)
    {
        UnlockBlock();
        LockBlock(block);
    }
    m_Offset = position - block * m_BlockSize;
}

int CachedReader::GetBytesLeft() const
{
    return std::max(m_RangeEnd - GetPosition(), 0);
}

void CachedReader::ReportCorrupted(const std::string& detail)
{
    if (m_OutOfBounds)
        return;
    m_OutOfBounds = true;
    std::string path = m_Cache ? m_Cache->GetPathName() : std::string();
    ReportLogMessageString("The file '" + path + "' is corrupted! Remove it and launch oxbel again!\n[" + detail + "]",
                           0, OXBEL_LOG_FILE, __LINE__, kLogModeFatalError);
}

bool CachedReader::CheckBounds(int position, int size)
{
    if (m_OutOfBounds)
        return false;
    unsigned long long end =
        static_cast<unsigned int>(position) + static_cast<unsigned long long>(static_cast<unsigned int>(size));
    if (end > static_cast<unsigned int>(m_Cache->GetFileLength()) || end > static_cast<unsigned int>(m_RangeEnd) ||
        static_cast<unsigned int>(position) < static_cast<unsigned int>(m_RangeStart))
    {
        ReportCorrupted("Position out of bounds!");
        return false;
    }
    return true;
}

void CachedReader::ReadSlow(unsigned char* destination, int count)
{
    if (count <= 0)
        return;
    if (!CheckBounds(GetPosition(), count))
    {
        memset(destination, 0, static_cast<size_t>(count));
        return;
    }
    CopyFromBlocks(destination, GetPosition(), count);
}

// The range check passed, so every byte of [position, position + count) lies in the cache.
void CachedReader::CopyFromBlocks(unsigned char* destination, int position, int count)
{
    // Head: up to the next block boundary.
    if (position % m_BlockSize != 0)
    {
        SetPosition(position);
        int head = std::min(count, m_Length - m_Offset);
        memcpy(destination, m_Data + m_Offset, static_cast<size_t>(head));
        destination += head;
        position += head;
        count -= head;
        m_Offset += head;
    }
    // Whole blocks straight from the stream, bypassing the block cache.
    int wholeBlocks = count / m_BlockSize;
    if (wholeBlocks > 0)
    {
        int bytes = wholeBlocks * m_BlockSize;
        m_Cache->DirectRead(destination, position, bytes);
        destination += bytes;
        position += bytes;
        count -= bytes;
    }
    SetPosition(position);
    // Tail: what remains lies in the block now locked.
    if (count > 0)
    {
        memcpy(destination, m_Data + m_Offset, static_cast<size_t>(count));
        m_Offset += count;
    }
}

void CachedReader::AlignAtRangeEnd(int aligned)
{
    int rangeEndInBlock = m_RangeEnd - m_Block * m_BlockSize;
    // Past the end already: the position stays out of the range and End reports it.
    if (m_Block >= 0 && m_Offset <= rangeEndInBlock && aligned > rangeEndInBlock)
        aligned = rangeEndInBlock;
    m_Offset = aligned;
}

void CachedReader::Skip(int count)
{
    if (count >= 0 && count <= m_Length - m_Offset)
        m_Offset += count;
    else
        SetPosition(static_cast<int>(std::min<long long>(static_cast<long long>(GetPosition()) + count, 0x7fffffff)));
}

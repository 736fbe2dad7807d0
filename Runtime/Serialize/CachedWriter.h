#pragma once
#include <cstring>

class CacheBase;

// Cursor through which the binary write transfer writes one object into a block cache, one locked block at
// a time. A write that would end exactly on a block end takes the slow path, so the cursor never rests there.
class CachedWriter
{
public:
    CachedWriter();
    ~CachedWriter();
    CachedWriter(const CachedWriter&) = delete;
    CachedWriter& operator=(const CachedWriter&) = delete;

    // Starts writing at position 0 of cache.
    void InitWrite(CacheBase& cache);
    // Releases the block and sets the cache's length to the final position; returns that position.
    int CompleteWriting();

    void SetPosition(int position);
    int GetPosition() const { return m_Block * m_BlockSize + m_Offset; }

    void Write(const void* data, int count)
    {
        if (count > 0 && m_Offset + count < m_Length)
        {
            memcpy(m_Data + m_Offset, data, static_cast<size_t>(count));
            m_Offset += count;
        }
        else
            WriteSlow(static_cast<const unsigned char*>(data), count);
    }
    template <class T> void Write(const T& value) { Write(&value, static_cast<int>(sizeof(T))); }
    // Writes zero bytes until the absolute position is a multiple of 4.
    void Align();

    CacheBase* GetCache() const { return m_Cache; }

private:
    void WriteSlow(const unsigned char* data, int count);

    unsigned char* m_Data;
    int m_Offset;
    int m_Length;
    int m_Block;
    int m_BlockSize;
    CacheBase* m_Cache;
};

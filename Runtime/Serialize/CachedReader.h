#pragma once
#include <cstring>
#include <string>

class CacheBase;

// Cursor through which the binary read transfers read one object: a permitted byte range of a block cache,
// read one locked block at a time. Reads outside the range never fail: they fill the destination with zeros
// and report the file as corrupted, once per reader. Small reads touch only the cursor and the block bounds.
class CachedReader
{
public:
    CachedReader();
    ~CachedReader();
    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;

    // Binds the reader to [start, start + size) of cache and moves to start.
    void InitRead(CacheBase& cache, int start, int size);
    // Checks the final position, releases the block and returns the final absolute position.
    int End();

    void SetPosition(int position);
    int GetPosition() const { return m_Block * m_BlockSize + m_Offset; }
    // Bytes between the position and the end of the range (0 when past it).
    int GetBytesLeft() const;

    void Read(void* destination, int count)
    {
        if (count > 0 && count <= m_Length - m_Offset)
        {
            memcpy(destination, m_Data + m_Offset, static_cast<size_t>(count));
            m_Offset += count;
        }
        else
            ReadSlow(static_cast<unsigned char*>(destination), count);
    }
    template <class T> void Read(T& value) { Read(&value, static_cast<int>(sizeof(T))); }
    void Skip(int count);
    // Moves the absolute position up to the next multiple of 4 (block sizes are multiples of 4). An alignment
    // that would run past the end of the range stops at the end: a record may end on an unpadded field.
    void Align()
    {
        int aligned = (m_Offset + 3) & ~3;
        if (aligned <= m_Length)
            m_Offset = aligned;
        else
            AlignAtRangeEnd(aligned);
    }

    // True once the reader went out of its range; later reads are zero-filled without a new report.
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // Reports the file as corrupted with the detail in brackets (once per reader) and stops reading.
    void ReportCorrupted(const std::string& detail);
    CacheBase* GetCache() const { return m_Cache; }

private:
    void LockBlock(int block);
    void UnlockBlock();
    bool CheckBounds(int position, int size);
    void AlignAtRangeEnd(int aligned);
    void ReadSlow(unsigned char* destination, int count);
    void CopyFromBlocks(unsigned char* destination, int position, int count);

    unsigned char* m_Data; // start of the locked block
    int m_Offset;          // cursor inside the block; may pass m_Length
    int m_Length;          // readable bytes of the block, clamped to the range end
    CacheBase* m_Cache;
    int m_Block; // -1 when none is locked
    int m_BlockSize;
    int m_RangeStart;
    int m_RangeEnd;
    bool m_OutOfBounds;
};

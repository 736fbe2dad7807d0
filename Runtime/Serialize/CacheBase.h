#pragma once
#include <string>

// A byte stream divided into fixed-size blocks, read and written one locked block at a time by
// CachedReader and CachedWriter. Implementations: a file on disk, blocks already in memory, a growable
// memory stream.
class CacheBase
{
public:
    virtual ~CacheBase() = default;

    // Makes block index readable; [start, end) are its bytes (shorter than the block size at the end).
    virtual void LockCacheBlock(int block, unsigned char** start, unsigned char** end) = 0;
    // Makes block index writable, growing the stream when needed.
    virtual void LockCacheBlockForWrite(int block, unsigned char** start, unsigned char** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual void SetFileLength(int length) = 0;
    virtual int GetFileLength() const = 0;
    // count bytes from position straight from the stream, bypassing the blocks.
    virtual void DirectRead(unsigned char* destination, int position, int count) = 0;
    virtual int GetCacheSize() const = 0;
    // The name used in messages.
    virtual std::string GetPathName() const = 0;
};

#pragma once
#include <map>
#include <string>

#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Utilities/File.h"

// A file on disk read in fixed-size blocks, keeping at most a limit of unlocked blocks (least recently
// used replaced first). The file is opened lazily through a process-wide table of 5 open files.
// No lock of its own: the persistent manager serialises every read under its lock.
class FileCacherRead : public CacheBase
{
public:
    // The length is measured now: a file that grows later is read only up to this length.
    FileCacherRead(const std::string& path, int blockSize, int blockLimit);
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    void LockCacheBlock(int block, unsigned char** start, unsigned char** end) override;
    void LockCacheBlockForWrite(int, unsigned char**, unsigned char**) override {}
    void UnlockCacheBlock(int block) override;
    void SetFileLength(int) override {}
    int GetFileLength() const override { return m_FileLength; }
    void DirectRead(unsigned char* destination, int position, int count) override;
    int GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return m_Path; }

    // Blocks currently held (tests and diagnostics).
    int GetCachedBlockCount() const { return static_cast<int>(m_Blocks.size()); }

private:
    struct Block
    {
        unsigned char* data;
        int lockCount;
        int stamp;
    };

    int BlockBytes(int block) const;
    void ReadFromFile(int position, unsigned char* destination, int count);
    void FreeLeastRecentlyUsedBlock();

    std::map<int, Block> m_Blocks;
    int m_BlockSize;
    int m_BlockLimit;
    int m_FileLength;
    int m_UseCounter;
    std::string m_Path;
    File m_File;
};

// Open-file table: true when the file behind path is currently held open by a cacher (tests).
bool IsFileOpenInReadCacheTable(const std::string& path);

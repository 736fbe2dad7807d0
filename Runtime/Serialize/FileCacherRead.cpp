// Implements a read cache over one file. Blocks are read on demand into zero-filled buffers, kept
// in a map by index with lock counts and use stamps. Unlocked blocks are evicted least recently
// used once the map reaches its limit. A process-wide table of five slots bounds how many of these
// cachers' files are open at once, and a file closed by that table is reopened on its next read.
// DirectRead reads straight from the file without using blocks.
#define OXBEL_LOG_FILE "Runtime/Serialize/FileCache"
#include "Runtime/Serialize/FileCacherRead.h"

#include <algorithm>
#include <mutex>

#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Bounds how many files the read cachers keep open at once; the least recently used one is closed.
const int kOpenFileSlots = 5;

// Each slot pairs a cacher's File with the counter value at its last use; a stamp of 0 marks a
// free slot.
struct OpenFileTable
{
    File* files[kOpenFileSlots] = {};
    int stamps[kOpenFileSlots] = {};
    int counter = 0;
    std::mutex mutex;
};

OpenFileTable& GetOpenFileTable()
{
    // A function-local static is initialized once, even with concurrent first calls.
    static OpenFileTable table;
    return table;
}

// Makes sure file is open for reading at path, closing the least recently used file when all slots are taken.
void AcquireOpenFile(File& file, const std::string& path)
{
    OpenFileTable& table = GetOpenFileTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // The counter grows on every acquire, so stamps order the slots by last use and used slots
    // never hold 0.
    table.counter++;
    for (int i = 0; i < kOpenFileSlots; ++i)
    {
        if (table.files[i] == &file)
        {
            table.stamps[i] = table.counter;
            return;
        }
    }
    // Picks the slot with the smallest stamp. Free slots have stamp 0, so they are taken before
    // any open file is closed.
    int slot = 0;
    for (int i = 1; i < kOpenFileSlots; ++i)
        if (table.stamps[i] < table.stamps[slot])
            slot = i;
    // The evicted file is closed; its cacher reopens it through this function on its next read.
    if (table.files[slot])
        table.files[slot]->Close();
    table.files[slot] = &file;
    table.stamps[slot] = table.counter;
    // An open failure is only logged, and the file stays recorded in the slot.
    if (!file.Open(path, File::kReadPermission, File::kSilentReturnOnOpenFail))
        ErrorString(Format("Could not open file %s for read", path.c_str()));
}

void ReleaseOpenFile(File& file)
{
    OpenFileTable& table = GetOpenFileTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (int i = 0; i < kOpenFileSlots; ++i)
    {
        if (table.files[i] == &file)
        {
            file.Close();
            table.files[i] = nullptr;
            table.stamps[i] = 0;
        }
    }
}
} // namespace

bool IsFileOpenInReadCacheTable(const std::string& path)
{
    OpenFileTable& table = GetOpenFileTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // FileCacherRead stores absolute paths, so the query is made absolute before comparing.
    std::string absolute = MakeAbsolutePath(path);
    for (File* file : table.files)
        if (file && file->IsOpen() && file->GetPath() == absolute)
            return true;
    return false;
}

FileCacherRead::FileCacherRead(const std::string& path, int blockSize, int blockLimit)
    : m_BlockSize(std::max(blockSize, 4)), m_BlockLimit(blockLimit), m_FileLength(0), m_UseCounter(0),
      m_Path(MakeAbsolutePath(path))
{
    // The length is taken once, at construction.
    m_FileLength = ::GetFileLength(m_Path);
}

FileCacherRead::~FileCacherRead()
{
    ReleaseOpenFile(m_File);
    for (auto& entry : m_Blocks)
        delete[] entry.second.data;
}

int FileCacherRead::BlockBytes(int block) const
{
    // long long keeps block * m_BlockSize from overflowing. With length 10000 and block size 4096,
    // block 2 gives 1808 bytes and block 3 gives 0, the negative value being clamped.
    long long remaining = static_cast<long long>(m_FileLength) - static_cast<long long>(block) * m_BlockSize;
    return static_cast<int>(std::clamp<long long>(remaining, 0, m_BlockSize));
}

void FileCacherRead::ReadFromFile(int position, unsigned char* destination, int count)
{
    AcquireOpenFile(m_File, m_Path);
    m_File.Read(position, destination, count);
}

void FileCacherRead::LockCacheBlock(int block, unsigned char** start, unsigned char** end)
{
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
    {
        // Evicts before adding when the map is full. If every block is locked, nothing is freed
        // and the map grows past the limit.
        if (static_cast<int>(m_Blocks.size()) >= m_BlockLimit)
            FreeLeastRecentlyUsedBlock();
        // The () zero-fills the buffer, so bytes past the end of the file read as zeros.
        Block record = {new unsigned char[m_BlockSize](), 0, 0};
        int bytes = BlockBytes(block);
        if (bytes >= 1)
            ReadFromFile(block * m_BlockSize, record.data, bytes);
        found = m_Blocks.emplace(block, record).first;
    }
    // The stamp and lock count are updated on every lock, including blocks already cached.
    m_UseCounter++;
    found->second.stamp = m_UseCounter;
    found->second.lockCount++;
    *start = found->second.data;
    *end = found->second.data + BlockBytes(block);
}

void FileCacherRead::UnlockCacheBlock(int block)
{
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
        return;
    found->second.lockCount--;
    // An unlock can shrink a map that grew past the limit while all of its blocks were locked.
    if (found->second.lockCount <= 0 && static_cast<int>(m_Blocks.size()) > m_BlockLimit)
        FreeLeastRecentlyUsedBlock();
}

void FileCacherRead::FreeLeastRecentlyUsedBlock()
{
    // Only unlocked blocks qualify; the one with the oldest stamp is freed.
    auto victim = m_Blocks.end();
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
    {
        // The map is ordered by index, so on equal stamps the lowest index stays the victim.
        if (it->second.lockCount <= 0 && (victim == m_Blocks.end() || it->second.stamp < victim->second.stamp))
            victim = it;
    }
    if (victim == m_Blocks.end())
        return;
    delete[] victim->second.data;
    m_Blocks.erase(victim);
}

void FileCacherRead::DirectRead(unsigned char* destination, int position, int count)
{
    if (count > m_FileLength - position)
        ReportLogMessage("m_FileSize - position < size", 0, OXBEL_LOG_FILE, __LINE__, kLogModeFatalError);
    ReadFromFile(position, destination, count);
}

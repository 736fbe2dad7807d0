// Implements the disk variant of the compressed stream. Each decoded step is split among the
// contained files it overlaps, in offset order, and written to one file per entry in a temporary
// cache folder. The first step also checks cache space for the announced size and parses the
// directory. Finish creates the files that received no bytes, writes the cache info, moves the
// folder to the URL's cache folder and registers it with the cache. Any error recorded through
// SetError stops further work, and a folder still set at destruction is deleted.
#define OXBEL_LOG_FILE "Runtime/Serialize/CompressedFileStreamDiskCache"
#include "Runtime/Serialize/CompressedFileStreamDiskCache.h"

#include <algorithm>

#include "Runtime/Serialize/WebCache.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

const char* const kNotEnoughCacheSpaceError = "Not enough space in cache to write file.";

namespace
{
const char* const kCantWriteCacheFileError = "Couldn't write to cache file!";
const char* const kCantWriteCacheHeaderError = "Couldn't write cache header file.";
const char* const kCantRemoveCachedFileError = "Couldn't remove existing cached file.";
const char* const kCantMoveCacheDataError = "Couldn't move cache data into place.";
const char* const kLockFileName = "__lock";
} // namespace

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& url, int cacheVersion)
    : m_URL(url), m_CacheVersion(cacheVersion)
{
    // An empty folder name or a failed lock-file open records the write error; with an empty
    // folder name the destructor does nothing.
    m_TemporaryFolder = CreateTemporaryCacheFolder();
    if (m_TemporaryFolder.empty() || !m_LockFile.Open(JoinPath(m_TemporaryFolder, kLockFileName),
                                                      File::kWritePermission, File::kSilentReturnOnOpenFail))
    {
        SetError(kCantWriteCacheFileError);
        return;
    }
    m_LockFile.Lock(File::kExclusiveLock, false);
}

CompressedFileStreamDiskCache::~CompressedFileStreamDiskCache()
{
    // Once MoveIntoPlace has cleared the folder name, the moved folder is left alone.
    if (m_TemporaryFolder.empty())
        return;
    m_DataFile.Close();
    m_LockFile.Close();
    if (IsDirectory(m_TemporaryFolder))
        DeleteFileOrDirectory(m_TemporaryFolder);
}

void CompressedFileStreamDiskCache::AddFile(const std::string& name, int start, int end)
{
    // blocks stays null, since only the memory variant uses a block table.
    m_Files[name] = Entry{end, nullptr, start};
}

// The first step must hold the whole directory; the space for the announced size is made before any write.
bool CompressedFileStreamDiskCache::PrepareFirstStep(int count)
{
    WebCache* cache = GetWebCacheManager().GetCurrentCache();
    unsigned long long needed = static_cast<unsigned long long>(GetUncompressedSize());
    // Free space is the limit minus the usage, clamped at 0 so an overfull cache cannot wrap the
    // unsigned subtraction. FreeSpace is asked only when the announced size exceeds that free
    // space.
    if (!cache || (needed > cache->GetByteLimit() - std::min(cache->GetBytesUsed(), cache->GetByteLimit()) &&
                   !cache->FreeSpace(needed)))
    {
        SetError(kNotEnoughCacheSpaceError);
        return false;
    }
    if (!ReadDirectory(GetOutputBuffer(), count))
        return false;
    // The iterators point into m_Files, which ReadDirectory just filled. stable_sort keeps name
    // order among entries that share a start.
    m_EntriesByOffset.clear();
    for (auto it = m_Files.cbegin(); it != m_Files.cend(); ++it)
        m_EntriesByOffset.push_back(it);
    std::stable_sort(m_EntriesByOffset.begin(), m_EntriesByOffset.end(),
                     [](FileMap::const_iterator a, FileMap::const_iterator b)
                     { return a->second.start < b->second.start; });
    return true;
}

void CompressedFileStreamDiskCache::WriteDecompressedData(int count)
{
    int position = GetDecompressedBytes();
    if (position == 0 && !PrepareFirstStep(count))
        return;
    // Output past the announced size is cut off.
    count = std::min(count, GetUncompressedSize() - position);
    for (FileMap::const_iterator it : m_EntriesByOffset)
    {
        if (GetError())
            return;
        // For example, with entry [100, 300) at position 0 and count 262144, the range is [100,
        // 300). At the next step, position 262144 makes end negative, so the entry is skipped.
        int begin = std::max(it->second.start - position, 0);
        int end = std::min(it->second.end - position, count);
        if (begin < end)
            WriteToEntry(it->first, it->second, begin, end);
    }
}

// Writes [begin, end) of the current step into the entry's file; one file is open at a time.
void CompressedFileStreamDiskCache::WriteToEntry(const std::string& name, const Entry& entry, int begin, int end)
{
    int position = GetDecompressedBytes();
    if (m_CurrentFileName != name)
    {
        m_DataFile.Close();
        m_CurrentFileName.clear();
        std::string path = JoinPath(m_TemporaryFolder, name);
        // A file's first open uses write permission; any later open of the same name uses
        // read-write permission.
        bool created = m_CreatedFiles.count(name) != 0;
        if (!CreateDirectoryRecursive(GetPathParent(path)) ||
            !m_DataFile.Open(path, created ? File::kReadWritePermission : File::kWritePermission,
                             File::kSilentReturnOnOpenFail))
        {
            SetError(kCantWriteCacheFileError);
            return;
        }
        m_CreatedFiles.insert(name);
        m_CurrentFileName = name;
    }
    // The file offset is the absolute position of begin minus the entry's start. For example,
    // position 262144, begin 0 and start 100 give offset 262044.
    if (!m_DataFile.Write(position + begin - entry.start, GetOutputBuffer() + begin, end - begin))
    {
        SetError(kCantWriteCacheFileError);
        return;
    }
    m_BytesWritten += end - begin;
    // The entry's last byte is written, so its file is closed and the next entry opens fresh.
    if (position + end == entry.end)
    {
        m_DataFile.Close();
        m_CurrentFileName.clear();
    }
}

void CompressedFileStreamDiskCache::Finish()
{
    m_DataFile.Close();
    m_CurrentFileName.clear();
    WebCache* cache = GetWebCacheManager().GetCurrentCache();
    if (GetError() || !cache)
        return;
    cache->GetCachePath(std::string(), true);
    std::vector<std::string> names;
    for (const auto& file : m_Files)
    {
        names.push_back(file.first);
        // Empty files received no bytes; they exist all the same.
        if (!m_CreatedFiles.count(file.first) && !WriteBytesToFile("", 0, JoinPath(m_TemporaryFolder, file.first)))
            return SetError(kCantWriteCacheFileError);
    }
    // A size of 0 counts as failure; any other size adds to the bytes registered with the cache.
    int infoSize = WriteCacheInfo(m_TemporaryFolder, names);
    if (infoSize == 0)
        return SetError(kCantWriteCacheHeaderError);
    m_BytesWritten += infoSize;
    if (!MoveIntoPlace())
        return;
    // The base Finish, which frees the decoder and the output buffer, runs only after a successful
    // move.
    CompressedFileStream::Finish();
}

bool CompressedFileStreamDiskCache::MoveIntoPlace()
{
    WebCache& cache = *GetWebCacheManager().GetCurrentCache();
    std::string finalFolder = cache.GetCachePath(WebCache::GetCachedFolderName(m_URL, m_CacheVersion), false);
    // Anything already at the final path, folder or file, is removed before the move.
    if ((IsDirectory(finalFolder) || IsRegularFile(finalFolder)) && !DeleteFileOrDirectory(finalFolder))
    {
        SetError(kCantRemoveCachedFileError);
        return false;
    }
    // The lock is released and its file deleted before the move, so the lock file does not end up
    // in the final folder.
    m_LockFile.Close();
    DeleteFileOrDirectory(JoinPath(m_TemporaryFolder, kLockFileName));
    if (!MoveFileOrDirectory(m_TemporaryFolder, finalFolder))
    {
        SetError(kCantMoveCacheDataError);
        return false;
    }
    // Clearing the name keeps the destructor from deleting the folder that now sits in the cache.
    m_TemporaryFolder.clear();
    PrintConsole("%s cached to %s\n", m_URL.c_str(), finalFolder.c_str());
    // m_BytesWritten holds the data bytes plus the size of the info file.
    cache.AddEntry(finalFolder, static_cast<unsigned int>(m_BytesWritten));
    return true;
}

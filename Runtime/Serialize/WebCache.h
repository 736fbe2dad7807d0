#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Threads/Mutex.h"

// The web cache keeps downloaded web-stream content on disk: one entry folder per download (named from its URL
// and version) under a cache folder below the root "<documents>/Oxbel", each holding the contained files and an
// "__info" file. Entries are written by CompressedFileStreamDiskCache into a temporary folder "Temp/<guid>"
// and moved into place when complete. The cache accounts the bytes of its entries against a limit and evicts
// the oldest unlocked entries when space is needed.

std::string GetWebCacheRoot();
// The root joined with a relative path; with create the folder and its parents are made (empty when that fails).
std::string GetWebCacheFolder(const std::string& relativePath, bool create);
// A new, created "Temp/<guid>" folder below the root; empty when it cannot be made.
std::string CreateTemporaryCacheFolder();
// Writes "__info" into folder: "-1", the time, the count and one line per name. Its size in bytes, 0 on failure.
int WriteCacheInfo(const std::string& folder, const std::vector<std::string>& names);
// Reads "__info" of folder. False when it is missing, its first line is not negative, or a counted name is
// missing. time and names may be null.
bool ReadCacheInfo(const std::string& folder, int* time, std::vector<std::string>* names);

class WebCache
{
public:
    struct Entry
    {
        std::string path;
        unsigned int size = 0;
        int version = 0;
        int time = 0;
    };

    WebCache(const std::string& folderName, unsigned long long byteLimit, int expirationSeconds);

    // The cache folder joined with name; with create the folder is made.
    std::string GetCachePath(const std::string& name, bool create) const;
    // The entry folder name of a download: the URL with every character that is not a letter, a digit, '.', '-'
    // or '_' escaped as "%XX" (long URLs shortened and told apart by a hash), then "@" and the version.
    static std::string GetCachedFolderName(const std::string& url, int version);

    // Accounts a finished entry folder of size bytes; an entry already expired is deleted instead.
    void AddEntry(const std::string& path, unsigned int size);
    // Evicts the oldest entries that are not being written until needed bytes are free; whether they are.
    bool FreeSpace(unsigned long long needed);

    unsigned long long GetBytesUsed();
    unsigned long long GetByteLimit() const { return m_ByteLimit; }
    std::vector<Entry> GetEntries();

private:
    std::string m_FolderName;
    unsigned long long m_BytesUsed = 0;
    unsigned long long m_ByteLimit;
    int m_ExpirationSeconds;
    Mutex m_CacheMutex;
    std::vector<Entry> m_Entries; // oldest first; equal times keep their insertion order
};

// Holds the current web cache, if any. Nothing in the player creates one; a caller that wants downloads cached
// installs one.
class WebCacheManager
{
public:
    WebCache* GetCurrentCache() const { return m_CurrentCache.get(); }
    void SetCurrentCache(std::unique_ptr<WebCache> cache);
    void Reset();

private:
    std::unique_ptr<WebCache> m_CurrentCache;
};

WebCacheManager& GetWebCacheManager();

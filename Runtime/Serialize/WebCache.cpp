// Manages a folder cache of downloaded content under the documents folder: per-entry info files,
// escaped folder names carrying a version, and a size-limited entry list that is evicted oldest
// first. WebCache adds entries in time order and frees space by deleting unlocked folders under
// its mutex. WebCacheManager holds the single current cache.
#define OXBEL_LOG_FILE "Runtime/Serialize/WebCache"
#include "Runtime/Serialize/WebCache.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/UserFolders.h"

namespace
{
const char* const kInfoFileName = "__info";
const size_t kMaxEscapedUrlLength = 180;

// Empty lines, including the one after the final newline, are dropped before the fields are
// counted.
std::vector<std::string> ReadNonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines = SplitString(text, '\n');
    lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
    return lines;
}

unsigned long long HashText(const std::string& text)
{
    unsigned long long hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

int VersionOfFolderName(const std::string& name)
{
    size_t at = name.rfind('@');
    // "name@12" gives 12; a name without '@' gives 0.
    return at == std::string::npos ? 0 : atoi(name.c_str() + at + 1);
}
} // namespace

std::string GetWebCacheRoot()
{
    return JoinPath(GetDocumentsFolder(), "Oxbel");
}

std::string GetWebCacheFolder(const std::string& relativePath, bool create)
{
    std::string folder = relativePath.empty() ? GetWebCacheRoot() : JoinPath(GetWebCacheRoot(), relativePath);
    if (create && !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}

std::string CreateTemporaryCacheFolder()
{
    return GetWebCacheFolder("Temp/" + GUIDToString(GUID::Create()), true);
}

int WriteCacheInfo(const std::string& folder, const std::vector<std::string>& names)
{
    // The first line is -1, which ReadCacheInfo requires to be negative; then the write time, the
    // name count and one name per line.
    std::string text = Format("%i\n%i\n%i\n", -1, static_cast<int>(time(nullptr)), static_cast<int>(names.size()));
    for (const std::string& name : names)
        text += name + "\n";
    File file;
    if (!file.Open(JoinPath(folder, kInfoFileName), File::kWritePermission,
                   File::kSilentReturnOnOpenFail | File::kRetryOnOpenFail))
        return 0;
    bool written = file.Write(text.data(), static_cast<int>(text.size()));
    file.Close();
    // Returns the number of bytes written, or 0 when opening or writing fails.
    return written ? static_cast<int>(text.size()) : 0;
}

bool ReadCacheInfo(const std::string& folder, int* time, std::vector<std::string>* names)
{
    std::string text;
    if (!ReadFileToString(text, JoinPath(folder, kInfoFileName)))
        return false;
    std::vector<std::string> lines = ReadNonEmptyLines(text);
    // Fewer than three lines or a non-negative first line rejects the file.
    if (lines.size() < 3 || atoi(lines[0].c_str()) >= 0)
        return false;
    if (time)
        *time = atoi(lines[1].c_str());
    if (!names)
        return true;
    int count = atoi(lines[2].c_str());
    // The count must fit the lines that follow; 2 with only one name line fails.
    if (lines.size() < 4 || count < 0 || static_cast<size_t>(count) > lines.size() - 3)
        return false;
    names->assign(lines.begin() + 3, lines.begin() + 3 + count);
    return true;
}

WebCache::WebCache(const std::string& folderName, unsigned long long byteLimit, int expirationSeconds)
    : m_FolderName(folderName), m_ByteLimit(byteLimit), m_ExpirationSeconds(expirationSeconds)
{
}

std::string WebCache::GetCachePath(const std::string& name, bool create) const
{
    std::string folder = GetWebCacheFolder(m_FolderName, create);
    if (folder.empty())
        return folder;
    return name.empty() ? folder : JoinPath(folder, name);
}

std::string WebCache::GetCachedFolderName(const std::string& url, int version)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string name;
    for (unsigned char c : url)
    {
        // Other bytes become %XX in upper-case hex, so "a b" at version 3 gives "a%20b@3".
        if (isalnum(c) || c == '.' || c == '-' || c == '_')
            name += static_cast<char>(c);
        else
        {
            name += '%';
            name += kDigits[c >> 4];
            name += kDigits[c & 0xF];
        }
    }
    // Folder names have a length limit: a long URL keeps its start and a hash of the whole.
    if (name.size() > kMaxEscapedUrlLength)
        name = name.substr(0, kMaxEscapedUrlLength) + Format("-%016llx", HashText(url));
    // Only the version's '@' remains unescaped, so AddEntry reads the version back; with it no name is "..".
    return name + Format("@%d", version);
}

void WebCache::AddEntry(const std::string& path, unsigned int size)
{
    int entryTime = 0;
    ReadCacheInfo(path, &entryTime, nullptr);
    // An entry older than the expiration is deleted and not counted; time 0 (info unreadable)
    // never expires.
    if (entryTime > 0 && entryTime < static_cast<long long>(time(nullptr)) - m_ExpirationSeconds)
    {
        DeleteFileOrDirectory(path);
        return;
    }
    Entry entry{path, size, VersionOfFolderName(GetPathLastComponent(path)), entryTime};
    Mutex::AutoLock lock(m_CacheMutex);
    m_BytesUsed += size;
    // upper_bound keeps the list sorted by time, oldest first, with equal times in arrival order,
    // so FreeSpace removes the oldest entries first.
    auto position = std::upper_bound(m_Entries.begin(), m_Entries.end(), entry,
                                     [](const Entry& a, const Entry& b) { return a.time < b.time; });
    m_Entries.insert(position, entry);
}

bool WebCache::FreeSpace(unsigned long long needed)
{
    Mutex::AutoLock lock(m_CacheMutex);
    // The first test avoids unsigned wraparound; with limit 100, used 80 and needed 30, the 20
    // bytes free are short.
    auto isShort = [&] { return m_BytesUsed > m_ByteLimit || m_ByteLimit - m_BytesUsed < needed; };
    for (size_t i = 0; i < m_Entries.size() && isShort();)
    {
        const Entry& entry = m_Entries[i];
        // A path that is no longer a directory is dropped from the list without deletion; a locked
        // folder, or one whose deletion fails, is kept and skipped.
        bool removable = !IsDirectory(entry.path) || (!IsFileLocked(entry.path) && DeleteFileOrDirectory(entry.path));
        if (!removable)
        {
            ++i;
            continue;
        }
        // Clamped so a size larger than the counted total cannot wrap the total below zero.
        m_BytesUsed -= std::min<unsigned long long>(entry.size, m_BytesUsed);
        m_Entries.erase(m_Entries.begin() + static_cast<long>(i));
    }
    return !isShort();
}

unsigned long long WebCache::GetBytesUsed()
{
    Mutex::AutoLock lock(m_CacheMutex);
    return m_BytesUsed;
}

std::vector<WebCache::Entry> WebCache::GetEntries()
{
    Mutex::AutoLock lock(m_CacheMutex);
    return m_Entries;
}

void WebCacheManager::SetCurrentCache(std::unique_ptr<WebCache> cache)
{
    // Replacing the cache destroys the previous one.
    m_CurrentCache = std::move(cache);
}

void WebCacheManager::Reset()
{
    m_CurrentCache.reset();
}

WebCacheManager& GetWebCacheManager()
{
    static WebCacheManager manager;
    return manager;
}

#pragma once
#include <set>
#include <string>
#include <vector>

#include "Runtime/Serialize/CompressedFileStream.h"
#include "Runtime/Utilities/File.h"

// Writes a web stream's contained files into a temporary folder of the current web cache and, when the body is
// complete, describes them in "__info" and moves the folder into place as the entry of the URL and version.
// A "__lock" file, held open and locked while the folder is written, keeps eviction away from it. A folder never
// moved into place is deleted with the stream.
class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& url, int cacheVersion);
    ~CompressedFileStreamDiskCache() override;

    void Finish() override;
    bool IsDiskCache() const override { return true; }
    const std::string& GetTemporaryFolder() const { return m_TemporaryFolder; }

protected:
    void WriteDecompressedData(int count) override;
    void AddFile(const std::string& name, int start, int end) override;

private:
    bool PrepareFirstStep(int count);
    void WriteToEntry(const std::string& name, const Entry& entry, int begin, int end);
    bool MoveIntoPlace();

    File m_DataFile;
    File m_LockFile;
    std::string m_CurrentFileName;
    std::string m_TemporaryFolder;
    std::string m_URL;
    int m_CacheVersion;
    int m_BytesWritten = 0;
    // The entries in offset order, and the files created so far (a file reopened later is not truncated).
    std::vector<FileMap::const_iterator> m_EntriesByOffset;
    std::set<std::string> m_CreatedFiles;
};

extern const char* const kNotEnoughCacheSpaceError;

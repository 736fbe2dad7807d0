/*
 * Exercises the web cache for downloaded stream files: __info files listing an entry's time and
 * names, versions taken from folder names, expiry, eviction by age that skips locked entries,
 * folder names made from URLs, and downloads that are cached or refused. Each WebCacheTest points
 * the home path at a new temporary folder, so the cache root below it starts empty. InstallCache
 * makes a WebCache the current one. MakeEntry builds an entry folder by hand, which a test then
 * passes to AddEntry with a size of its own choosing.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>

#include "Platform/AppKit/AppPaths.h"
#include "Runtime/Serialize/CompressedFileStreamDiskCache.h"
#include "Runtime/Serialize/WebCache.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/WebStream/WebStreamTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"

namespace
{
// A fresh home folder (so a fresh web cache root) per test.
class WebCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/oxbel-webcache-XXXXXX";
        m_Home = mkdtemp(pattern);
        AppPaths::SetHomePath(m_Home);
    }
    void TearDown() override
    {
        GetWebCacheManager().Reset();
        AppPaths::SetHomePath(std::string());
        DeleteFileOrDirectory(m_Home);
    }
    // An entry folder with an "__info" of the given time and one file of size bytes.
    std::string MakeEntry(WebCache& cache, const std::string& name, int time, int size)
    {
        std::string folder = cache.GetCachePath(name, true);
        CreateDirectoryRecursive(folder);
        // This is the layout ReadCacheInfo accepts below: -1, the time, the file count, then one
        // name per line, here the single file data.
        std::string info = "-1\n" + std::to_string(time) + "\n1\ndata\n";
        WriteBytesToFile(info.data(), static_cast<int>(info.size()), JoinPath(folder, "__info"));
        std::string data(static_cast<size_t>(size), 'd');
        WriteBytesToFile(data.data(), size, JoinPath(folder, "data"));
        return folder;
    }
    // With the large default expiration, entries stamped with small times such as 100 are kept
    // rather than deleted as expired.
    WebCache& InstallCache(unsigned long long limit, int expiration = 2000000000)
    {
        GetWebCacheManager().SetCurrentCache(std::make_unique<WebCache>("Downloads", limit, expiration));
        return *GetWebCacheManager().GetCurrentCache();
    }

    std::string m_Home;
};
} // namespace

TEST(GUID, TextTakesEachWordsNibblesFromTheLeastSignificant)
{
    GUID guid;
    // Each word prints as eight hex digits, lowest nibble first: 1 gives 10000000, 10 gives
    // a0000000 and the last word gives 87654321.
    guid.data[0] = 1;
    guid.data[1] = 10;
    guid.data[2] = 4026531840u;
    guid.data[3] = 305419896u;
    EXPECT_EQ(GUIDToString(guid), "10000000a00000000000000f87654321");
    GUID a = GUID::Create();
    GUID b = GUID::Create();
    EXPECT_TRUE(a.IsValid());
    EXPECT_NE(GUIDToString(a), GUIDToString(b));
}

TEST_F(WebCacheTest, InfoFilesRoundTripAndBadOnesAreRejected)
{
    std::string folder = GetWebCacheFolder("info", true);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder, m_Home + "/Documents/Oxbel/info");
    struct Case
    {
        const char* text;
        bool accepted;
        int time;
        std::vector<std::string> names;
    };
    // Blank lines are skipped, as the second case shows. Each rejected case differs from the first
    // by a first line other than -1, a count larger than the names given, a count of zero, or no
    // count and names at all.
    const Case kCases[] = {
        {"-1\n1300000000\n2\na\nb\n", true, 1300000000, {"a", "b"}},
        {"-1\n\n1300000000\n\n2\na\n\nb", true, 1300000000, {"a", "b"}},
        {"5\n1300000000\n2\na\nb\n", false, 0, {}},
        {"-1\n1300000000\n3\na\nb\n", false, 0, {}},
        {"-1\n1300000000\n0\n", false, 0, {}},
        {"-1\n1300000000\n", false, 0, {}},
    };
    for (const Case& c : kCases)
    {
        WriteBytesToFile(c.text, static_cast<int>(strlen(c.text)), JoinPath(folder, "__info"));
        int time = 0;
        std::vector<std::string> names;
        EXPECT_EQ(ReadCacheInfo(folder, &time, &names), c.accepted) << c.text;
        if (c.accepted)
        {
            EXPECT_EQ(time, c.time);
            EXPECT_EQ(names, c.names);
        }
    }
    // WriteCacheInfo returns the byte size it wrote, which is compared with the file on disk. It
    // also stamps the current time, which is checked to within five seconds.
    int size = WriteCacheInfo(folder, {"x", "y/z"});
    EXPECT_EQ(size, GetFileLength(JoinPath(folder, "__info")));
    std::vector<std::string> names;
    int time = 0;
    ASSERT_TRUE(ReadCacheInfo(folder, &time, &names));
    EXPECT_EQ(names, (std::vector<std::string>{"x", "y/z"}));
    EXPECT_NEAR(time, static_cast<double>(::time(nullptr)), 5.0);
}

TEST_F(WebCacheTest, EntriesAreAccountedWithTheVersionOfTheirFolderName)
{
    WebCache& cache = InstallCache(100000);
    // Only the sizes 300 and 200 are counted, not the 10-byte files. A folder without @ gets
    // version 0, while x@3 gets 3.
    cache.AddEntry(MakeEntry(cache, "x@3", 1000, 10), 300);
    cache.AddEntry(MakeEntry(cache, "level", 900, 10), 200);
    std::vector<WebCache::Entry> entries = cache.GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(GetPathLastComponent(entries[0].path), "level");
    EXPECT_EQ(entries[0].version, 0);
    EXPECT_EQ(entries[1].version, 3);
    EXPECT_EQ(cache.GetBytesUsed(), 500u);
}

TEST_F(WebCacheTest, ExpiredEntriesAreDeletedInsteadOfAccounted)
{
    // An expiration of 60 against an entry stamped an hour ago makes AddEntry delete its folder
    // and count nothing.
    WebCache& cache = InstallCache(100000, 60);
    std::string old = MakeEntry(cache, "old@1", static_cast<int>(time(nullptr)) - 3600, 10);
    cache.AddEntry(old, 300);
    EXPECT_FALSE(IsDirectory(old));
    EXPECT_EQ(cache.GetBytesUsed(), 0u);
    EXPECT_TRUE(cache.GetEntries().empty());
}

TEST_F(WebCacheTest, FreeSpaceEvictsTheOldestRemovableEntries)
{
    WebCache& cache = InstallCache(1000);
    std::string oldest = MakeEntry(cache, "a@1", 100, 10);
    std::string locked = MakeEntry(cache, "b@1", 200, 10);
    std::string middle = MakeEntry(cache, "c@1", 300, 10);
    std::string newest = MakeEntry(cache, "d@1", 400, 10);
    // Used bytes reach the limit: 300 each for a, b and c, plus 100 for d, gives 1000.
    for (const std::string& entry : {newest, locked, oldest, middle})
        cache.AddEntry(entry, entry == newest ? 100 : 300);
    EXPECT_EQ(cache.GetBytesUsed(), 1000u);
    // An entry with a locked file is being used: it stays, and the walk goes on past it.
    File lockHolder;
    ASSERT_TRUE(lockHolder.Open(JoinPath(locked, "data"), File::kReadWritePermission));
    ASSERT_TRUE(lockHolder.Lock(File::kExclusiveLock, false));
    // Freeing 600 of 1000 needs usage down to 400: a, the oldest, goes; locked b is passed over; c
    // goes; d is left, at 400.
    EXPECT_TRUE(cache.FreeSpace(600));
    EXPECT_FALSE(IsDirectory(oldest));
    EXPECT_TRUE(IsDirectory(locked));
    EXPECT_FALSE(IsDirectory(middle));
    EXPECT_TRUE(IsDirectory(newest));
    EXPECT_EQ(cache.GetBytesUsed(), 400u);
    // Evicting the newest too is not enough while the locked entry stays.
    EXPECT_FALSE(cache.FreeSpace(800));
    EXPECT_FALSE(IsDirectory(newest));
    EXPECT_EQ(cache.GetBytesUsed(), 300u);
    lockHolder.Close();
}

TEST_F(WebCacheTest, CachedFolderNamesAreSafeDistinctAndCarryTheVersion)
{
    std::string name = WebCache::GetCachedFolderName("http://example.org/a/../b?c=d", 7);
    // The URL's slashes must not reach the folder name, and the version closes the name after @.
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.substr(name.size() - 2), "@7");
    EXPECT_NE(WebCache::GetCachedFolderName("http://example.org/a", 1),
              WebCache::GetCachedFolderName("http://example.org/b", 1));
    std::string longUrl(2000, 'u');
    std::string longName = WebCache::GetCachedFolderName(longUrl + "1", 1);
    // A 2000-character URL still yields a name under 255 characters, and URLs differing only in
    // their last character still get different names.
    EXPECT_LT(longName.size(), 255u);
    EXPECT_NE(longName, WebCache::GetCachedFolderName(longUrl + "2", 1));
}

TEST_F(WebCacheTest, DownloadsAreCachedUnderTheirOwnEntries)
{
    WebCache& cache = InstallCache(10000000);
    LogCapture log;
    OxbelWebWriter first;
    first.AddFile("level", NoiseBytes(5000, 1));
    first.AddFile("sub/other", NoiseBytes(300, 2));
    first.AddFile("empty", {});
    std::vector<unsigned char> firstFile = first.Write();
    OxbelWebWriter second;
    second.AddFile("level", NoiseBytes(400, 3));
    std::vector<unsigned char> secondFile = second.Write();
    {
        // The URL and version name the cache entry; the first file is fed in 1000-byte chunks and
        // the second in one piece.
        StreamHolder stream("http://host/first.oxbelweb", 2);
        FeedAll(*stream, firstFile, 1000);
        ASSERT_EQ(stream->GetError(), nullptr);
        EXPECT_EQ(stream->GetLevelsReady(), 1);
    }
    {
        StreamHolder stream("http://host/second.oxbelweb", 1);
        FeedAll(*stream, secondFile);
        ASSERT_EQ(stream->GetError(), nullptr);
    }
    std::vector<WebCache::Entry> entries = cache.GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    // entries[0] is the first download's folder, found by computing its name again from the same
    // URL and version.
    std::string firstEntry = cache.GetCachePath(WebCache::GetCachedFolderName("http://host/first.oxbelweb", 2), false);
    EXPECT_EQ(entries[0].path, firstEntry);
    EXPECT_EQ(entries[0].version, 2);
    std::string level;
    ASSERT_TRUE(ReadFileToString(level, JoinPath(firstEntry, "level")));
    std::vector<unsigned char> expected = NoiseBytes(5000, 1);
    EXPECT_EQ(level, std::string(expected.begin(), expected.end()));
    EXPECT_EQ(GetFileLength(JoinPath(firstEntry, "sub/other")), 300);
    EXPECT_TRUE(IsRegularFile(JoinPath(firstEntry, "empty")));
    EXPECT_FALSE(IsRegularFile(JoinPath(firstEntry, "__lock")));
    std::vector<std::string> names;
    ASSERT_TRUE(ReadCacheInfo(firstEntry, nullptr, &names));
    // The names are listed in sorted order, and sub/other keeps its subfolder path.
    EXPECT_EQ(names, (std::vector<std::string>{"empty", "level", "sub/other"}));
    // The entry size is the file bytes, 5000 + 300 + 0, plus the __info file itself.
    EXPECT_EQ(entries[0].size, 5300u + static_cast<unsigned int>(GetFileLength(JoinPath(firstEntry, "__info"))));
    EXPECT_NE(log.Console().find("http://host/first.oxbelweb cached to " + firstEntry), std::string::npos);
    // No temporary folder is left behind.
    std::set<std::string> temporary;
    GetDirectoryContents(GetWebCacheFolder("Temp", false), temporary);
    EXPECT_TRUE(temporary.empty());
}

TEST_F(WebCacheTest, BrokenOrOversizedDownloadsStoreNoEntry)
{
    WebCache& cache = InstallCache(10000000);
    OxbelWebWriter writer;
    writer.AddFile("level", NoiseBytes(5000, 1));
    std::vector<unsigned char> file = writer.Write();
    {
        StreamHolder stream("http://host/cut", 1);
        // Cutting off the last 100 bytes gives the length error, while 100 bytes of g do not parse
        // as a header at all.
        FeedAll(*stream, std::vector<unsigned char>(file.begin(), file.end() - 100));
        EXPECT_STREQ(stream->GetError(), "Bad file length.");
    }
    {
        StreamHolder stream("http://host/garbage", 1);
        FeedAll(*stream, std::vector<unsigned char>(100, 'g'));
        EXPECT_STREQ(stream->GetError(), "Invalid Oxbel Web File (Can't parse header).");
    }
    EXPECT_TRUE(cache.GetEntries().empty());
    EXPECT_FALSE(IsDirectory(cache.GetCachePath(WebCache::GetCachedFolderName("http://host/cut", 1), false)));
    // A 1000-byte cache cannot take the 5000 noise bytes, which compression does not shrink, so
    // the write is refused.
    GetWebCacheManager().SetCurrentCache(std::make_unique<WebCache>("Small", 1000, 1000000));
    {
        StreamHolder stream("http://host/big", 1);
        FeedAll(*stream, file);
        EXPECT_STREQ(stream->GetError(), "Not enough space in cache to write file.");
    }
    EXPECT_TRUE(GetWebCacheManager().GetCurrentCache()->GetEntries().empty());
    std::set<std::string> leftovers;
    GetDirectoryContents(GetWebCacheFolder("Temp", false), leftovers);
    EXPECT_TRUE(leftovers.empty());
}

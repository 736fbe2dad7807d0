/*
 * Checks the zip unpacking against archives written on the spot with minizip. Each test writes its
 * entries into archive.zip in the test's fresh home, then unpacks them into an "unpacked" folder
 * that sits beside an "outside" folder nothing may reach. The tests cover overwriting existing
 * files, and refusing entries that climb out, are absolute, or are links or special files. They
 * also cover links already lying in the destination, the entry and byte limits, damaged input, and
 * the documents-folder entry point that takes only one folder name. Refusals are confirmed through
 * the log text captured while the call runs.
 */
#include <fstream>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include "Platform/AppKit/AppPaths.h"
#include "Platform/Services/ZipExtractor.h"
#include "Tests/Platform/Services/ServicesTestSupport.h"
#include "Tests/Support/LogCapture.h"

// The plug-in entry point; the last test shows it unpacks into a folder of the documents folder
// named by its second argument.
extern "C" bool _nativeUIHelperUnzipFile(const char* zipPath, const char* destinationFolder);

namespace
{
namespace fs = std::filesystem;

struct ZipEntry
{
    std::string name;
    std::string data;
    unsigned unixMode = 0; // with a file type: the entry says it was made on Unix with that mode
};

// Writes the archive with minizip's writer.
void WriteZip(const fs::path& path, const std::vector<ZipEntry>& entries)
{
    // APPEND_STATUS_CREATE starts a new file every time, so a test can write m_Zip again for each
    // case. A failing ASSERT here returns from this helper only, not from the test.
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipEntry& entry : entries)
    {
        zip_fileinfo info = {};
        // The Unix mode goes in the high 16 bits of the external attributes, where zip readers
        // look for it; with mode 0 the entry carries none.
        info.external_fa = static_cast<uLong>(entry.unixMode) << 16;
        // Version-made-by: 3 in the high byte marks Unix, 20 the format version. It is passed only
        // when the entry has a mode, so the other entries do not claim a Unix origin.
        const uLong kMadeOnUnix = (3u << 8) | 20u;
        // Raw deflate (negative window bits), with no extra fields and no zip64, so each local
        // header is 30 bytes plus the name.
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                          entry.unixMode ? kMadeOnUnix : 0, 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())), ZIP_OK);
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

class ZipExtractorTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Both folders sit in the home, so outside is one level up from unpacked, as the
        // "../outside" cases need.
        m_Destination = m_Home / "unpacked";
        m_Outside = m_Home / "outside";
        fs::create_directories(m_Destination);
        fs::create_directories(m_Outside);
        m_Zip = m_Home / "archive.zip";
    }

    fs::path m_Destination;
    fs::path m_Outside;
    fs::path m_Zip;
};

TEST_F(ZipExtractorTest, UnpacksFilesAndFoldersOverwritingWhatIsThere)
{
    // The old contents are longer than the new, which shows the file is cut to the new size rather
    // than written over in place.
    std::ofstream(m_Destination / "a.txt") << "old contents that are longer";
    // "dir/" is a folder entry, "./c.txt" must lose its dot segment, and c.txt carries a
    // regular-file Unix mode that is still accepted.
    WriteZip(m_Zip, {{"a.txt", "new"}, {"dir/", ""}, {"dir/sub/b.txt", "bee"}, {"./c.txt", "sea", S_IFREG | 0644}});
    EXPECT_TRUE(UnzipArchive(m_Zip.string(), m_Destination.string()));
    EXPECT_EQ(ReadText(m_Destination / "a.txt"), "new");
    EXPECT_EQ(ReadText(m_Destination / "dir/sub/b.txt"), "bee");
    EXPECT_EQ(ReadText(m_Destination / "c.txt"), "sea");
}

TEST_F(ZipExtractorTest, RefusesEntriesThatWouldLeaveTheFolderOrAreNotPlainFiles)
{
    struct Case
    {
        ZipEntry entry;
        const char* reason;
    };
    // A link entry's data is its target path, as zip stores links. The check below uses
    // symlink_status so that a dangling link would still be seen.
    const Case kCases[] = {
        {{"../outside/evil.txt", "x"}, "would be written outside the destination folder"},
        {{(m_Outside / "evil.txt").string(), "x"}, "would be written outside the destination folder"},
        {{"dir/../../outside/evil.txt", "x"}, "would be written outside the destination folder"},
        {{"link", (m_Outside / "evil.txt").string(), S_IFLNK | 0777}, "is a link or special file"},
        {{"pipe", "", S_IFIFO | 0644}, "is a link or special file"},
    };
    for (const Case& c : kCases)
    {
        WriteZip(m_Zip, {c.entry});
        LogCapture capture;
        EXPECT_FALSE(UnzipArchive(m_Zip.string(), m_Destination.string())) << c.entry.name;
        EXPECT_TRUE(capture.Contains(c.reason)) << c.entry.name;
        EXPECT_FALSE(fs::exists(m_Outside / "evil.txt")) << c.entry.name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_Destination / "link"))) << c.entry.name;
    }
}

TEST_F(ZipExtractorTest, NeverWritesThroughALinkAlreadyInTheFolder)
{
    std::ofstream(m_Outside / "target.txt") << "keep";
    // The folder link points at outside, so "folder/new.txt" would land in outside if it were
    // followed.
    fs::create_symlink(m_Outside, m_Destination / "folder");
    fs::create_symlink(m_Outside / "target.txt", m_Destination / "file.txt");
    WriteZip(m_Zip, {{"file.txt", "replaced"}});
    EXPECT_TRUE(UnzipArchive(m_Zip.string(), m_Destination.string()));
    EXPECT_FALSE(fs::is_symlink(m_Destination / "file.txt"));
    EXPECT_EQ(ReadText(m_Destination / "file.txt"), "replaced");
    WriteZip(m_Zip, {{"folder/new.txt", "x"}});
    LogCapture capture;
    EXPECT_FALSE(UnzipArchive(m_Zip.string(), m_Destination.string()));
    EXPECT_EQ(ReadText(m_Outside / "target.txt"), "keep");
    EXPECT_FALSE(fs::exists(m_Outside / "new.txt"));
}

TEST_F(ZipExtractorTest, StopsAtTheLimitsAndOnDamagedArchives)
{
    WriteZip(m_Zip, {{"1", "a"}, {"2", "b"}, {"3", "c"}});
    UnzipLimits fewEntries;
    fewEntries.maxEntries = 2;
    LogCapture capture;
    EXPECT_FALSE(UnzipArchive(m_Zip.string(), m_Destination.string(), fewEntries));
    EXPECT_TRUE(capture.Contains("holds more than 2 entries"));
    // The compressed size of 100000 'z' bytes is tiny, so this refusal shows the limit counts
    // unpacked bytes.
    WriteZip(m_Zip, {{"big", std::string(100000, 'z')}});
    UnzipLimits fewBytes;
    fewBytes.maxTotalBytes = 1000;
    EXPECT_FALSE(UnzipArchive(m_Zip.string(), m_Destination.string(), fewBytes));
    EXPECT_TRUE(capture.Contains("passes the limit of 1000 unpacked bytes"));

    WriteZip(m_Zip, {{"data.txt", std::string(2000, 'q') + "tail"}});
    std::string bytes = ReadText(m_Zip);
    // The 30-byte local header plus the 8-byte name ends at byte 38, so byte 40 is the third byte
    // of the deflate data.
    bytes[40] ^= 0x55; // inside the compressed data
    std::ofstream(m_Zip, std::ios::binary) << bytes;
    EXPECT_FALSE(UnzipArchive(m_Zip.string(), m_Destination.string()));
    std::ofstream(m_Zip, std::ios::binary) << "not an archive";
    EXPECT_FALSE(UnzipArchive(m_Zip.string(), m_Destination.string()));
    EXPECT_TRUE(capture.Contains("cannot be opened as a zip archive"));
}

TEST_F(ZipExtractorTest, ThePackageUnpacksOnlyIntoOneFolderOfTheDocuments)
{
    WriteZip(m_Zip, {{"level.json", "[]"}});
    // An empty name, the dot names, a nested path and an absolute path are all refused with the
    // same message.
    for (const char* bad : {"", ".", "..", "a/b", "/tmp"})
    {
        LogCapture capture;
        EXPECT_FALSE(_nativeUIHelperUnzipFile(m_Zip.c_str(), bad)) << bad;
        EXPECT_TRUE(capture.Contains("must be one folder name inside the documents folder")) << bad;
    }
    EXPECT_TRUE(_nativeUIHelperUnzipFile(m_Zip.c_str(), "pack"));
    EXPECT_EQ(ReadText(AppPaths::GetDocumentsPath() + "/pack/level.json"), "[]");
}
} // namespace

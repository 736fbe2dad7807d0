/*
 * Tests the File wrapper and the path and directory helpers on real temporary folders. File opens
 * with read, write, read-write or append permission and keeps one position that reads and writes
 * advance. It logs when opening fails unless told to stay silent. The helpers resolve relative
 * names against the base path set by SetBasePath, list and create directories, delete trees and
 * check for locks, and tests that change the base path put the old one back.
 */
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Support/LogCapture.h"

namespace
{
std::string MakeFileTestFolder()
{
    char pattern[] = "/tmp/oxbel-files-XXXXXX";
    char* folder = mkdtemp(pattern);
    return folder ? folder : "";
}

// An ASSERT inside a void helper returns only from this helper, not from the calling test.
void Touch(const std::string& path, const std::string& text = "x")
{
    ASSERT_TRUE(WriteBytesToFile(text.data(), static_cast<int>(text.size()), path));
}
} // namespace

TEST(File, OpenReadWriteAndReportMissingFile)
{
    std::string folder = MakeFileTestFolder();
    File file;
    ASSERT_TRUE(file.Open(folder + "/a.bin", File::kWritePermission));
    EXPECT_TRUE(file.Write("hello", 5));
    // A write with an offset puts "EL" at 1, turning "hello" into "hELlo", and leaves the position
    // at 3, just after those bytes.
    EXPECT_TRUE(file.Write(1, "EL", 2));
    EXPECT_EQ(file.GetPosition(), 3);
    file.Close();
    // Close also clears the stored path.
    EXPECT_TRUE(file.GetPath().empty());

    ASSERT_TRUE(file.Open(folder + "/a.bin", File::kReadPermission));
    char buffer[8] = {};
    // Asking for 8 bytes returns the 5 the file holds; the zeroed buffer supplies the terminator
    // for the string compare.
    EXPECT_EQ(file.Read(0, buffer, 8), 5);
    EXPECT_STREQ(buffer, "hELlo");
    file.Close();

    ASSERT_TRUE(file.Open(folder + "/a.bin", File::kReadWritePermission));
    EXPECT_EQ(file.Read(0, buffer, 2), 2);
    // The write lands at position 2, where the 2-byte read stopped, giving "hExyo".
    EXPECT_TRUE(file.Write("xy", 2));
    EXPECT_EQ(file.Read(0, buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "hExyo");
    file.Close();

    ASSERT_TRUE(file.Open(folder + "/a.bin", File::kAppendPermission));
    // Append permission opens at the end of the 5-byte file.
    EXPECT_EQ(file.GetPosition(), 5);
    file.Close();

    LogCapture log;
    EXPECT_FALSE(file.Open(folder + "/missing", File::kReadPermission));
    EXPECT_TRUE(log.Contains("Failed to open file at path: " + folder + "/missing"));
    log.Clear();
    // kSilentReturnOnOpenFail suppresses the open-failure log but still returns false.
    EXPECT_FALSE(file.Open(folder + "/missing", File::kReadPermission, File::kSilentReturnOnOpenFail));
    EXPECT_EQ(log.Count(), 0U);
    // After the failed open the file is not open, so reads return 0 and writes false, each with
    // its own log entry.
    EXPECT_EQ(file.Read(0, buffer, 1), 0);
    EXPECT_TRUE(log.Contains("Reading failed because the file was not opened"));
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_TRUE(log.Contains("Writing failed because the file was not opened"));
    DeleteFileOrDirectory(folder);
}

TEST(FileUtilities, AbsolutePathsAndWholeFileReads)
{
    std::string folder = MakeFileTestFolder();
    std::string oldBase = GetBasePath();
    SetBasePath(folder + "/");
    // Relative names are joined to the base path; absolute ones pass through unchanged.
    EXPECT_EQ(MakeAbsolutePath("mainData"), folder + "/mainData");
    EXPECT_EQ(MakeAbsolutePath("/x/y"), "/x/y");
    EXPECT_FALSE(IsAbsolutePath(""));
    Touch(folder + "/mainData", "abcdef");
    // A missing file reports length 0 rather than failing.
    EXPECT_EQ(GetFileLength("mainData"), 6);
    EXPECT_EQ(GetFileLength("nothing"), 0);
    std::string text;
    EXPECT_TRUE(ReadFileToString(text, "mainData"));
    EXPECT_EQ(text, "abcdef");
    EXPECT_FALSE(ReadFileToString(text, "nothing"));
    char head[4];
    EXPECT_TRUE(ReadFromFile("mainData", head, 4));
    // The size expression evaluates to 4, so this repeats the 4-byte read and expects it to
    // succeed.
    EXPECT_FALSE(ReadFromFile("mainData", head, 7 > 4 ? 4 : 7) == false);
    char big[16];
    // Asking for 16 bytes from a 6-byte file fails, because the whole count has to be read.
    EXPECT_FALSE(ReadFromFile("mainData", big, 16));
    SetBasePath(oldBase);
    DeleteFileOrDirectory(folder);
}

TEST(FileUtilities, DirectoryListingSkipsHiddenAndTemporaryNames)
{
    std::string folder = MakeFileTestFolder();
    // A name ending in .TMP is dropped along with the others, while a.tmpx and level0 are kept.
    for (const char* name : {"CVS", "notes.TMP", ".hidden", "draft~", "a.tmpx", "level0"})
        Touch(folder + "/" + name);
    std::set<std::string> paths;
    ASSERT_TRUE(GetDirectoryContents(folder, paths));
    // Results are full paths, not bare names.
    EXPECT_EQ(paths, (std::set<std::string>{folder + "/a.tmpx", folder + "/level0"}));
    EXPECT_FALSE(GetDirectoryContents(folder + "/none", paths));
    DeleteFileOrDirectory(folder);
}

TEST(FileUtilities, CreateDirectoryRespectsWhatExists)
{
    std::string folder = MakeFileTestFolder();
    Touch(folder + "/file");
    // A path held by a regular file cannot become a directory.
    EXPECT_FALSE(CreateDirectory(folder + "/file"));
    EXPECT_TRUE(CreateDirectory(folder + "/sub"));
    Touch(folder + "/sub/kept");
    // Creating an existing directory succeeds and leaves its contents in place.
    EXPECT_TRUE(CreateDirectory(folder + "/sub"));
    EXPECT_TRUE(IsRegularFile(folder + "/sub/kept"));
    EXPECT_TRUE(IsDirectory(folder + "/sub"));
    EXPECT_FALSE(IsDirectory(folder + "/file"));
    DeleteFileOrDirectory(folder);
}

TEST(FileUtilities, DeleteNeverFollowsADirectoryLink)
{
    std::string outside = MakeFileTestFolder();
    Touch(outside + "/precious");
    std::string folder = MakeFileTestFolder();
    ASSERT_TRUE(CreateDirectory(folder + "/nested"));
    Touch(folder + "/nested/file");
    // A link inside the tree points at a second folder whose file must survive the delete.
    ASSERT_EQ(symlink(outside.c_str(), (folder + "/nested/link").c_str()), 0);
    EXPECT_TRUE(DeleteFileOrDirectory(folder));
    EXPECT_FALSE(IsDirectory(folder));
    EXPECT_TRUE(IsRegularFile(outside + "/precious"));
    DeleteFileOrDirectory(outside);
}

TEST(FileUtilities, LockedFilesAreDetected)
{
    std::string folder = MakeFileTestFolder();
    Touch(folder + "/a");
    EXPECT_FALSE(IsFileLocked(folder + "/a"));
    // With no lock held, neither the file nor its folder counts as locked.
    EXPECT_FALSE(IsFileLocked(folder));
    File holder;
    ASSERT_TRUE(holder.Open(folder + "/a", File::kReadPermission));
    ASSERT_TRUE(holder.Lock(File::kExclusiveLock, false));
    EXPECT_TRUE(IsFileLocked(folder + "/a"));
    // A locked file inside the folder makes the folder report locked too.
    EXPECT_TRUE(IsFileLocked(folder));
    holder.Close();
    // Close releases the lock.
    EXPECT_FALSE(IsFileLocked(folder + "/a"));
    DeleteFileOrDirectory(folder);
}

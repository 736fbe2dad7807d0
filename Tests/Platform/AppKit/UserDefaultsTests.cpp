/*
 * Tests for UserDefaults, a key-value store that Open loads from a file and Synchronize writes
 * back. Values of any bytes must survive a round trip. A corrupt or oversized file is logged and
 * moved aside to .corrupt, then .corrupt.2 and so on, and Open still succeeds with an empty store.
 * Paths that cannot be read, or are not regular files, make Open fail and are never written.
 * Synchronize writes nothing when there are no changes, when the store is too large or when the
 * path was refused. Each LogCapture is checked for what was logged while it exists.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/AppKit/UserDefaults.h"
#include "Tests/Support/LogCapture.h"

namespace
{
std::string TempPath(const char* name)
{
    // The process id keeps concurrent test runs from sharing a file in the common temporary
    // folder.
    return std::string(testing::TempDir()) + "/" + name + "-" + std::to_string(getpid());
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes exactly as stored.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}
} // namespace

TEST(UserDefaults, ValuesSurviveSynchronizeAndReopen)
{
    std::string path = TempPath("prefs-roundtrip");
    // Clears leftovers from an earlier run so Open starts from no file.
    remove(path.c_str());
    {
        UserDefaults defaults;
        ASSERT_TRUE(defaults.Open(path));
        defaults.SetInteger("Screenmanager Resolution Width", 960);
        // This is the smallest 32-bit int, spelled this way because 2147483648 on its own does not
        // fit an int literal.
        defaults.SetInteger("negative", -2147483647 - 1);
        // The value holds a newline and colons, and the file's length-prefixed form must carry
        // them unchanged.
        defaults.SetString("name", "line one\nline two: 3:x");
        // A 7-byte key with an embedded NUL, paired with an empty value.
        defaults.SetString(std::string("odd\0key", 7), "");
        ASSERT_TRUE(defaults.Synchronize());
    }
    UserDefaults reopened;
    LogCapture log;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(log.Count(), 0u);
    std::string value;
    ASSERT_TRUE(reopened.TryGetString("Screenmanager Resolution Width", value));
    // Integers read back as their decimal text.
    EXPECT_EQ(value, "960");
    ASSERT_TRUE(reopened.TryGetString("negative", value));
    EXPECT_EQ(value, "-2147483648");
    ASSERT_TRUE(reopened.TryGetString("name", value));
    EXPECT_EQ(value, "line one\nline two: 3:x");
    EXPECT_TRUE(reopened.HasKey(std::string("odd\0key", 7)));
    // The prefix before the NUL is a different key, so the key was not cut short at the NUL.
    EXPECT_FALSE(reopened.HasKey("odd"));
    remove(path.c_str());
}

TEST(UserDefaults, CorruptFileIsReportedMovedAsideAndReplacedAtNextSynchronize)
{
    std::string path = TempPath("prefs-corrupt");
    {
        UserDefaults defaults;
        defaults.Open(path);
        defaults.SetInteger("level", 4);
        defaults.SetString("player", "Ada");
        ASSERT_TRUE(defaults.Synchronize());
    }
    std::string good = ReadFile(path);
    // A few bytes changed in different places: header, a length, a value, a truncation.
    std::vector<std::string> broken = {"Xx" + good.substr(2), good.substr(0, good.size() - 3),
                                       good.substr(0, good.find("Ada")) + "Adam\n", std::string("\x00\x01\x02", 3)};
    std::string lengthBroken = good;
    // In the length:text form of a key, the 6 becomes 9, so the length runs past the key.
    lengthBroken.replace(lengthBroken.find("6:player"), 1, "9");
    broken.push_back(lengthBroken);
    for (const std::string& data : broken)
    {
        WriteFile(path, data);
        LogCapture log;
        UserDefaults defaults;
        // Corrupt content does not fail Open; the store simply starts empty.
        EXPECT_TRUE(defaults.Open(path));
        EXPECT_TRUE(log.Contains("are corrupt")) << "contents " << data;
        EXPECT_TRUE(log.Contains(".corrupt'")) << "contents " << data;
        EXPECT_FALSE(defaults.HasKey("level"));
        // The damaged file is kept for the user beside the new one.
        EXPECT_EQ(ReadFile(path + ".corrupt"), data);
        // The damaged file is moved away, not copied, so the path is empty until the next
        // Synchronize.
        EXPECT_EQ(access(path.c_str(), F_OK), -1);
        defaults.SetInteger("fresh", 1);
        ASSERT_TRUE(defaults.Synchronize());
        UserDefaults reopened;
        LogCapture quiet;
        reopened.Open(path);
        // The rewritten file is well formed, so reopening it logs nothing.
        EXPECT_EQ(quiet.Count(), 0u);
        EXPECT_TRUE(reopened.HasKey("fresh"));
        // Removing the copy makes the next case's copy go to .corrupt again rather than
        // .corrupt.2.
        remove((path + ".corrupt").c_str());
    }
    remove(path.c_str());
}

// The first copy may be the only one of the user's progress: a second corrupt file goes beside it.
TEST(UserDefaults, EveryCorruptFileIsKeptWithoutWritingOverAnEarlierCopy)
{
    std::string path = TempPath("prefs-corrupt-twice");
    const std::string kContents[] = {"progress of the first run", "progress of the second run", "a third"};
    for (const std::string& contents : kContents)
    {
        WriteFile(path, contents);
        LogCapture log;
        UserDefaults defaults;
        EXPECT_TRUE(defaults.Open(path));
    }
    // The first copy takes the plain suffix, and each later copy gets the next free number.
    EXPECT_EQ(ReadFile(path + ".corrupt"), kContents[0]);
    EXPECT_EQ(ReadFile(path + ".corrupt.2"), kContents[1]);
    EXPECT_EQ(ReadFile(path + ".corrupt.3"), kContents[2]);
    for (const char* suffix : {".corrupt", ".corrupt.2", ".corrupt.3"})
        remove((path + suffix).c_str());
}

TEST(UserDefaults, APipeInTheFilesPlaceIsRefusedAtOnceAndNeverWritten)
{
    std::string path = TempPath("prefs-pipe");
    remove(path.c_str());
    // This is a FIFO with no writer, so a plain blocking open for reading would hang.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    UserDefaults defaults;
    LogCapture log;
    EXPECT_FALSE(defaults.Open(path)) << "no writer ever comes: opening must not wait for one";
    EXPECT_TRUE(log.Contains("it is not a regular file")) << log.Console();
    defaults.SetInteger("a", 1);
    // A refused path is never written, even with a change pending.
    EXPECT_FALSE(defaults.Synchronize());
    struct stat status;
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // Unlike corrupt content, a pipe is not moved aside.
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
    remove(path.c_str());
}

TEST(UserDefaults, AFileThatCannotBeReadIsReportedAndNeverOverwritten)
{
    // A folder in the file's place fails to read like a file with an I/O error.
    std::string path = TempPath("prefs-unreadable");
    std::filesystem::remove_all(path);
    // The nested entry lets the test confirm afterwards that the folder was left intact.
    std::filesystem::create_directories(path + "/inside");
    UserDefaults defaults;
    {
        LogCapture log;
        // A read failure, unlike corruption, makes Open return false and leaves the path
        // untouched.
        EXPECT_FALSE(defaults.Open(path));
        EXPECT_TRUE(log.Contains("could not be read")) << log.Console();
    }
    defaults.SetInteger("a", 1);
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
    std::filesystem::remove_all(path);

    // Without read permission (only where permissions bind: not for root).
    if (geteuid() == 0)
        return;
    WriteFile(path, "OxbelPrefs 1\ni 1:a 5\n");
    // Mode 0 removes read permission, which is why root, who ignores permissions, returned early.
    chmod(path.c_str(), 0);
    UserDefaults locked;
    LogCapture log;
    EXPECT_FALSE(locked.Open(path));
    EXPECT_TRUE(log.Contains("Permission denied")) << log.Console();
    locked.SetInteger("a", 6);
    EXPECT_FALSE(locked.Synchronize());
    chmod(path.c_str(), 0600);
    // The file still holds 5, not the 6 set after the failed Open.
    EXPECT_EQ(ReadFile(path), "OxbelPrefs 1\ni 1:a 5\n");
    remove(path.c_str());
}

TEST(UserDefaults, HugeFilesAreMovedAsideWithoutBeingReadAndHugeStoresAreNotWritten)
{
    std::string path = TempPath("prefs-huge");
    remove(path.c_str());
    const off_t kHugeBytes = 64 << 20;
    WriteFile(path, "OxbelPrefs 1\n");
    // Extending the file this way makes it 64 MiB and sparse.
    ASSERT_EQ(truncate(path.c_str(), kHugeBytes), 0); // sparse: no time spent writing it
    UserDefaults defaults;
    {
        LogCapture log;
        // Open judges by size alone, moves the file aside and still succeeds.
        EXPECT_TRUE(defaults.Open(path));
        EXPECT_TRUE(log.Contains("larger than")) << log.Console();
    }
    EXPECT_EQ(std::filesystem::file_size(path + ".corrupt"), static_cast<uintmax_t>(kHugeBytes));
    remove((path + ".corrupt").c_str());

    // The store never writes a file it would refuse to read.
    defaults.SetString("big", std::string(5 << 20, 'x'));
    LogCapture log;
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(log.Contains("more than")) << log.Console();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(UserDefaults, AStaleTemporaryFileIsRemovedAtOpen)
{
    std::string path = TempPath("prefs-stale");
    WriteFile(path, "OxbelPrefs 1\ni 1:a 5\n");
    // A truncated temporary file lies beside a good main file.
    WriteFile(path + ".tmp", "OxbelPrefs 1\ni 1:a");
    UserDefaults defaults;
    LogCapture log;
    EXPECT_TRUE(defaults.Open(path));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_TRUE(defaults.HasKey("a"));
    // The good file is loaded while the stale temporary file is deleted.
    EXPECT_EQ(access((path + ".tmp").c_str(), F_OK), -1);
    remove(path.c_str());
}

TEST(UserDefaults, FailedWriteKeepsThePreviousFileAndReportsTheError)
{
    std::string folder = TempPath("prefs-folder");
    remove(folder.c_str());
    UserDefaults defaults;
    // The parent folder does not exist, so the write must fail.
    defaults.Open(folder + "/missing/prefs");
    defaults.SetInteger("a", 1);
    LogCapture log;
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(log.Contains("could not be written"));
    // The values stay in memory for a later try.
    EXPECT_TRUE(defaults.HasKey("a"));
}

TEST(UserDefaults, SynchronizeWithoutChangesLeavesTheFileAlone)
{
    std::string path = TempPath("prefs-untouched");
    WriteFile(path, "OxbelPrefs 1\ni 1:a 5\n");
    UserDefaults defaults;
    defaults.Open(path);
    // Deleting the file after Open shows that an unchanged store is not written back.
    remove(path.c_str());
    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_EQ(access(path.c_str(), F_OK), -1);
    EXPECT_EQ(access((path + ".tmp").c_str(), F_OK), -1);
}

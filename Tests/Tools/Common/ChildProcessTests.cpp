/*
 * Tests ChildProcess across its ways of starting a program and of ending it. A program can write
 * into one file for both outputs, into two files, or into a pipe that is read piece by piece. The
 * tests then wait for the child and check how it ended. Kill, Terminate and dropping the last
 * owner (also after a move) must each end a running child. Each test works in a temporary folder
 * made in SetUp and removed in TearDown.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Tools/Common/ChildProcess.h"

namespace
{
namespace fs = std::filesystem;

// Reads the file whole as bytes; a file that cannot be opened reads as an empty string.
std::string ReadChildOutput(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ChildProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the name keeps two test programs running at once out of each other's
        // folder.
        m_Folder = fs::temp_directory_path() / ("oxbel-child-" + std::to_string(getpid()));
        fs::create_directories(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }
    fs::path m_Folder;
};
} // namespace

TEST_F(ChildProcessTest, OutputGoesIntoFilesAndTheEndIsTold)
{
    // One line to each output and exit status 3, so both files and the described end can be
    // checked.
    const std::vector<std::string> program = {"/bin/sh", "-c", "echo out; echo err >&2; exit 3"};
    ChildProcess together;
    ASSERT_TRUE(together.Start(program, m_Folder / "both.txt"));
    together.Wait();
    EXPECT_TRUE(together.HasEnded());
    EXPECT_FALSE(together.Succeeded());
    EXPECT_EQ(together.DescribeEnd(), "exited with status 3");
    // With one file for both outputs the lines stay in the order the shell wrote them.
    EXPECT_EQ(ReadChildOutput(m_Folder / "both.txt"), "out\nerr\n");

    ChildProcess apart;
    ASSERT_TRUE(apart.Start(program, m_Folder / "out.txt", m_Folder / "err.txt"));
    apart.Wait();
    EXPECT_EQ(ReadChildOutput(m_Folder / "out.txt"), "out\n");
    EXPECT_EQ(ReadChildOutput(m_Folder / "err.txt"), "err\n");

    ChildProcess succeeding;
    ASSERT_TRUE(succeeding.Start({"true"}, m_Folder / "true.txt"));
    succeeding.Wait();
    EXPECT_TRUE(succeeding.Succeeded());

    ChildProcess missing;
    // Start returns false for a program path that does not exist, and such a child never counts as
    // succeeded.
    EXPECT_FALSE(missing.Start({(m_Folder / "no-such-program").string()}, m_Folder / "missing.txt"));
    EXPECT_FALSE(missing.Succeeded());
}

TEST_F(ChildProcessTest, ThePipeCarriesBothOutputsUntilTheChildEnds)
{
    ChildProcess child;
    ASSERT_TRUE(child.StartWithPipe({"/bin/sh", "-c", "echo one; echo two >&2; echo three"}));
    std::string text;
    // ReadOutput appends to text and returns false once the child's output is done, so the empty
    // loop collects everything.
    while (child.ReadOutput(text))
    {
    }
    child.Wait();
    EXPECT_TRUE(child.Succeeded());
    EXPECT_EQ(text, "one\ntwo\nthree\n");
}

TEST_F(ChildProcessTest, KillEndsARunningChildAndSoDoesItsLastOwnerGoing)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start({"sleep", "30"}, m_Folder / "sleep.txt"));
    EXPECT_FALSE(child.HasEnded());
    child.Kill();
    EXPECT_TRUE(child.HasEnded());
    EXPECT_EQ(child.DescribeEnd(), "ended by signal 9");

    ChildProcess moved;
    pid_t pid = 0;
    {
        ChildProcess scoped;
        // The shell prints its own process id and exec runs sleep under that id, so pid names the
        // sleeping child.
        ASSERT_TRUE(scoped.StartWithPipe({"/bin/sh", "-c", "echo $$; exec sleep 30"}));
        std::string text;
        // Reads until a whole line has come, since the number may arrive in pieces.
        while (text.find('\n') == std::string::npos && scoped.ReadOutput(text))
        {
        }
        pid = std::stoi(text);
        moved = std::move(scoped);
    }
    // kill with signal 0 only asks whether the process exists; a child that has ended but not been
    // waited for still does.
    EXPECT_EQ(kill(pid, 0), 0) << "the moved-from owner ended the child";
    EXPECT_FALSE(moved.HasEnded());
    // Assigning an empty ChildProcess ends the child the old value held.
    moved = ChildProcess();
    EXPECT_EQ(kill(pid, 0), -1) << "the child outlived its owner";
}

TEST_F(ChildProcessTest, TerminateAsksARunningChildToEnd)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start({"sleep", "30"}, m_Folder / "sleep.txt"));
    child.Terminate();
    child.Wait();
    EXPECT_EQ(child.DescribeEnd(), "ended by signal 15");
    child.Terminate(); // an ended child is left alone
    EXPECT_EQ(child.DescribeEnd(), "ended by signal 15");
}

// The layout check (Tools/check-format.sh) checks what it is given, or every source of a git checkout, files not
// yet added included; it never passes when it cannot tell which sources there are.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Tools/Common/ChildProcess.h"

namespace
{
namespace fs = std::filesystem;

const char* const kFormatted = "int Answer()\n{\n    return 42;\n}\n";
const char* const kMisformatted = "int  Answer() { return 42; }\n";

struct FormatRun
{
    std::string ending, output;
};

// A tree of its own holding the check and the project's .clang-format, removed with the fixture.
class CheckFormatTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = fs::temp_directory_path() / ("oxbel-check-format-" + std::to_string(getpid()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder / "tree" / "Tools");
        const fs::path source = OXBEL_SOURCE_DIR;
        fs::copy_file(source / "Tools" / "check-format.sh", m_Folder / "tree" / "Tools" / "check-format.sh");
        fs::copy_file(source / ".clang-format", m_Folder / "tree" / ".clang-format");
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    void Write(const std::string& name, const std::string& text)
    {
        fs::create_directories((Tree() / name).parent_path());
        std::ofstream(Tree() / name) << text;
    }
    fs::path Tree() const { return m_Folder / "tree"; }

    // Runs a command in the tree; git looks for no checkout above the test's folder.
    FormatRun Run(const std::string& command)
    {
        ChildProcess child;
        FormatRun run;
        const std::string script = "cd \"$0\" && export GIT_CEILING_DIRECTORIES=\"$1\" && " + command;
        if (child.Start({"bash", "-c", script, Tree().string(), m_Folder.string()}, m_Folder / "output.txt"))
            child.Wait();
        run.ending = child.DescribeEnd();
        std::ifstream in(m_Folder / "output.txt");
        run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return run;
    }

    fs::path m_Folder;
};
} // namespace

TEST_F(CheckFormatTest, OutsideAGitCheckoutItChecksTheFilesItIsGiven)
{
    Write("Good.cpp", kFormatted);
    Write("Bad.cpp", kMisformatted);
    const FormatRun good = Run("bash Tools/check-format.sh Good.cpp");
    EXPECT_EQ(good.ending, "exited with status 0") << good.output;
    EXPECT_EQ(good.output, "format: 1 C++ sources follow .clang-format\n");

    const FormatRun bad = Run("bash Tools/check-format.sh Good.cpp Bad.cpp");
    EXPECT_EQ(bad.ending, "exited with status 1") << bad.output;
    EXPECT_EQ(bad.output, "format: 1 files differ from .clang-format (clang-format -i FILE to fix):\n  Bad.cpp\n");

    const FormatRun missing = Run("bash Tools/check-format.sh Good.cpp Gone.cpp");
    EXPECT_EQ(missing.ending, "exited with status 2") << missing.output;
    EXPECT_EQ(missing.output, "format: cannot read Gone.cpp\n");
}

TEST_F(CheckFormatTest, OutsideAGitCheckoutWithoutFilesItFailsSayingWhy)
{
    Write("Bad.cpp", kMisformatted);
    const FormatRun run = Run("bash Tools/check-format.sh");
    EXPECT_EQ(run.ending, "exited with status 2") << run.output;
    EXPECT_NE(run.output.find("is not a git checkout"), std::string::npos) << run.output;
}

TEST_F(CheckFormatTest, InAGitCheckoutItChecksFilesNotYetAddedButNotIgnoredOnes)
{
    Write(".gitignore", "/build/\n");
    Write("Added.cpp", kFormatted);
    Write("build/Generated.cpp", kMisformatted);
    Write("Removed.cpp", kFormatted);
    // A file added, then deleted but not yet staged, is still listed by git: it is not there to check.
    const FormatRun setUp = Run("git init -q . && git add .gitignore Added.cpp Removed.cpp && rm Removed.cpp");
    ASSERT_EQ(setUp.ending, "exited with status 0") << setUp.output;
    const FormatRun clean = Run("bash Tools/check-format.sh");
    EXPECT_EQ(clean.ending, "exited with status 0") << clean.output;
    EXPECT_EQ(clean.output, "format: 1 C++ sources follow .clang-format\n");

    Write("Sub/New.h", kMisformatted);
    const FormatRun added = Run("bash Tools/check-format.sh");
    EXPECT_EQ(added.ending, "exited with status 1") << added.output;
    EXPECT_EQ(added.output, "format: 1 files differ from .clang-format (clang-format -i FILE to fix):\n  Sub/New.h\n");
}

// Every tool answers --help and a bad command line alike: the usage on standard output and exit status 0; what is
// wrong and where to look on standard error and exit status 2.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Tools/Common/ChildProcess.h"

namespace
{
namespace fs = std::filesystem;

// One run of a tool: whether it succeeded, ChildProcess's words for its end, and what it wrote to
// each output.
struct ToolRun
{
    bool succeeded = false;
    std::string ending, out, err;
};

std::string ReadToolOutput(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ToolRun RunTool(const std::string& tool, std::vector<std::string> arguments)
{
    // A folder per test process, made anew for each run and removed after it.
    const fs::path folder = fs::temp_directory_path() / ("oxbel-tool-help-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The tool is found by file name in the folder OXBEL_TOOLS_DIR names.
    arguments.insert(arguments.begin(), std::string(OXBEL_TOOLS_DIR) + "/" + tool);
    ChildProcess child;
    ToolRun run;
    // When Start fails the child never ran; the output files are then absent and read as empty,
    // and the checks report the ending instead.
    if (child.Start(arguments, folder / "out.txt", folder / "err.txt"))
        child.Wait();
    run.succeeded = child.Succeeded();
    run.ending = child.DescribeEnd();
    run.out = ReadToolOutput(folder / "out.txt");
    run.err = ReadToolOutput(folder / "err.txt");
    fs::remove_all(folder);
    return run;
}
} // namespace

TEST(ToolHelp, EveryToolPrintsItsUsageAndRefusesABadCommandLine)
{
    struct Case
    {
        const char* tool;
        // A second bad command line of the tool's own, checked after the unknown option every tool
        // shares.
        std::vector<std::string> badArguments; // besides an unknown option
        const char* badMessage;
    };
    const Case kCases[] = {
        {"oxbel-databuilder", {"Content/Project.json"}, "expected two paths, 1 given"},
        {"oxbel-contentgen", {"--literals", "a", "b", "c"}, "expected two paths, 3 given"},
        {"oxbel-levelsolve", {"--player", "grimbly"}, "missing --databuilder"},
        {"oxbel-netpeer",
         {"server", "--port", "70000"},
         "bad value '70000' for --port: expected a whole number from 0 to 65535"},
        {"oxbel-shader", {"--renderer"}, "missing N after --renderer"},
        {"oxbel-classes", {"Content"}, "expected no arguments, 1 given"},
    };
    for (const Case& c : kCases)
    {
        const std::string tool = c.tool;
        const ToolRun help = RunTool(tool, {"--help"});
        EXPECT_TRUE(help.succeeded) << tool << " " << help.ending;
        // The tool's name, then what it takes (nothing for a tool without arguments).
        const std::string usage = help.out.substr(0, help.out.find('\n'));
        // Either the name alone or the name and a space, so a longer name such as "usage:
        // oxbel-shaderx" matches neither.
        EXPECT_TRUE(usage == "usage: " + tool || usage.rfind("usage: " + tool + " ", 0) == 0) << help.out;
        // The --help option must be listed at the start of a line of the usage.
        EXPECT_NE(help.out.find("\n  --help "), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "") << tool;

        const std::string hint = "Try '" + tool + " --help' for the usage.\n";
        const ToolRun unknown = RunTool(tool, {"--no-such-option"});
        // The exact ending, not only a failure: status 2 and not a signal or another status.
        EXPECT_EQ(unknown.ending, "exited with status 2") << tool;
        EXPECT_EQ(unknown.out, "") << tool;
        EXPECT_EQ(unknown.err, tool + ": unknown option '--no-such-option'\n" + hint);

        const ToolRun bad = RunTool(tool, c.badArguments);
        EXPECT_EQ(bad.ending, "exited with status 2") << tool;
        EXPECT_EQ(bad.out, "") << tool;
        // Both bad command lines end with the same hint line naming the tool.
        EXPECT_EQ(bad.err, tool + ": " + c.badMessage + "\n" + hint);
    }
}

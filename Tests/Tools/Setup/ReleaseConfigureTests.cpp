/*
 * Runs the project's release configure with CMake's JSON trace and checks, from what find_package
 * and pkg_check_modules were asked for, that it looks for the player's own dependencies but for
 * none of the test-only ones. ReadTrace turns the trace into two sets of names that the test then
 * queries. A second test reads the two Debian package lists and checks that no package is listed
 * twice, within one list or across both, and that the test-only packages sit in the developing
 * list.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Tools/Common/ChildProcess.h"

namespace
{
namespace fs = std::filesystem;

// What a configure looked for: the packages of find_package and the modules of pkg_check_modules, from CMake's
// trace (one JSON object a line).
struct LookedFor
{
    std::set<std::string> packages, modules;
};

LookedFor ReadTrace(const fs::path& trace)
{
    static const std::set<std::string> kModuleKeywords = {"REQUIRED", "QUIET",         "IMPORTED_TARGET",
                                                          "GLOBAL",   "NO_CMAKE_PATH", "NO_CMAKE_ENVIRONMENT_PATH"};
    LookedFor lookedFor;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
    {
        // Parsing without exceptions yields a discarded value for a line that is not JSON; it is
        // not an object, so that line is skipped.
        const nlohmann::json call = nlohmann::json::parse(line, nullptr, false);
        if (!call.is_object() || !call.contains("cmd") || !call.contains("args") || call["args"].empty())
            continue;
        const std::string command = call["cmd"];
        const nlohmann::json& arguments = call["args"];
        // find_package's first argument is the package name. pkg_check_modules' first argument is
        // its variable prefix, so module names start at index 1. For example, ["SDL", "REQUIRED",
        // "IMPORTED_TARGET", "sdl2"] adds only "sdl2".
        if (command == "find_package")
            lookedFor.packages.insert(arguments[0].get<std::string>());
        else if (command == "pkg_check_modules")
            for (size_t i = 1; i < arguments.size(); ++i)
                if (!kModuleKeywords.count(arguments[i].get<std::string>()))
                    lookedFor.modules.insert(arguments[i].get<std::string>());
    }
    return lookedFor;
}

std::vector<std::string> ReadPackageList(const std::string& name)
{
    // A file that cannot be opened gives an empty list, which the callers' ASSERT_FALSE checks
    // turn into a failure. Lines are kept whole; only empty lines and lines starting with '#' are
    // dropped.
    std::ifstream in(fs::path(OXBEL_SOURCE_DIR) / "Tools" / "setup" / name);
    std::vector<std::string> packages;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            packages.push_back(line);
    return packages;
}
} // namespace

TEST(ReleaseConfigure, LooksForNothingOnlyTheTestsNeed)
{
    // The process ID keeps concurrent runs apart, and removing first clears what a failed earlier
    // run left.
    const fs::path folder = fs::temp_directory_path() / ("oxbel-release-configure-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path trace = folder / "trace.json";
    ChildProcess configure;
    ASSERT_TRUE(
        configure.Start({"bash", std::string(OXBEL_SOURCE_DIR) + "/Tools/setup/configure.sh", "release",
                         (folder / "tree").string(), "--trace-format=json-v1", "--trace-redirect=" + trace.string()},
                        folder / "output.txt"));
    configure.Wait();
    // The log beside the tree is read only to show it when configure fails.
    std::ifstream log(folder / "tree.configure.log");
    std::stringstream logText;
    logText << log.rdbuf();
    // A failed ASSERT returns from the test, so the folder is kept for inspection then; only a
    // passing run reaches the removal below.
    ASSERT_TRUE(configure.Succeeded()) << configure.DescribeEnd() << "\n" << logText.str();

    const LookedFor lookedFor = ReadTrace(trace);
    // The player's own packages were seen, so the trace was read.
    EXPECT_TRUE(lookedFor.modules.count("sdl2") && lookedFor.modules.count("liblzma")) << logText.str();
    EXPECT_TRUE(lookedFor.packages.count("nlohmann_json"));
    for (const char* package : {"GTest", "benchmark", "OpenSSL", "X11"})
        EXPECT_FALSE(lookedFor.packages.count(package)) << package;
    for (const char* module : {"gtest", "gmock", "benchmark", "openssl", "libcrypto", "libssl", "x11", "zlib"})
        EXPECT_FALSE(lookedFor.modules.count(module)) << module;
    fs::remove_all(folder);
}

TEST(PackageLists, PlayingAndDevelopingShareNoPackage)
{
    const std::vector<std::string> play = ReadPackageList("debian-packages-play.txt");
    const std::vector<std::string> develop = ReadPackageList("debian-packages-develop.txt");
    ASSERT_FALSE(play.empty());
    ASSERT_FALSE(develop.empty());
    // insert's second member is false for a name already seen, whether the repeat is within one
    // list or across both.
    std::set<std::string> seen;
    for (const std::vector<std::string>* list : {&play, &develop})
        for (const std::string& package : *list)
            EXPECT_TRUE(seen.insert(package).second) << package << " is listed twice";
    // What only the test command's trees use is installed for developing only.
    for (const char* package : {"libgtest-dev", "libbenchmark-dev", "libssl-dev", "clang", "xvfb"})
        EXPECT_NE(std::find(develop.begin(), develop.end(), package), develop.end()) << package;
}

/*
 * Exercises ParseShellOptions and GetShellHelp: argument lists go in through a helper that
 * supplies a program name, and each test checks the ShellOptions fields that get filled, the
 * defaults left when nothing is given, or the error text returned on refusal. Error checks look
 * only for substrings, so the wording around a named option may change freely. Each case builds a
 * fresh ShellOptions and error string, except the screen-scale test, which parses twice into the
 * same ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Shell/ShellOptions.h"

namespace
{
// Taking the list by value lets the program name go in front without touching the caller's
// literal.
bool Parse(std::vector<const char*> arguments, ShellOptions& options, std::string& error)
{
    // The name takes the place argv[0] has for main, so the listed options begin at index 1 as a
    // real command line would.
    arguments.insert(arguments.begin(), "grimbly");
    return ParseShellOptions(static_cast<int>(arguments.size()), arguments.data(), options, error);
}
} // namespace

TEST(ShellOptions, HeadlessFrameRunReadsEveryOption)
{
    ShellOptions options;
    std::string error;
    // One run covering every option at once, so a value consumed by the wrong option shows up as a
    // wrong field below; on failure the parser's own reason is printed.
    ASSERT_TRUE(Parse({"--headless",  "--bundle", "b",           "--home",          "h",
                       "--events",    "e",        "--device",    "iPhone2,1",       "--screen",
                       "320x480@2",   "--frames", "12",          "--png-dir",       "out",
                       "--png-every", "3",        "--no-pacing", "--report-timing", "--report-frames",
                       "--audio-wav", "sound.wav"},
                      options, error))
        << error;
    EXPECT_TRUE(options.isHeadless);
    EXPECT_EQ(options.bundlePath, "b");
    EXPECT_EQ(options.homePath, "h");
    EXPECT_EQ(options.eventsPath, "e");
    EXPECT_EQ(options.deviceIdentifier, "iPhone2,1");
    EXPECT_TRUE(options.hasScreen);
    // "320x480@2" is split into three fields, the part after '@' being the scale.
    EXPECT_FLOAT_EQ(options.screenWidth, 320.0F);
    EXPECT_FLOAT_EQ(options.screenHeight, 480.0F);
    EXPECT_FLOAT_EQ(options.screenScale, 2.0F);
    EXPECT_EQ(options.frameLimit, 12);
    EXPECT_EQ(options.pngFolder, "out");
    EXPECT_EQ(options.pngEvery, 3);
    EXPECT_FALSE(options.isPacing);
    EXPECT_TRUE(options.reportsTiming);
    EXPECT_TRUE(options.reportsFrames);
    EXPECT_EQ(options.audioWavPath, "sound.wav");
}

TEST(ShellOptions, DefaultsRunPacedWithoutLimitOrFrames)
{
    ShellOptions options;
    std::string error;
    // Only the program name: every field keeps its default, with pacing on and one image kept per
    // frame.
    ASSERT_TRUE(Parse({}, options, error));
    EXPECT_FALSE(options.isHeadless);
    EXPECT_EQ(options.frameLimit, 0);
    EXPECT_TRUE(options.pngFolder.empty());
    EXPECT_EQ(options.pngEvery, 1);
    EXPECT_TRUE(options.isPacing);
    EXPECT_FALSE(options.hasScreen);
    EXPECT_TRUE(options.audioWavPath.empty());
}

TEST(ShellOptions, BadArgumentsAreRefusedWithTheirNameAndWhatWasExpected)
{
    struct Case
    {
        std::vector<const char*> arguments;
        const char* named;
        const char* expected;
    };
    // Each case names the argument that must appear in the error and what the parser expected of
    // it; an empty expected text always matches, since find of "" returns 0. Sizes are refused
    // once width or height times scale passes 16384 (3000 at scale 8 is 24000), and an unknown
    // option is refused even after a valid one.
    const Case kCases[] = {
        {{"--frames"}, "missing value after --frames", "whole number"},
        {{"--frames", "0"}, "'0' for --frames", "whole number of 1 or more"},
        {{"--frames", "-4"}, "'-4' for --frames", "whole number"},
        {{"--frames", "12x"}, "'12x' for --frames", "whole number"},
        {{"--frames", "99999999999"}, "--frames", "whole number"},
        {{"--png-every", "0"}, "--png-every", "whole number"},
        {{"--screen", "320"}, "'320' for --screen", "320x480@2"},
        {{"--screen", "0x480"}, "--screen", "at least 1x1"},
        {{"--screen", "320x480@0"}, "--screen", "scale above 0"},
        {{"--screen", "320x480@2junk"}, "--screen", "320x480@2"},
        // The framebuffer could not be made: refused before start-up.
        {{"--screen", "16385x480"}, "--screen", "at most 16384 pixels (size times scale) each way"},
        {{"--screen", "3000x3000@8"}, "--screen", "at most 16384 pixels"},
        {{"--screen", "1e30x480"}, "--screen", "at most 16384 pixels"},
        {{"--screen", "infx480"}, "--screen", "at most 16384 pixels"},
        {{"--bundle", ""}, "--bundle", "a path"},
        {{"--audio-wav", ""}, "--audio-wav", "a path"},
        {{"--fast", "1"}, "unknown option '--fast'", ""},
        {{"--headless", "--fast"}, "unknown option '--fast'", ""},
        {{"-h"}, "unknown option '-h'", ""},
        {{"bundle"}, "unknown option 'bundle'", ""},
        {{"--headless", "--events"}, "missing value after --events", "a path"},
    };
    for (const Case& c : kCases)
    {
        ShellOptions options;
        std::string error;
        // Printing the first argument tells which case failed.
        EXPECT_FALSE(Parse(c.arguments, options, error)) << c.arguments[0];
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(ShellOptions, HelpAndVersionAreAskedAndHelpListsEveryOptionOnItsOwnLine)
{
    ShellOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--help", "--version"}, options, error)) << error;
    EXPECT_TRUE(options.isHelpAsked);
    EXPECT_TRUE(options.isVersionAsked);

    const std::string help = GetShellHelp();
    for (const char* option :
         {"--help", "--version", "--headless", "--bundle FOLDER", "--home FOLDER", "--events FILE", "--stream FILE",
          "--screen WxH[@S]", "--device ID", "--frames N", "--png-dir FOLDER", "--png-every K", "--no-pacing",
          "--audio-wav FILE", "--report-timing", "--report-frames"})
    {
        // A newline, two spaces, the option with its placeholder, then a space: each option opens
        // its own indented line with its description after it.
        size_t at = help.find(std::string("\n  ") + option + " ");
        ASSERT_NE(at, std::string::npos) << option;
        // The option's line says what it does.
        size_t end = help.find('\n', at + 1);
        // More than 30 characters on the line means a description follows the option's name.
        EXPECT_GT(end - at, 30u) << option;
    }
}

// The name becomes a folder of the user's data folder, so only a plain file name is taken.
TEST(ShellOptions, AnApplicationNameIsAPlainFolderName)
{
    struct Case
    {
        const char* name;
        bool isTaken;
    };
    // Only a plain name passes: letters, digits, '-', '_' and '.' are taken, while empty, "." and
    // "..", spaces and either slash are refused.
    const Case kCases[] = {{"Demo", true},  {"Oxbel-Demo_2.1", true}, {"", false},   {".", false},
                           {"..", false},   {"a/b", false},           {"/x", false}, {"two words", false},
                           {"..\\x", false}};
    for (const Case& c : kCases)
    {
        ShellOptions options;
        std::string error;
        EXPECT_EQ(Parse({"--name", c.name}, options, error), c.isTaken) << c.name;
        // A refused name leaves the field empty, so nothing reaches the folder built from it.
        EXPECT_EQ(options.applicationName, c.isTaken ? c.name : "") << c.name;
        if (!c.isTaken)
        {
            EXPECT_NE(error.find("--name"), std::string::npos) << error;
        }
    }
    EXPECT_NE(GetShellHelp().find("\n  --name NAME "), std::string::npos);
}

TEST(ShellOptions, ScreenScaleMayBeLeftOut)
{
    ShellOptions options;
    std::string error;
    // Without "@S" the scale is 1.
    ASSERT_TRUE(Parse({"--screen", "480x320"}, options, error)) << error;
    EXPECT_FLOAT_EQ(options.screenWidth, 480.0F);
    EXPECT_FLOAT_EQ(options.screenScale, 1.0F);
    // 8192 at scale 2 is exactly 16384 pixels, the limit itself, which is still taken.
    ASSERT_TRUE(Parse({"--screen", "8192x320@2"}, options, error)) << error << ": the largest framebuffer";
}

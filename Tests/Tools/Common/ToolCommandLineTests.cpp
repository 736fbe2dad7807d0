/*
 * Tests ToolCommandLine against a sample usage: the --help text, options mixed with operands, and
 * the later of two values winning. It also checks the message and exit status 2 that each bad
 * command line gives, whether Parse refuses it or a later ReadInteger or ReadNumber does.
 * ParseSample puts a program path in front of the arguments, as main receives them. It captures
 * both standard streams around Parse so that each test can compare what was printed.
 */
#include <gtest/gtest.h>

#include "Tools/Common/ToolCommandLine.h"

namespace
{
ToolUsage SampleUsage()
{
    // Name, one synopsis line per form of the command, a description, then each option as name,
    // value placeholder (nullptr for a flag) and help text.
    return {"sample",
            {"[--jobs N] <input>...", "--list"},
            "Does a sample's work.\n",
            {{"--jobs", "N", "how many at once"},
             {"--seconds", "S", "how long"},
             {"--name", "TEXT", "what to call it"},
             {"--list", nullptr, "list instead"}}};
}

struct Outcome
{
    // Parse's answer: false when the tool is to exit at once with status.
    bool goesOn;
    int status;
    std::string out, err;
};

Outcome ParseSample(ToolCommandLine& commandLine, std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "/some/where/sample");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool goesOn = commandLine.Parse(static_cast<int>(arguments.size()), arguments.data());
    Outcome outcome{goesOn, commandLine.GetExitStatus(), "", ""};
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    return outcome;
}
} // namespace

TEST(ToolCommandLine, HelpPrintsTheUsageOnStandardOutputAndEndsWithZero)
{
    ToolCommandLine commandLine(SampleUsage());
    // --help wins over an operand before it and an unknown option after it: status 0 and nothing
    // on standard error.
    const Outcome outcome = ParseSample(commandLine, {"input", "--help", "--unknown"});
    EXPECT_FALSE(outcome.goesOn);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    // Further synopsis lines are indented under the first; --help comes first though the usage
    // does not list it, and every option's help starts at the same column.
    EXPECT_EQ(outcome.out, "usage: sample [--jobs N] <input>...\n"
                           "       sample --list\n"
                           "Does a sample's work.\n"
                           "  --help                   print these lines and exit\n"
                           "  --jobs N                 how many at once\n"
                           "  --seconds S              how long\n"
                           "  --name TEXT              what to call it\n"
                           "  --list                   list instead\n");
}

TEST(ToolCommandLine, AToolWithoutArgumentsHasItsNameAloneAsUsage)
{
    // An empty synopsis gives the name alone after "usage:", with no trailing space.
    ToolCommandLine commandLine({"bare", {""}, "Does it.\n", {}});
    const Outcome outcome = ParseSample(commandLine, {"--help"});
    EXPECT_EQ(outcome.out, "usage: bare\n"
                           "Does it.\n"
                           "  --help                   print these lines and exit\n");
}

TEST(ToolCommandLine, OptionsAndOperandsMixAndTheLaterOptionWins)
{
    ToolCommandLine commandLine(SampleUsage());
    // "-" counts as an operand, "-x" right after --name is taken as its value, and --jobs given
    // twice keeps the later 4.
    const Outcome outcome =
        ParseSample(commandLine, {"a", "--jobs", "3", "b", "--list", "--jobs", "4", "-", "--name", "-x"});
    ASSERT_TRUE(outcome.goesOn) << outcome.err;
    EXPECT_EQ(outcome.out + outcome.err, "");
    EXPECT_EQ(commandLine.GetOperands(), (std::vector<std::string>{"a", "b", "-"}));
    EXPECT_TRUE(commandLine.Has("--list"));
    EXPECT_FALSE(commandLine.Has("--seconds"));
    EXPECT_EQ(commandLine.Get("--name"), "-x");
    EXPECT_EQ(commandLine.Get("--seconds", "9"), "9");
    int jobs = 1;
    double seconds = 2.5;
    EXPECT_TRUE(commandLine.ReadInteger("--jobs", 1, 8, jobs));
    EXPECT_EQ(jobs, 4);
    // An option that was not given leaves the value at its default, 2.5 here, and still counts as
    // read.
    EXPECT_TRUE(commandLine.ReadNumber("--seconds", 0, 10, seconds));
    EXPECT_EQ(seconds, 2.5);
}

TEST(ToolCommandLine, BadCommandLinesSayWhatIsWrongOnStandardErrorAndEndWithTwo)
{
    struct Case
    {
        std::vector<const char*> arguments;
        const char* message;
    };
    // The first three are refused by Parse itself; the rest parse and are refused only when
    // ReadInteger or ReadNumber checks the value against its range and kind.
    const Case kCases[] = {
        {{"--jobs2"}, "unknown option '--jobs2'"},
        {{"a", "-j"}, "unknown option '-j'"},
        {{"--name"}, "missing TEXT after --name"},
        {{"--jobs", "x"}, "bad value 'x' for --jobs: expected a whole number from 1 to 8"},
        {{"--jobs", "2.5"}, "bad value '2.5' for --jobs: expected a whole number from 1 to 8"},
        {{"--jobs", "9"}, "bad value '9' for --jobs: expected a whole number from 1 to 8"},
        {{"--jobs", "3x"}, "bad value '3x' for --jobs: expected a whole number from 1 to 8"},
        {{"--jobs", ""}, "bad value '' for --jobs: expected a whole number from 1 to 8"},
        {{"--seconds", "-1"}, "bad value '-1' for --seconds: expected a number from 0 to 10"},
        {{"--seconds", "nan"}, "bad value 'nan' for --seconds: expected a number from 0 to 10"},
    };
    for (const Case& c : kCases)
    {
        ToolCommandLine commandLine(SampleUsage());
        Outcome outcome = ParseSample(commandLine, c.arguments);
        // A line Parse accepted goes on to the reads, whose message is captured the same way; &&
        // stops at the first refusal.
        if (outcome.goesOn)
        {
            int jobs = 1;
            double seconds = 0;
            testing::internal::CaptureStderr();
            const bool valuesRead =
                commandLine.ReadInteger("--jobs", 1, 8, jobs) && commandLine.ReadNumber("--seconds", 0, 10, seconds);
            outcome.err = testing::internal::GetCapturedStderr();
            EXPECT_FALSE(valuesRead) << c.message;
            // A refused value leaves the variable as it was.
            EXPECT_EQ(jobs, 1) << c.message;
        }
        EXPECT_EQ(commandLine.GetExitStatus(), 2) << c.message;
        EXPECT_EQ(outcome.out, "") << c.message;
        // Every refusal is one line with the tool's name, then the hint to run --help; standard
        // output stays empty.
        EXPECT_EQ(outcome.err, "sample: " + std::string(c.message) + "\nTry 'sample --help' for the usage.\n");
    }
}

/*
 * Checks LogAssert: how a mode word maps to a log type, and the two console text forms for engine
 * reports and dispatched messages. It also checks the guards around the log callback against
 * reentry and against calls from other threads, and the length cap of Format. Every test reads the
 * output through LogCapture.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Support/LogCapture.h"

TEST(LogAssert, LogTypeFromModeTakesTheFirstMatchingGroup)
{
    struct Case
    {
        int mode;
        int type;
    };
    // A mode with bits of several groups takes the first group that matches, and mode 0 gives
    // kLogTypeLog.
    const Case kCases[] = {
        {0x20104, kLogTypeException}, {0x804, kLogTypeError},  {0x8011, kLogTypeError},  {0x44, kLogTypeError},
        {0x2, kLogTypeAssert},        {0x80, kLogTypeWarning}, {0x200, kLogTypeWarning}, {0x1000, kLogTypeWarning},
        {0x4, kLogTypeLog},           {0x4400, kLogTypeLog},   {0, kLogTypeLog},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(LogTypeFromMode(c.mode), c.type) << "mode 0x" << std::hex << c.mode;
}

TEST(LogAssert, EngineReportsUseTheMultiLineConsoleForm)
{
    LogCapture capture;
    // The raw mode 0x8011 is reported as an error, as the type check below confirms.
    ReportLogMessage("plain", 0, "Runtime/BaseClasses/BaseObject", 896, 0x8011);
    ReportLogMessage("numbered", 7, "Runtime/Misc/Player", 12, kLogModeError);
    // Each report is the message, then a line holding one space, then the location in parentheses;
    // a nonzero error number is put in front of it as Error: 7.
    EXPECT_EQ(capture.Console(), "plain\n \n(Filename: Runtime/BaseClasses/BaseObject Line: 896)\n\n"
                                 "numbered\n \n(Error: 7 Filename: Runtime/Misc/Player Line: 12)\n\n");
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Entries()[0].logType, kLogTypeError);
}

TEST(LogAssert, DispatchWithoutConsoleStackUsesTheOneLineForm)
{
    LogCapture capture;
    // Without a console stack, the location follows the message on the same line, and the error
    // number appears only when nonzero.
    DispatchLogMessage("oops", "", nullptr, 0, "Foo.cs", 3, kLogModeError, 0, 0);
    DispatchLogMessage("oops", "", nullptr, 5, "Foo.cs", 3, kLogModeError, 0, 0);
    EXPECT_EQ(capture.Console(), "oops (Filename: Foo.cs Line: 3)\noops (Error: 5 Filename: Foo.cs Line: 3)\n");
}

namespace
{
int gNestedCalls = 0;
void ReportFromCallback(const std::string&, const std::string&, int)
{
    ++gNestedCalls;
    // Runs while the outer report is still being delivered, so this nested report must be dropped.
    ReportLogMessage("nested", 0, "x", 1, kLogModeError);
}
} // namespace

TEST(LogAssert, ReportFromInsideTheCallbackIsDropped)
{
    LogCapture capture;
    gNestedCalls = 0;
    // false marks the callback as not safe to call from other threads.
    SetLogCallback(&ReportFromCallback, false);
    ReportLogMessage("outer", 0, "x", 1, kLogModeError);
    EXPECT_EQ(gNestedCalls, 1);
    EXPECT_EQ(capture.Console().find("nested"), std::string::npos);
}

namespace
{
int gCallbackCalls = 0;
void CountCalls(const std::string&, const std::string&, int)
{
    ++gCallbackCalls;
}
} // namespace

TEST(LogAssert, OtherThreadsSkipACallbackThatIsNotThreadSafe)
{
    LogCapture capture;
    gCallbackCalls = 0;
    SetLogCallback(&CountCalls, false);
    std::thread loader([] { ReportLogMessage("from loader", 0, "x", 1, kLogModeError); });
    loader.join();
    // The loader thread's message still reaches the console; only the callback is skipped off the
    // main thread.
    EXPECT_EQ(gCallbackCalls, 0);
    EXPECT_NE(capture.Console().find("from loader"), std::string::npos);
    ReportLogMessage("from main", 0, "x", 1, kLogModeError);
    EXPECT_EQ(gCallbackCalls, 1);
}

TEST(LogAssert, FormatKeepsAtMost10239Characters)
{
    std::string longText(20000, 'a');
    // Output is cut to 10239 characters however long the formatted text is, and short output is
    // left as it is.
    EXPECT_EQ(Format("%s", longText.c_str()).size(), 10239u);
    EXPECT_EQ(Format("%d-%s", 42, "x"), "42-x");
}

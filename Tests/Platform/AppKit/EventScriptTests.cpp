/*
 * Checks the event script reader. Parse turns lines of a time, an event kind and its arguments
 * into events ordered by time, skipping blank lines and "#" comments. TakeDue then hands out, in
 * order, every event due by a given time. A malformed line fails the whole parse with an error
 * naming the source and line and quoting a bounded, escaped prefix. Load refuses anything but a
 * regular file of bounded size.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/AppKit/EventScript.h"

TEST(EventScript, ReadsEveryKindOfEventInTimeOrder)
{
    // The 0.25 accel line comes out first though written second, while the two 0.5 touches keep
    // their written order; comment and blank lines make no events, leaving 10.
    const char* text = "# a tap and some more\n"
                       "0.5 touch 1 began 10 20\n"
                       "0.25 accel 0.1 -1 0   # comment\n"
                       "0.5 touch 1 ended 11 21.5\n"
                       "0.6 touch 2 drop\n"
                       "0.7 orientation 3\n"
                       "0.8 type hello world\n"
                       "0.9 return\n"
                       "1 focus lost\n"
                       "1 focus gained\n"
                       "\n"
                       "2 quit\n";
    EventScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, "test", error)) << error;
    ASSERT_EQ(script.GetCount(), 10u);
    std::vector<ScriptEvent> due;
    // Events exactly at the given time are due: the accel at 0.25 and both touches at 0.5.
    script.TakeDue(0.5, due);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].kind, ScriptEvent::kAccelerate);
    EXPECT_DOUBLE_EQ(due[0].acceleration[1], -1.0);
    EXPECT_EQ(due[1].kind, ScriptEvent::kTouchBegan);
    EXPECT_EQ(due[1].pointer, 1);
    EXPECT_FLOAT_EQ(due[1].x, 10.0F);
    EXPECT_EQ(due[2].kind, ScriptEvent::kTouchEnded);
    EXPECT_FLOAT_EQ(due[2].y, 21.5F);
    due.clear();
    // The six events from 0.6 to 1 are due; the quit at 2 stays, so the script is not finished.
    script.TakeDue(1.0, due);
    ASSERT_EQ(due.size(), 6u);
    EXPECT_EQ(due[0].kind, ScriptEvent::kTouchDrop);
    EXPECT_EQ(due[1].orientation, 3);
    EXPECT_EQ(due[2].text, "hello world");
    EXPECT_EQ(due[3].kind, ScriptEvent::kPressReturn);
    EXPECT_EQ(due[4].kind, ScriptEvent::kFocusLost);
    EXPECT_EQ(due[5].kind, ScriptEvent::kFocusGained);
    EXPECT_FALSE(script.IsFinished());
    due.clear();
    script.TakeDue(5.0, due);
    EXPECT_EQ(due.back().kind, ScriptEvent::kQuit);
    EXPECT_TRUE(script.IsFinished());
}

TEST(EventScript, MalformedLinesAreRejectedWithTheirLineNumber)
{
    struct Case
    {
        const char* line;
    };
    const Case kCases[] = {
        {"x touch 1 began 1 2"}, {"-1 quit"},         {"1 touch 1 began 1"},    {"1 touch 1 wiggle 1 2"},
        {"1 accel 1 2"},         {"1 orientation 9"}, {"1 focus sideways"},     {"1 dance"},
        {"1 quit now"},          {"nan quit"},        {"1 touch 1 began nan 2"}};
    for (const Case& c : kCases)
    {
        EventScript script;
        std::string error;
        std::string text = std::string("0 quit\n") + c.line + "\n";
        EXPECT_FALSE(script.Parse(text, "events.txt", error)) << c.line;
        // rfind from position 0 can only match at the start, so this checks that the error begins
        // with "events.txt:2:".
        EXPECT_EQ(error.rfind("events.txt:2:", 0), 0u) << error;
        EXPECT_EQ(script.GetCount(), 0u);
    }
}

// A bad line may be megabytes of anything: the error quotes a short prefix, its odd bytes escaped.
TEST(EventScript, AnErrorQuotesABoundedEscapedPrefixOfTheLine)
{
    struct Case
    {
        std::string line;
        std::string quoted;
    };
    // The length 14 keeps the embedded NUL and "end". Control bytes, 0xFF, the backslash and NUL
    // come out as uppercase \xHH, while printable bytes stay as they are. The 10 MiB line is cut
    // to its first 80 bytes ("1 dance " and 72 x) and followed by "...".
    const Case kCases[] = {
        {"1 dance", "'1 dance'"},
        {std::string("1 \x01\x1b[2J\xff\\ \0end", 14), "'1 \\x01\\x1B[2J\\xFF\\x5C \\x00end'"},
        {"1 dance " + std::string(10 << 20, 'x'), "'1 dance " + std::string(72, 'x') + "...'"},
    };
    for (const Case& c : kCases)
    {
        EventScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.line + "\n", "events.txt", error));
        EXPECT_EQ(error, "events.txt:1: cannot read event " + c.quoted);
    }
}

// What is not a regular file of a bounded size is refused at once with the reason: a device that never ends
// (it was read until memory ran out), a folder, a pipe (never waited on), a file that is too large.
TEST(EventScript, OnlyABoundedRegularFileIsRead)
{
    char folder[] = "/tmp/oxbel-events-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string pipe = std::string(folder) + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string large = std::string(folder) + "/large";
    FILE* file = fopen(large.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // ftruncate makes the file one byte over the limit without writing it; the expected message
    // puts the limit at 16777216 bytes.
    ASSERT_EQ(ftruncate(fileno(file), static_cast<off_t>(EventScript::kMaxScriptBytes) + 1), 0);
    fclose(file);
    const std::string good = std::string(folder) + "/good";
    file = fopen(good.c_str(), "w");
    fputs("1.0 quit\n", file);
    fclose(file);
    struct Case
    {
        std::string path;
        std::string fault; // empty: read
    };
    const Case kCases[] = {
        {"/nonexistent/events.txt", "No such file or directory"},
        {"/dev/zero", "it is not a regular file"},
        {folder, "it is not a regular file"},
        {pipe, "it is not a regular file"},
        {large, "it is larger than 16777216 bytes"},
        {good, ""},
    };
    for (const Case& c : kCases)
    {
        EventScript script;
        std::string error;
        EXPECT_EQ(script.Load(c.path, error), c.fault.empty()) << c.path;
        if (!c.fault.empty())
            EXPECT_EQ(error, c.path + ": cannot read the event script (" + c.fault + ")");
        EXPECT_EQ(script.GetCount(), c.fault.empty() ? 1u : 0u) << c.path;
    }
    std::filesystem::remove_all(folder);
}

TEST(EventScript, AlertAndPromptAnswersTakeTheRestOfTheLine)
{
    EventScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("1 alert Yes, rate it!\n2 prompt name|||my secret\n3 quit\n", "test", error)) << error;
    // HasAnswersAhead stays true while an alert or prompt is still untaken; after the prompt it is
    // false even though the quit remains.
    EXPECT_TRUE(script.HasAnswersAhead());
    std::vector<ScriptEvent> due;
    script.TakeDue(1.0, due);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].kind, ScriptEvent::kAnswerAlert);
    EXPECT_EQ(due[0].text, "Yes, rate it!");
    EXPECT_TRUE(script.HasAnswersAhead());
    // due is not cleared, so the prompt lands after the alert at index 1, with its "|||" kept in
    // the text.
    script.TakeDue(2.0, due);
    EXPECT_EQ(due[1].kind, ScriptEvent::kAnswerPrompt);
    EXPECT_EQ(due[1].text, "name|||my secret");
    EXPECT_FALSE(script.HasAnswersAhead());
}

/*
 * Checks the string helpers against fixed tables: ASCII-only case folding and comparison, prefix
 * tests, and number formatting and parsing, plus the shared copy buffer and the fixed system
 * answers.
 */
#include <gtest/gtest.h>

#include <map>

#include "Runtime/Utilities/CopyBuffer.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/Utilities/SystemInfo.h"

TEST(StringUtilities, StrICmpIgnoresAsciiCaseOnly)
{
    struct Case
    {
        const char* a;
        const char* b;
        int result;
    };
    // Results are differences of the lowered bytes: 'c' - 'd' = -1, and a shorter string compares
    // its terminator, 0 - 'b' = -98.
    const Case kCases[] = {
        {"abc", "ABD", -1},   {"Data", "dATA", 0},     {"a", "ab", -98}, {"ab", "a", 98},
        {"", "", 0},          {"\xC4", "A", -60 - 97}, // bytes of 128 and more are negative, below every letter
        {"Z", "[", 122 - 91},                          // compared after lowering
    };
    for (const Case& c : kCases)
        EXPECT_EQ(StrICmp(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST(StringUtilities, CaseFunctionsTouchAsciiLettersOnly)
{
    EXPECT_EQ(ToLower('\xC4'), '\xC4');
    EXPECT_EQ(ToUpper('\xE4'), '\xE4');
    EXPECT_EQ(ToLower('@'), '@');
    // '@' and '`' sit just before 'A' and 'a' and stay as they are.
    EXPECT_EQ(ToUpper('`'), '`');
    EXPECT_EQ(ToLowerString("MiXeD 09 \xC4"), "mixed 09 \xC4");
    EXPECT_EQ(ToUpperString("requireoptions_1"), "REQUIREOPTIONS_1");
    std::string text = "tag value";
    ToUpperInPlace(text);
    EXPECT_EQ(text, "TAG VALUE");
}

TEST(StringUtilities, CaseInsensitiveMapFindsAnyCase)
{
    std::map<std::string, int, CaseInsensitiveLess> paths;
    paths["Assets/Level.Scene"] = 3;
    // The comparator ignores case, so a key differing only in case finds the entry, while a mere
    // prefix of it does not.
    EXPECT_EQ(paths.count("assets/level.scene"), 1u);
    EXPECT_EQ(paths.count("assets/level"), 0u);
}

TEST(StringUtilities, BeginsWithTable)
{
    struct Case
    {
        const char* text;
        const char* prefix;
        bool result;
    };
    // An empty prefix matches any text, a prefix longer than the text never matches, and the match
    // is case-sensitive.
    const Case kCases[] = {
        {"library/cache", "", true}, {"abc", "abc", true}, {"ab", "abc", false}, {"Abc", "abc", false}, {"", "", true},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(BeginsWith(c.text, c.prefix), c.result) << c.text << " / " << c.prefix;
        EXPECT_EQ(BeginsWith(std::string(c.text), std::string(c.prefix)), c.result) << c.text << " / " << c.prefix;
    }
}

TEST(StringUtilities, NumberConversions)
{
    EXPECT_EQ(IntToString(7, "%03d"), "007");
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(IntToString(1, "%0300d").size(), 254u) << "cut to the 255-byte buffer";
    EXPECT_EQ(Append("sharedassets", "0.assets"), "sharedassets0.assets");

    struct Case
    {
        const char* text;
        int value;
    };
    // Parsing skips leading spaces, takes one sign, stops at the first non-digit, gives 0 when
    // there are no digits and clamps to the int range.
    const Case kCases[] = {
        {"42", 42},
        {"  -17x", -17},
        {"+5", 5},
        {"abc", 0},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(StringUtilities, CopyBufferAndFixedAnswers)
{
    EXPECT_EQ(GetCopyBuffer(), "");
    SetCopyBuffer("copied");
    EXPECT_EQ(GetCopyBuffer(), "copied");
    // The copy buffer is shared state, so it is emptied again for the tests that follow.
    SetCopyBuffer("");
    EXPECT_EQ(GetProcessorCount(), 1);
    EXPECT_EQ(GetSystemLanguage(), 40);
}

#include <gtest/gtest.h>

#include "Runtime/Utilities/UTF8.h"

TEST(UTF8, ConvertsToUTF16Units)
{
    struct Case
    {
        std::string text;
        bool ok;
        std::vector<uint16_t> units;
    };
    const Case kCases[] = {
        {"", true, {}},
        {"Az", true, {0x41, 0x7A}},
        {"\xC3\xA4", true, {0xE4}},
        {"\xE2\x82\xAC", true, {0x20AC}},
        {"\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
        {"\xF4\x8F\xBF\xBF", true, {0xDBFF, 0xDFFF}},
        {"a\xE2\x82", true, {0x61}},     // cut short at the end
        {"\xF8\x88\x80", true, {}},      // a five-byte lead running past the end stops first
        {"\xC0\x80", false, {}},         // overlong
        {"\xE0\x9F\xBF", false, {}},     // overlong three-byte form
        {"\xED\xA0\x80", false, {}},     // encoded surrogate
        {"\xF0\x8F\xBF\xBF", false, {}}, // overlong four-byte form
        {"\xF4\x90\x80\x80", false, {}}, // past U+10FFFF
        {"\xF5\x80\x80\x80", false, {}},
        {"\x80", false, {}},                 // stray trailing byte
        {"\xC3\x28", false, {}},             // trailing byte out of range
        {"\xF8\x88\x80\x80\x80", false, {}}, // five-byte sequences are illegal
        {"ok\xC3", true, {0x6F, 0x6B}},
    };
    for (const Case& c : kCases)
    {
        std::vector<uint16_t> units = {1, 2, 3};
        EXPECT_EQ(UTF8ToUTF16(c.text, units), c.ok) << testing::PrintToString(c.text);
        EXPECT_EQ(units, c.units) << testing::PrintToString(c.text);
    }
}

/*
 * Checks the two-way mapping between key codes and key names. KeyToString and StringToKey must
 * agree on a table of sample codes, and they must return "" or 0 for unnamed codes and unknown
 * names. Every named code below kKeyCodeCount must also map back to itself.
 */
#include <gtest/gtest.h>

#include "Runtime/Input/KeyCodes.h"

TEST(KeyCodes, NamesAndCodesMatchBothWays)
{
    struct Case
    {
        int code;
        const char* name;
    };
    // The samples sit at the edges of each range, such as world 0 to 95 at codes 160 to 255 and
    // joysticks 1 to 9 at codes 350 to 529.
    const Case kCases[] = {
        {8, "backspace"},
        {32, "space"},
        {34, "\""},
        {39, "'"},
        {48, "0"},
        {57, "9"},
        {64, "@"},
        {92, "\\"},
        {96, "`"},
        {97, "a"},
        {122, "z"},
        {127, "delete"},
        {160, "world 0"},
        {255, "world 95"},
        {256, "[0]"},
        {266, "[.]"},
        {271, "enter"},
        {272, "equals"},
        {273, "up"},
        {281, "page down"},
        {282, "f1"},
        {296, "f15"},
        {300, "numlock"},
        {306, "left ctrl"},
        {313, "alt gr"},
        {322, "undo"},
        {323, "mouse 0"},
        {329, "mouse 6"},
        {330, "joystick button 0"},
        {349, "joystick button 19"},
        {350, "joystick 1 button 0"},
        {397, "joystick 3 button 7"},
        {529, "joystick 9 button 19"},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(KeyToString(c.code), c.name) << c.code;
        EXPECT_EQ(StringToKey(c.name), c.code) << c.name;
    }
}

TEST(KeyCodes, UnnamedCodesAndUnknownNames)
{
    // Gaps inside the table, such as 37 and the uppercase letter codes 65 and 90, have no name,
    // and neither do negative codes or codes past 529.
    const int kUnnamed[] = {0, 1, 37, 65, 90, 123, 126, 128, 159, 297, 299, 530, -1, 100000};
    for (int code : kUnnamed)
        EXPECT_EQ(KeyToString(code), "") << code;

    // Names match exactly and by case, so joystick numbers outside 1 to 9, "mouse 7" and "f16" are
    // not names.
    const char* kUnknown[] = {"A", "Space", "", "joystick 0 button 0", "joystick 10 button 0", "mouse 7", "f16"};
    for (const char* name : kUnknown)
        EXPECT_EQ(StringToKey(name), 0) << '"' << name << '"';
}

TEST(KeyCodes, EveryNameIsUnique)
{
    int named = 0;
    for (int code = 0; code < kKeyCodeCount; ++code)
    {
        std::string name = KeyToString(code);
        if (name.empty())
            continue;
        ++named;
        // Mapping each name back to its own code proves no two codes share a name.
        EXPECT_EQ(StringToKey(name), code) << name;
    }
    // 7 + 14 + 10 + 7 + 6 + 26 + 1 + 96 + 17 + 9 + 15 + 23 + 7 + 200
    EXPECT_EQ(named, 438);
}

/*
 * Checks that UTF16String turns UTF-8 text into UTF-16 units, gives every copy its own buffer, and
 * holds a null buffer for empty or invalid input.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/UTF16String.h"

TEST(UTF16String, ConvertsEngineTextAndOwnsEveryCopy)
{
    UTF16String text(std::string("a\xF0\x9F\x98\x80"));
    // The four-byte sequence becomes a surrogate pair, so one 'a' plus one character makes three
    // units.
    ASSERT_EQ(text.GetLength(), 3);
    EXPECT_EQ(text[0], 'a');
    EXPECT_EQ(text[1], 0xD83D);
    EXPECT_EQ(text[2], 0xDE00);

    UTF16String copy(text);
    EXPECT_NE(copy.GetText(), text.GetText());
    EXPECT_TRUE(copy == text);

    UTF16String assigned(std::string("xyz"));
    assigned = text;
    EXPECT_TRUE(assigned == text);
    const UTF16String& itself = assigned;
    // Self-assignment through a reference must keep the content intact.
    assigned = itself;
    EXPECT_TRUE(assigned == text);
}

TEST(UTF16String, EmptyAndInvalidTextHoldNoCharacters)
{
    const std::string kTexts[] = {"", "\xC0\x80", "\xED\xA0\x80"};
    for (const std::string& source : kTexts)
    {
        UTF16String text(source);
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_EQ(text.GetText(), nullptr);
        UTF16String copy(text);
        EXPECT_EQ(copy.GetText(), nullptr);
    }
    EXPECT_TRUE(UTF16String() == UTF16String(std::string()));
}

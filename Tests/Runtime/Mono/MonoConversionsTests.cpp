/*
 * Checks conversions between native and managed data: UTF-8 and std::string text to managed
 * strings and back, borrowed versus owned UTF-16 views, managed arrays filled from a native
 * buffer, the boxed-boolean test, and System.Type objects to their classes.
 */
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/Runtime/Mono/MonoTestHost.h"

TEST(MonoConversions, StringsRoundTripThroughBothPaths)
{
    // Every case must come back byte for byte after going to a managed string and back.
    const std::string cases[] = {
        "",
        std::string(256, 'a'), // longest string of the narrowing path
        std::string(257, 'b'), // one past it: the runtime's conversion
        std::string(300, 'c'),
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE4\xB8\x96\xE7\x95\x8C",             // non-ASCII, short
        std::string(255, 'd').append("\xC3\xA9"), // non-ASCII within 256 units
    };
    for (const std::string& text : cases)
    {
        MonoString* managed = MonoStringFromStdString(text);
        ASSERT_NE(managed, nullptr);
        // The size is streamed on failure to show which case broke.
        EXPECT_EQ(MonoStringToStdString(managed), text) << text.size();
    }
    // The longer path must keep all 257 ASCII characters as 257 managed characters.
    EXPECT_EQ(mono_string_length(MonoStringFromStdString(std::string(257, 'b'))), 257);
}

TEST(MonoConversions, NullAndInvalidTextGiveEmptyStrings)
{
    EXPECT_EQ(MonoStringToStdString(nullptr), "");
    // Invalid UTF-8 and a null pointer both give a non-null managed string of length 0.
    MonoString* invalid = MonoStringFromUTF8("\xFF\xFE broken");
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(mono_string_length(invalid), 0);
    MonoString* none = MonoStringFromUTF8(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(mono_string_length(none), 0);
}

TEST(MonoConversions, UTF16ViewsBorrowTheStringAndCopiesOwnTheirCharacters)
{
    MonoString* managed = MonoStringFromStdString("h\xC3\xA9llo");
    // The view points straight at the managed string's characters and owns nothing; the six bytes
    // hold one two-byte sequence, so the length is 5.
    UTF16String view = MonoStringToUTF16View(managed);
    ASSERT_EQ(view.GetLength(), 5);
    EXPECT_EQ(view.GetText(), reinterpret_cast<const uint16_t*>(mono_string_chars(managed)));
    EXPECT_FALSE(view.IsOwned());
    EXPECT_EQ(view[1], 0xE9);

    // Copying a view allocates an owned buffer of its own whose contents compare equal.
    UTF16String copy(view);
    EXPECT_TRUE(copy.IsOwned());
    EXPECT_NE(copy.GetText(), view.GetText());
    EXPECT_TRUE(copy == view);

    // A null string and an empty string both give a view with null text, and copying such a view
    // still owns nothing.
    MonoString* kEmpties[] = {nullptr, MonoStringFromStdString("")};
    for (MonoString* empty : kEmpties)
    {
        UTF16String none = MonoStringToUTF16View(empty);
        EXPECT_EQ(none.GetText(), nullptr);
        EXPECT_FALSE(none.IsOwned());
        EXPECT_FALSE(UTF16String(none).IsOwned());
    }
}

TEST(MonoConversions, ArraysAreFilledFromABufferByOneCopy)
{
    const int values[] = {3, 1, 4, 1, 5};
    MonoArray* array = CreateMonoArrayFromBuffer(values, 5, mono_get_int32_class());
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(GetMonoArrayLength(array), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mono_array_get(array, int, i), values[i]);

    // A null buffer gives an empty array even though the count is 5, and a null array has length
    // 0.
    MonoArray* empty = CreateMonoArrayFromBuffer(nullptr, 5, mono_get_int32_class());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetMonoArrayLength(empty), 0);
    EXPECT_EQ(GetMonoArrayLengthOrZero(nullptr), 0);
}

TEST(MonoConversions, OnlyABoxedTrueBooleanIsTrue)
{
    mono_bool yes = 1;
    mono_bool no = 0;
    int one = 1;
    MonoDomain* domain = mono_domain_get();
    struct Case
    {
        MonoObject* object;
        bool expected;
    };
    // Only a boxed Boolean holding true counts; null, a boxed false and a boxed int 1 are all
    // false.
    const Case cases[] = {
        {nullptr, false},
        {mono_value_box(domain, mono_get_boolean_class(), &yes), true},
        {mono_value_box(domain, mono_get_boolean_class(), &no), false},
        {mono_value_box(domain, mono_get_int32_class(), &one), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBoxedTrue(c.object), c.expected);
}

TEST(MonoConversions, SystemTypeObjectsGiveTheirClass)
{
    MonoClass* klass = GetTestScriptClass("CallTarget");
    MonoObject* type =
        reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)));
    EXPECT_EQ(MonoClassFromSystemType(type), klass);
    // A null Type object gives a null class.
    EXPECT_EQ(MonoClassFromSystemType(nullptr), nullptr);
}

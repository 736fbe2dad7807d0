/*
 * Tests the JSON text the plugin writer produces for scripts: how strings are escaped, and how
 * nested values, numbers and dates are written.
 */
#include <gtest/gtest.h>

#include "Platform/Services/PluginJsonWriter.h"

TEST(PluginJsonWriter, QuotesTextsAsTheScriptsParserReadsThem)
{
    struct Case
    {
        const char* text;
        const char* quoted;
    };
    const Case kCases[] = {
        {"plain text 123", "\"plain text 123\""},
        {"a\"b\\c/d", "\"a\\\"b\\\\c\\/d\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"Ren\xC3\xA9 \xE2\x82\xAC", "\"Ren\\u00e9 \\u20ac\""},
        {"\xF0\x9F\x98\x80", "\"\\ud83d\\ude00\""}, // outside the first plane: a surrogate pair
        {"a\xFF"
         "b\xC3",
         "\"a\\ufffdb\\ufffd\""},                           // stray and truncated bytes
        {"\xE0\x80\x80\xED\xA0\x80", "\"\\ufffd\\ufffd\""}, // overlong form and a lone surrogate
        {"", "\"\""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(PluginJsonWriter::Quote(c.text), c.quoted) << c.text;
}

TEST(PluginJsonWriter, WritesNestedValuesWithoutSpacesAndDatesWithSixDecimals)
{
    // The writer places commas and colons itself; the caller only opens, keys and closes.
    PluginJsonWriter json;
    json.BeginArray();
    json.BeginObject();
    json.Key("date");
    json.Date(0.0);
    json.Key("later");
    json.Date(1700000000.25);
    json.Key("n");
    json.Integer(-42);
    json.Key("ok");
    json.Bool(true);
    json.Key("none");
    json.Null();
    json.EndObject();
    json.BeginArray();
    json.EndArray();
    json.String("x");
    json.EndArray();
    EXPECT_EQ(json.GetText(),
              "[{\"date\":0.000000,\"later\":1700000000.250000,\"n\":-42,\"ok\":true,\"none\":null},[],\"x\"]");
}

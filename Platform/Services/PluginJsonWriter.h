#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes the JSON payloads the native packages answer with, in the form the scripts' parser expects: no
// spaces; booleans, null and integers in plain text; dates as seconds since 1970-01-01 UTC with six decimals;
// strings with the quotation mark, solidus, backspace, form feed, line feed, carriage return and tab escaped by
// a backslash and every other character outside 32..126 as \u and four lower-case hex digits (UTF-16 units).
// The caller keeps the nesting right: Key before each member of an object, values alone in an array.
class PluginJsonWriter
{
public:
    void BeginArray();
    void EndArray();
    void BeginObject();
    void EndObject();
    void Key(const std::string& key);
    void String(const std::string& text);
    void Bool(bool value);
    void Integer(int64_t value);
    void Date(double secondsSince1970);
    void Null();

    const std::string& GetText() const { return m_Text; }

    // The escaped, quoted form of a UTF-8 text (invalid bytes become U+FFFD).
    static std::string Quote(const std::string& text);

private:
    void BeforeValue();

    std::string m_Text;
    std::vector<bool> m_IsFirst; // per open container: no member written yet
    bool m_AfterKey = false;
};

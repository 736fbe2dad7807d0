/*
 * Implements the ASCII case helpers, the case-insensitive comparison, the prefix test,
 * concatenation and the integer-string conversions. Each works byte by byte and assumes no
 * encoding.
 */
#include "Runtime/Utilities/StringUtilities.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        signed char left = static_cast<signed char>(ToLower(*a));
        signed char right = static_cast<signed char>(ToLower(*b));
        if (left != right)
            return left - right;
        // This is reached only when both bytes match, so a zero here means both strings ended
        // together.
        if (left == 0)
            return 0;
    }
}

std::string ToLowerString(const std::string& text)
{
    std::string result(text);
    for (char& ch : result)
        ch = ToLower(ch);
    return result;
}

std::string ToUpperString(const std::string& text)
{
    std::string result(text);
    ToUpperInPlace(result);
    return result;
}

void ToUpperInPlace(std::string& text)
{
    for (char& ch : text)
        ch = ToUpper(ch);
}

bool BeginsWith(const char* text, const char* prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

std::string Append(const char* a, const char* b)
{
    std::string result(a);
    result += b;
    return result;
}

std::string IntToString(int value, const char* format)
{
    char buffer[255];
    int length = snprintf(buffer, sizeof(buffer), format, value);
    // A negative result from snprintf, which signals a formatting error, gives an empty string.
    if (length < 0)
        return std::string();
    return std::string(buffer);
}

int StringToInt(const char* text)
{
    long value = strtol(text, nullptr, 10);
    // strtol returns a long, which can be wider than int, so the value is clamped: "99999999999"
    // gives INT_MAX where long is 64 bits.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

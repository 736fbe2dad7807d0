#pragma once
#include <string>

// ASCII case functions, the case-insensitive comparison used for names and paths, and small conversions
// between numbers and engine strings (byte strings; no encoding is assumed).

// ASCII only: every byte outside A-Z (for ToLower) or a-z (for ToUpper) comes back unchanged.
inline char ToLower(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch | 0x20) : ch;
}

inline char ToUpper(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch & ~0x20) : ch;
}

// Difference of the first differing lower-cased bytes, taken as signed bytes (so bytes of 128 and more sort
// below 'A'); 0 when both strings end together.
int StrICmp(const char* a, const char* b);
inline int StrICmp(const std::string& a, const std::string& b)
{
    return StrICmp(a.c_str(), b.c_str());
}

std::string ToLowerString(const std::string& text);
std::string ToUpperString(const std::string& text);
void ToUpperInPlace(std::string& text);

// True when text starts with prefix; an empty prefix always matches.
bool BeginsWith(const char* text, const char* prefix);
inline bool BeginsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string Append(const char* a, const char* b);

// printf of one integer with the given format (a literal of the caller); at most 254 characters survive.
std::string IntToString(int value, const char* format = "%d");
// Leading blanks, an optional sign and decimal digits up to the first other character; 0 when there are
// none. Values beyond the int range are clamped to it.
int StringToInt(const char* text);
inline int StringToInt(const std::string& text)
{
    return StringToInt(text.c_str());
}

// Ordering by StrICmp, for maps keyed by names and paths that ignore ASCII case.
struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const { return StrICmp(a, b) < 0; }
};

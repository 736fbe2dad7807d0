/*
 * Holds UTF-16 characters that are either borrowed (View, or a move from a view) or owned in a
 * new[] buffer (every other constructor and copy assignment). Assign makes the owned copy and
 * Release frees storage only when it is owned, so destruction and reassignment never delete
 * borrowed text. A null pointer or a length of zero or less always gives an empty, unowned string.
 */
#include "Runtime/Utilities/UTF16String.h"

#include <cstring>
#include <vector>

#include "Runtime/Utilities/UTF8.h"

UTF16String::UTF16String(const std::string& utf8) : UTF16String()
{
    std::vector<uint16_t> units;
    // Invalid UTF-8 leaves the string as the default constructor made it: empty and unowned.
    if (UTF8ToUTF16(utf8, units))
        Assign(units.data(), static_cast<int>(units.size()));
}

UTF16String::UTF16String(const uint16_t* text, int length) : UTF16String()
{
    Assign(text, length);
}

UTF16String::UTF16String(const UTF16String& other) : UTF16String()
{
    Assign(other.m_Text, other.m_Length);
}

UTF16String::UTF16String(UTF16String&& other) noexcept
    : m_Text(other.m_Text), m_Length(other.m_Length), m_IsOwned(other.m_IsOwned)
{
    // The source is left empty and unowned, so its destructor frees nothing that now belongs to
    // this string.
    other.m_Text = nullptr;
    other.m_Length = 0;
    other.m_IsOwned = false;
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
        Assign(other.m_Text, other.m_Length);
    return *this;
}

UTF16String::~UTF16String()
{
    Release();
}

UTF16String UTF16String::View(const uint16_t* text, int length)
{
    UTF16String view;
    if (text != nullptr && length > 0)
    {
        view.m_Text = text;
        view.m_Length = length;
    }
    return view;
}

void UTF16String::Release()
{
    if (m_IsOwned)
        delete[] m_Text;
    m_Text = nullptr;
    m_Length = 0;
    m_IsOwned = false;
}

void UTF16String::Assign(const uint16_t* text, int length)
{
    // The copy is made before Release, so text that lies inside this string's own buffer is still
    // readable while it is copied.
    uint16_t* copy = nullptr;
    if (text != nullptr && length > 0)
    {
        copy = new uint16_t[static_cast<size_t>(length)];
        memcpy(copy, text, static_cast<size_t>(length) * sizeof(uint16_t));
    }
    Release();
    if (copy)
    {
        m_Text = copy;
        m_Length = length;
        m_IsOwned = true;
    }
}

bool UTF16String::operator==(const UTF16String& other) const
{
    // Two empty strings may both hold null pointers, so memcmp runs only when there are characters
    // to compare.
    return m_Length == other.m_Length &&
           (m_Length == 0 || memcmp(m_Text, other.m_Text, static_cast<size_t>(m_Length) * sizeof(uint16_t)) == 0);
}

#include "Runtime/Utilities/UTF16String.h"

#include <cstring>
#include <vector>

#include "Runtime/Utilities/UTF8.h"

UTF16String::UTF16String(const std::string& utf8)
    : m_Text(nullptr)
    , m_Length(0)
{
    std::vector<uint16_t> units;
    if (UTF8ToUTF16(utf8, units))
        Assign(units.data(), static_cast<int>(units.size()));
}

UTF16String::UTF16String(const uint16_t* text, int length)
    : m_Text(nullptr)
    , m_Length(0)
{
    Assign(text, length);
}

UTF16String::UTF16String(const UTF16String& other)
    : m_Text(nullptr)
    , m_Length(0)
{
    Assign(other.m_Text, other.m_Length);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
        Assign(other.m_Text, other.m_Length);
    return *this;
}

UTF16String::~UTF16String()
{
    delete[] m_Text;
}

void UTF16String::Assign(const uint16_t* text, int length)
{
    uint16_t* copy = nullptr;
    if (text != nullptr && length > 0)
    {
        copy = new uint16_t[static_cast<size_t>(length)];
        memcpy(copy, text, static_cast<size_t>(length) * sizeof(uint16_t));
    }
    else
        length = 0;
    delete[] m_Text;
    m_Text = copy;
    m_Length = length;
}

bool UTF16String::operator==(const UTF16String& other) const
{
    return m_Length == other.m_Length &&
           (m_Length == 0 || memcmp(m_Text, other.m_Text, static_cast<size_t>(m_Length) * sizeof(uint16_t)) == 0);
}

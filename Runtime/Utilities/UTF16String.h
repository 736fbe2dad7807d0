#pragma once
#include <cstdint>
#include <string>

// A UTF-16 text for text rendering and the GUI. Every copy owns its characters; an empty text has none.
class UTF16String
{
public:
    UTF16String() : m_Text(nullptr), m_Length(0) {}
    // From engine (UTF-8) text; text that is not valid UTF-8 gives an empty string.
    explicit UTF16String(const std::string& utf8);
    UTF16String(const uint16_t* text, int length);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    const uint16_t* GetText() const { return m_Text; }
    int GetLength() const { return m_Length; }
    bool IsEmpty() const { return m_Length == 0; }
    uint16_t operator[](int index) const { return m_Text[index]; }
    bool operator==(const UTF16String& other) const;

private:
    void Assign(const uint16_t* text, int length);

    uint16_t* m_Text;
    int m_Length;
};

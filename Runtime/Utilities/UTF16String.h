#pragma once
#include <cstdint>
#include <string>

// A UTF-16 text for text rendering and the GUI. A view borrows characters it does not own (a managed string's
// own storage, valid while that string lives); every copy owns its characters; an empty text has none.
class UTF16String
{
public:
    UTF16String() : m_Text(nullptr), m_Length(0), m_IsOwned(false) {}
    // From engine (UTF-8) text; text that is not valid UTF-8 gives an empty string.
    explicit UTF16String(const std::string& utf8);
    // Copies the characters.
    UTF16String(const uint16_t* text, int length);
    UTF16String(const UTF16String& other);
    // Takes the characters, owned or borrowed as they were.
    UTF16String(UTF16String&& other) noexcept;
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    // Borrows the characters without copying them.
    static UTF16String View(const uint16_t* text, int length);

    const uint16_t* GetText() const { return m_Text; }
    int GetLength() const { return m_Length; }
    bool IsEmpty() const { return m_Length == 0; }
    bool IsOwned() const { return m_IsOwned; }
    uint16_t operator[](int index) const { return m_Text[index]; }
    bool operator==(const UTF16String& other) const;

private:
    void Assign(const uint16_t* text, int length);
    void Release();

    const uint16_t* m_Text;
    int m_Length;
    bool m_IsOwned;
};

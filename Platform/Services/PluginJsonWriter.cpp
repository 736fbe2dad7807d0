#include "Platform/Services/PluginJsonWriter.h"

#include <charconv>
#include <cstdio>

namespace
{
// The code point of the UTF-8 sequence at index (advanced past it); U+FFFD for a malformed sequence, which then
// covers one byte.
uint32_t DecodeUtf8(const std::string& text, size_t& index)
{
    unsigned char lead = static_cast<unsigned char>(text[index]);
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4.
    // A stray continuation byte or a byte of 0xF8 and up gives 0. A sequence that runs past the
    // end is also replaced.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || index + static_cast<size_t>(length) > text.size())
    {
        ++index;
        return 0xFFFD;
    }
    // 0x7F >> length keeps the lead's payload bits: mask 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
    {
        unsigned char next = static_cast<unsigned char>(text[index + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80)
        {
            // Only the lead byte is consumed, so the offending byte is decoded again as the next
            // lead.
            ++index;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    index += static_cast<size_t>(length);
    // Overlong forms are refused, for example C0 80 decoding to 0, which is below kSmallest[2]. So
    // are values past U+10FFFF and surrogates. In these cases the whole sequence is consumed and
    // U+FFFD is returned.
    bool isValid = code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return isValid ? code : 0xFFFD;
}

void AppendUnitEscape(std::string& out, uint32_t unit)
{
    char escape[8];
    snprintf(escape, sizeof(escape), "\\u%04x", unit);
    out += escape;
}
} // namespace

std::string PluginJsonWriter::Quote(const std::string& text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size();)
    {
        uint32_t code = DecodeUtf8(text, i);
        switch (code)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (code >= 32 && code <= 126)
                out += static_cast<char>(code);
            else if (code < 0x10000)
                AppendUnitEscape(out, code);
            else
            {
                AppendUnitEscape(out, 0xD800 + ((code - 0x10000) >> 10));
                AppendUnitEscape(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
            }
        }
    }
    return out + "\"";
}

void PluginJsonWriter::BeforeValue()
{
    // The value after a Key takes no comma, because the member's comma went before its key.
    if (m_AfterKey)
    {
        m_AfterKey = false;
        return;
    }
    // At top level the stack is empty, so no separator is written.
    if (!m_IsFirst.empty())
    {
        if (!m_IsFirst.back())
            m_Text += ',';
        // Marks the open container as non-empty, so its next member or key is preceded by a comma.
        m_IsFirst.back() = false;
    }
}

void PluginJsonWriter::BeginArray()
{
    BeforeValue();
    m_Text += '[';
    m_IsFirst.push_back(true);
}

void PluginJsonWriter::EndArray()
{
    // Needs a matching BeginArray: the flag popped here is the one that call pushed.
    m_Text += ']';
    m_IsFirst.pop_back();
}

void PluginJsonWriter::BeginObject()
{
    BeforeValue();
    m_Text += '{';
    m_IsFirst.push_back(true);
}

void PluginJsonWriter::EndObject()
{
    m_Text += '}';
    m_IsFirst.pop_back();
}

void PluginJsonWriter::Key(const std::string& key)
{
    BeforeValue();
    m_Text += Quote(key);
    m_Text += ':';
    m_AfterKey = true;
}

void PluginJsonWriter::String(const std::string& text)
{
    BeforeValue();
    m_Text += Quote(text);
}

void PluginJsonWriter::Bool(bool value)
{
    BeforeValue();
    m_Text += value ? "true" : "false";
}

void PluginJsonWriter::Integer(int64_t value)
{
    BeforeValue();
    m_Text += std::to_string(value);
}

void PluginJsonWriter::Date(double secondsSince1970)
{
    BeforeValue();
    // Six decimals in every locale (printf's "%f" would follow the process's decimal separator).
    char text[400];
    // Fixed notation with six decimals, so 1.5 becomes 1.500000. Even the largest double's fixed
    // digits fit in 400 bytes.
    std::to_chars_result end = std::to_chars(text, text + sizeof(text), secondsSince1970, std::chars_format::fixed, 6);
    m_Text.append(text, end.ptr);
}

void PluginJsonWriter::Null()
{
    BeforeValue();
    m_Text += "null";
}

/*
 * Converts UTF-8 to UTF-16 one sequence at a time: the lead byte gives the sequence length, the
 * sequence is checked, its bits are decoded into a code point, and the point is written as one
 * unit or as a surrogate pair. The output is sized to the byte count first and trimmed to the
 * units written at the end.
 */
#include "Runtime/Utilities/UTF8.h"

namespace
{
const uint16_t kReplacementCharacter = 0xFFFD;

// Sequence length minus one, from the lead byte's high bits. Bytes below 0xC0, including stray
// trailing bytes, count as single bytes, and IsLegalSequence rejects the trailing ones.
int TrailingByteCount(unsigned char lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

bool IsLegalSequence(const unsigned char* bytes, int length)
{
    unsigned char lead = bytes[0];
    if (length > 4 || (lead >= 0x80 && lead <= 0xC1) || lead > 0xF4)
        return false;
    for (int i = 1; i < length; ++i)
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return false;
    // The second-byte limits reject overlong three- and four-byte forms (E0, F0), encoded
    // surrogates (ED) and values above U+10FFFF (F4).
    if (length >= 2)
    {
        unsigned char second = bytes[1];
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
            (lead == 0xF4 && second > 0x8F))
            return false;
    }
    return true;
}

uint32_t Decode(const unsigned char* bytes, int length)
{
    static const uint32_t kLeadMasks[] = {0x7F, 0x1F, 0x0F, 0x07};
    // The mask keeps the lead byte's payload bits, and each trailing byte adds six more. For
    // example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    uint32_t value = bytes[0] & kLeadMasks[length - 1];
    for (int i = 1; i < length; ++i)
        value = (value << 6) | (bytes[i] & 0x3F);
    return value;
}
} // namespace

bool UTF8ToUTF16(const std::string& text, std::vector<uint16_t>& output)
{
    // UTF-16 never needs more units than UTF-8 has bytes.
    output.resize(text.size());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t size = text.size();
    size_t written = 0;
    for (size_t position = 0; position < size;)
    {
        int length = TrailingByteCount(bytes[position]) + 1;
        // A sequence longer than the bytes that are left ends the loop, and the units already
        // written are kept.
        if (static_cast<size_t>(length) > size - position)
            break;
        if (!IsLegalSequence(bytes + position, length))
        {
            output.clear();
            return false;
        }
        uint32_t value = Decode(bytes + position, length);
        position += length;

        if (value < 0x10000)
            output[written++] =
                (value >= 0xD800 && value <= 0xDFFF) ? kReplacementCharacter : static_cast<uint16_t>(value);
        else if (value <= 0x10FFFF)
        {
            // For example, U+1F600 gives (0x1F600 >> 10) + 0xD7C0 = 0xD83D and 0x200 + 0xDC00 =
            // 0xDE00. Adding 0xD7C0 both subtracts 0x10000 from the value and adds 0xD800.
            output[written++] = static_cast<uint16_t>((value >> 10) + 0xD7C0);
            output[written++] = static_cast<uint16_t>((value & 0x3FF) + 0xDC00);
        }
        else
            output[written++] = kReplacementCharacter;
    }
    output.resize(written);
    return true;
}

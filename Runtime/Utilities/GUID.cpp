/*
 * Makes random version-4 identifiers from std::random_device and writes them as hexadecimal text.
 */
#include "Runtime/Utilities/GUID.h"

#include <random>

GUID GUID::Create()
{
    // The system's entropy source, the same as a UUID service would use for random UUIDs.
    static thread_local std::random_device device;
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4)
    {
        // Each draw fills four bytes, least significant byte first.
        unsigned int word = device();
        for (int k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant 1
    GUID guid;
    // Reassembles each group of four bytes little-endian. The top byte is cast to unsigned so that
    // shifting it by 24 cannot overflow int.
    for (int i = 0; i < 4; ++i)
        guid.data[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
                       (static_cast<unsigned int>(bytes[4 * i + 3]) << 24);
    return guid;
}

std::string GUIDToString(const GUID& guid)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    // Nibble 0 is the least significant, so a word 0x12345678 prints as 87654321.
    for (int word = 0; word < 4; ++word)
        for (int nibble = 0; nibble < 8; ++nibble)
            text[static_cast<size_t>(word * 8 + nibble)] = kDigits[(guid.data[word] >> (4 * nibble)) & 0xF];
    return text;
}

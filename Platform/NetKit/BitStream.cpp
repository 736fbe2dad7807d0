/*
 * Implements bit-level writing and reading for BitStream on top of a byte vector. Every write ends
 * in WriteLeftAligned, which packs up to 8 bits into the next free bits, and every read ends in
 * PeekLeftAligned through ReadLeftAligned; reads and writes at a byte boundary take a bulk copy
 * instead. Each public read checks the unread bit count before touching the data, so a failed read
 * consumes nothing. Numbers travel big-endian, except bit fields, whose bytes go low byte first.
 */
#include "Platform/NetKit/BitStream.h"

#include <algorithm>
#include <cstring>

#include "Platform/NetKit/StringCompressor.h"

void BitStream::Reset()
{
    m_Data.clear();
    m_BitsUsed = 0;
    m_ReadOffset = 0;
}

void BitStream::SetData(const uint8_t* data, size_t byteCount)
{
    m_Data.assign(data, data + byteCount);
    // Every byte counts as written, so reading may run to the end of the copy.
    m_BitsUsed = byteCount * 8;
    m_ReadOffset = 0;
}

void BitStream::WriteLeftAligned(uint8_t bits, int count)
{
    // offset is how many bits of the last byte are already used. Those are its high bits and the
    // rest are zero, which lets the OR below add bits without clearing first.
    int offset = static_cast<int>(m_BitsUsed & 7);
    if (offset == 0)
        m_Data.push_back(bits);
    else
    {
        m_Data.back() = static_cast<uint8_t>(m_Data.back() | (bits >> offset));
        // With 13 bits used (offset 5) and the 4 bits 1011 to append, the OR puts 101 into the
        // last byte's low three bits, and this pushes a new byte 1000 0000 holding the fourth bit;
        // m_BitsUsed becomes 17.
        if (count > 8 - offset)
            m_Data.push_back(static_cast<uint8_t>(bits << (8 - offset)));
    }
    m_BitsUsed += static_cast<size_t>(count);
}

uint8_t BitStream::PeekLeftAligned(size_t bitOffset, int count) const
{
    size_t byte = bitOffset >> 3;
    int offset = static_cast<int>(bitOffset & 7);
    // The shift moves the wanted bits to the top of the byte. The following byte is read only when
    // the bits cross into it, and the mask clears everything below count bits, so for count 4 the
    // mask is 0xF0.
    unsigned value = static_cast<unsigned>(m_Data[byte]) << offset;
    if (offset + count > 8)
        value |= m_Data[byte + 1] >> (8 - offset);
    return static_cast<uint8_t>(value & (0xFFu << (8 - count)));
}

uint8_t BitStream::ReadLeftAligned(int count)
{
    uint8_t bits = PeekLeftAligned(m_ReadOffset, count);
    m_ReadOffset += static_cast<size_t>(count);
    return bits;
}

void BitStream::Write(bool value)
{
    // A true bit is a 1 in the high bit, matching the left-aligned form.
    WriteLeftAligned(value ? 0x80 : 0, 1);
}

void BitStream::Write(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    // The float goes out as its raw bit pattern in a big-endian uint32.
    Write(bits);
}

void BitStream::WriteBigEndian(uint64_t value, int byteCount)
{
    // Highest byte first: 0x1234 with byteCount 2 writes 0x12, then 0x34.
    for (int i = byteCount - 1; i >= 0; --i)
        WriteLeftAligned(static_cast<uint8_t>(value >> (8 * i)), 8);
}

void BitStream::WriteBytes(const void* data, size_t byteCount)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // At a byte boundary the bytes are appended directly; otherwise WriteLeftAligned splits each
    // byte across two.
    if ((m_BitsUsed & 7) == 0)
    {
        m_Data.insert(m_Data.end(), bytes, bytes + byteCount);
        m_BitsUsed += byteCount * 8;
        return;
    }
    for (size_t i = 0; i < byteCount; ++i)
        WriteLeftAligned(bytes[i], 8);
}

void BitStream::WriteBits(const uint8_t* input, size_t bitCount, bool rightAligned)
{
    size_t wholeBytes = bitCount / 8;
    WriteBytes(input, wholeBytes);
    int rest = static_cast<int>(bitCount & 7);
    if (rest == 0)
        return;
    // For a right-aligned last byte, its low rest bits are shifted to the top, and the mask then
    // clears the bits below them, as WriteLeftAligned needs. Writing 10 bits of {0xAB, 0x03}
    // right-aligned gives 0xAB, then the two bits 11.
    uint8_t last = input[wholeBytes];
    uint8_t bits = rightAligned ? static_cast<uint8_t>(last << (8 - rest)) : last;
    WriteLeftAligned(static_cast<uint8_t>(bits & (0xFFu << (8 - rest))), rest);
}

void BitStream::WriteBitField(uint32_t value, int bitCount)
{
    // Low byte first, so a field of up to 8 bits is just the value's low bits.
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    WriteBits(bytes, static_cast<size_t>(bitCount), true);
}

void BitStream::WriteUnreadBitsOf(const BitStream& source, size_t bitCount)
{
    // Copies at most the unread bits, in chunks of up to 8, peeking at a local offset so the
    // source's read position stays where it was.
    bitCount = std::min(bitCount, source.GetNumberOfUnreadBits());
    size_t offset = source.m_ReadOffset;
    while (bitCount > 0)
    {
        int count = static_cast<int>(std::min<size_t>(bitCount, 8));
        WriteLeftAligned(source.PeekLeftAligned(offset, count), count);
        offset += static_cast<size_t>(count);
        bitCount -= static_cast<size_t>(count);
    }
}

void BitStream::WriteCompressedString(const std::string& text)
{
    // The count is clamped to kMaxCompressedStringChars before it is written, and the same clamped
    // count is passed to the encoder.
    size_t count = std::min(text.size(), kMaxCompressedStringChars);
    Write(static_cast<uint16_t>(count));
    StringCompressor::Instance().Encode(text, count, *this);
}

bool BitStream::Read(bool& value)
{
    if (GetNumberOfUnreadBits() < 1)
        return false;
    // ReadLeftAligned returns 0x80 for a set bit, so any nonzero value means true.
    value = ReadLeftAligned(1) != 0;
    return true;
}

bool BitStream::Read(uint8_t& value)
{
    if (GetNumberOfUnreadBits() < 8)
        return false;
    value = ReadLeftAligned(8);
    return true;
}

bool BitStream::ReadBigEndian(uint64_t& value, int byteCount)
{
    // Checked up front, so a short stream leaves both value and the read offset unchanged.
    if (GetNumberOfUnreadBits() < static_cast<size_t>(byteCount) * 8)
        return false;
    value = 0;
    for (int i = 0; i < byteCount; ++i)
        value = (value << 8) | ReadLeftAligned(8);
    return true;
}

bool BitStream::Read(uint16_t& value)
{
    uint64_t wide;
    if (!ReadBigEndian(wide, 2))
        return false;
    value = static_cast<uint16_t>(wide);
    return true;
}

bool BitStream::Read(uint32_t& value)
{
    uint64_t wide;
    if (!ReadBigEndian(wide, 4))
        return false;
    value = static_cast<uint32_t>(wide);
    return true;
}

bool BitStream::Read(int32_t& value)
{
    uint32_t bits;
    if (!Read(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool BitStream::Read(uint64_t& value)
{
    return ReadBigEndian(value, 8);
}

bool BitStream::Read(float& value)
{
    uint32_t bits;
    if (!Read(bits))
        return false;
    memcpy(&value, &bits, sizeof(value));
    return true;
}

bool BitStream::ReadBytes(void* data, size_t byteCount)
{
    // Only whole unread bytes count; when the read offset is aligned, the bytes come in one memcpy
    // from the matching byte index.
    if (GetNumberOfUnreadBits() / 8 < byteCount)
        return false;
    uint8_t* bytes = static_cast<uint8_t*>(data);
    if ((m_ReadOffset & 7) == 0)
    {
        memcpy(bytes, m_Data.data() + (m_ReadOffset >> 3), byteCount);
        m_ReadOffset += byteCount * 8;
        return true;
    }
    for (size_t i = 0; i < byteCount; ++i)
        bytes[i] = ReadLeftAligned(8);
    return true;
}

bool BitStream::ReadBits(uint8_t* output, size_t bitCount, bool rightAligned)
{
    if (GetNumberOfUnreadBits() < bitCount)
        return false;
    // The total was checked above, so the inner ReadBytes cannot fail and its result is not
    // needed.
    size_t wholeBytes = bitCount / 8;
    ReadBytes(output, wholeBytes);
    int rest = static_cast<int>(bitCount & 7);
    if (rest != 0)
    {
        uint8_t bits = ReadLeftAligned(rest);
        // A right-aligned result moves the rest bits down to the bottom of the byte, the reverse
        // of WriteBits.
        output[wholeBytes] = rightAligned ? static_cast<uint8_t>(bits >> (8 - rest)) : bits;
    }
    return true;
}

bool BitStream::ReadBitField(uint32_t& value, int bitCount)
{
    // Zeroed so that bits beyond bitCount read as 0; a 10-bit field fills bytes[0] and the low two
    // bits of bytes[1].
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (!ReadBits(bytes, static_cast<size_t>(bitCount), true))
        return false;
    value = bytes[0] | (static_cast<uint32_t>(bytes[1]) << 8) | (static_cast<uint32_t>(bytes[2]) << 16) |
            (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

bool BitStream::ReadCompressedString(std::string& text, size_t maxChars)
{
    // Saved so that a refused count or a failed decode rewinds to before the count.
    size_t start = m_ReadOffset;
    uint16_t count;
    if (!Read(count))
        return false;
    if (count > maxChars || !StringCompressor::Instance().Decode(*this, count, text))
    {
        m_ReadOffset = start;
        return false;
    }
    return true;
}

bool BitStream::IgnoreBits(size_t bitCount)
{
    if (GetNumberOfUnreadBits() < bitCount)
        return false;
    m_ReadOffset += bitCount;
    return true;
}

#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A growable buffer of bits written and read in order, the body of every network message. Bits fill each byte
// from its most significant bit; multi-byte numbers go big-endian. A read that finds too few unread bits fails
// and consumes nothing. Owned by its user; not thread-safe.
class BitStream
{
public:
    // Longest text a compressed string carries; longer texts are cut when written and refused when read.
    static constexpr size_t kMaxCompressedStringChars = 4096;

    BitStream() = default;
    // A stream holding a copy of the bytes (8 bits each), read from the start.
    BitStream(const uint8_t* data, size_t byteCount) { SetData(data, byteCount); }

    // Empties the stream.
    void Reset();
    // Replaces the contents with a copy of the bytes and rewinds reading.
    void SetData(const uint8_t* data, size_t byteCount);

    // Writing.
    void Write(bool value);
    void Write(uint8_t value) { WriteLeftAligned(value, 8); }
    void Write(uint16_t value) { WriteBigEndian(value, 2); }
    void Write(uint32_t value) { WriteBigEndian(value, 4); }
    void Write(int32_t value) { WriteBigEndian(static_cast<uint32_t>(value), 4); }
    void Write(uint64_t value) { WriteBigEndian(value, 8); }
    void Write(float value);
    // The bytes in order, 8 bits each, from the current bit position.
    void WriteBytes(const void* data, size_t byteCount);
    // bitCount bits of the bytes at input. Whole bytes go first; of a last partial byte, a right-aligned write
    // takes its low bits, otherwise its high bits (most significant first either way).
    void WriteBits(const uint8_t* input, size_t bitCount, bool rightAligned = true);
    // The low bitCount bits (1..32) of value as a right-aligned field of the value's bytes in little-endian
    // order: a 10-bit field writes bits 7..0, then bits 9..8.
    void WriteBitField(uint32_t value, int bitCount);
    // The unread bits of source (bitCount of them, or all), leaving source's read position unchanged.
    void WriteUnreadBitsOf(const BitStream& source, size_t bitCount = SIZE_MAX);
    // Huffman-coded text: a 16-bit character count, then the codes. Texts past 4096 characters are cut.
    void WriteCompressedString(const std::string& text);

    // Reading: false when too few bits remain; the destination is then untouched.
    bool Read(bool& value);
    bool Read(uint8_t& value);
    bool Read(uint16_t& value);
    bool Read(uint32_t& value);
    bool Read(int32_t& value);
    bool Read(uint64_t& value);
    bool Read(float& value);
    bool ReadBytes(void* data, size_t byteCount);
    bool ReadBits(uint8_t* output, size_t bitCount, bool rightAligned = true);
    bool ReadBitField(uint32_t& value, int bitCount);
    // False for a count over maxChars, or codes cut short; the text is then untouched.
    bool ReadCompressedString(std::string& text, size_t maxChars = kMaxCompressedStringChars);
    bool IgnoreBits(size_t bitCount);

    size_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    size_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
    size_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }
    size_t GetReadOffset() const { return m_ReadOffset; }
    // Clamped to the bits written.
    void SetReadOffset(size_t bitOffset) { m_ReadOffset = bitOffset < m_BitsUsed ? bitOffset : m_BitsUsed; }
    void ResetReadPointer() { m_ReadOffset = 0; }
    void AlignReadToByteBoundary() { SetReadOffset((m_ReadOffset + 7) & ~static_cast<size_t>(7)); }
    // The bytes written so far; unused low bits of the last byte are zero.
    const uint8_t* GetData() const { return m_Data.data(); }

private:
    // Appends the high count bits (1..8) of bits; its low bits must be zero.
    void WriteLeftAligned(uint8_t bits, int count);
    // The count bits (1..8) at bitOffset in the high bits of a byte; the caller checked that they exist.
    uint8_t PeekLeftAligned(size_t bitOffset, int count) const;
    uint8_t ReadLeftAligned(int count);
    void WriteBigEndian(uint64_t value, int byteCount);
    bool ReadBigEndian(uint64_t& value, int byteCount);

    std::vector<uint8_t> m_Data;
    size_t m_BitsUsed = 0;
    size_t m_ReadOffset = 0;
};

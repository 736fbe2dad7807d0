/*
 * Exercises BitStream at the bit level: bits fill each byte from its top bit, numbers are
 * big-endian at any offset, failed reads change neither the output nor the read offset, and
 * compressed strings round-trip within a length bound. NetAddress's text parsing and six-byte wire
 * form are checked too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetTypes.h"

TEST(BitStream, FillsBytesFromTheMostSignificantBit)
{
    BitStream stream;
    stream.Write(true);
    stream.Write(false);
    stream.Write(true);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 3u);
    // Bits 1, 0, 1 take the top three places: 1010 0000 is 0xA0.
    EXPECT_EQ(stream.GetData()[0], 0xA0);
}

TEST(BitStream, TenBitFieldWritesTheLowByteThenTheTwoHighBits)
{
    BitStream stream;
    stream.WriteBitField(0x2A5, 10); // 10 1010 0101
    ASSERT_EQ(stream.GetNumberOfBitsUsed(), 10u);
    EXPECT_EQ(stream.GetData()[0], 0xA5);
    // The two high bits, 10, sit at the top of the second byte.
    EXPECT_EQ(stream.GetData()[1], 0x80);
    uint32_t value = 0;
    ASSERT_TRUE(stream.ReadBitField(value, 10));
    EXPECT_EQ(value, 0x2A5u);
}

TEST(BitStream, NumbersAreBigEndianAtAnyBitOffset)
{
    BitStream stream;
    stream.Write(static_cast<uint32_t>(0x01020304));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 4), std::string("\x01\x02\x03\x04", 4));

    BitStream shifted;
    // This single bit puts every following value off byte alignment, so the reads below decode
    // unaligned.
    shifted.Write(true);
    shifted.Write(static_cast<uint64_t>(0x0102030405060708ull));
    // An int literal, read back as int32_t.
    shifted.Write(-5);
    shifted.Write(1.5f);
    shifted.Write(static_cast<uint16_t>(0xBEEF));
    bool flag = false;
    uint64_t wide = 0;
    int32_t negative = 0;
    float real = 0;
    uint16_t half = 0;
    ASSERT_TRUE(shifted.Read(flag) && shifted.Read(wide) && shifted.Read(negative) && shifted.Read(real) &&
                shifted.Read(half));
    EXPECT_TRUE(flag);
    EXPECT_EQ(wide, 0x0102030405060708ull);
    EXPECT_EQ(negative, -5);
    EXPECT_EQ(real, 1.5f);
    EXPECT_EQ(half, 0xBEEF);
    // The reads consume exactly the 1 + 64 + 32 + 32 + 16 bits written.
    EXPECT_EQ(shifted.GetNumberOfUnreadBits(), 0u);
}

TEST(BitStream, ShortReadsFailWithoutConsuming)
{
    BitStream stream;
    stream.WriteBitField(0x7FFF, 15);
    uint16_t value = 0x1234;
    // Only 15 bits are there, one short of a uint16_t.
    EXPECT_FALSE(stream.Read(value));
    EXPECT_EQ(value, 0x1234);
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    uint8_t bytes[2] = {};
    EXPECT_FALSE(stream.ReadBits(bytes, 16));
    EXPECT_FALSE(stream.IgnoreBits(16));
    // Skipping succeeds for exactly what remains.
    EXPECT_TRUE(stream.IgnoreBits(15));
}

TEST(BitStream, PartialBytesAreRightOrLeftAligned)
{
    const uint8_t input[2] = {0xFF, 0x05}; // last byte: low three bits 101
    BitStream right;
    // Right-aligned, the low three bits 101 of the last byte are taken and stored at the top:
    // 0xA0.
    right.WriteBits(input, 11, true);
    EXPECT_EQ(right.GetData()[1], 0xA0);
    BitStream left;
    left.WriteBits(input, 11, false); // high three bits of 0x05: 000
    EXPECT_EQ(left.GetData()[1], 0x00);
    uint8_t output[2] = {};
    // Reading right-aligned puts the three bits back at the low end, giving 0x05.
    ASSERT_TRUE(right.ReadBits(output, 11, true));
    EXPECT_EQ(output[1], 0x05);
}

TEST(BitStream, CopiesUnreadBitsFromAnUnalignedPosition)
{
    BitStream source;
    source.Write(false);
    source.Write(true);
    source.Write(static_cast<uint32_t>(0xCAFEF00D));
    bool skipped;
    source.Read(skipped);
    BitStream copy;
    copy.Write(true);
    copy.WriteUnreadBitsOf(source);
    // Copying starts at the source's read offset and does not move it.
    EXPECT_EQ(source.GetReadOffset(), 1u);
    bool first = false, second = false;
    uint32_t value = 0;
    // The copy holds its own bit, then the source's unread true and the 32-bit value.
    ASSERT_TRUE(copy.Read(first) && copy.Read(second) && copy.Read(value));
    EXPECT_TRUE(first && second);
    EXPECT_EQ(value, 0xCAFEF00Du);
}

TEST(BitStream, CompressedStringsRoundTripAndAreBounded)
{
    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.push_back(static_cast<char>(i));
    // Includes the empty string, every byte value and a long run of one character.
    const std::string kCases[] = {"", "Hello world", "SendState viewID 5", everyByte, std::string(4096, 'x')};
    for (const std::string& text : kCases)
    {
        BitStream stream;
        stream.WriteCompressedString(text);
        std::string read = "untouched";
        ASSERT_TRUE(stream.ReadCompressedString(read)) << text.size();
        EXPECT_EQ(read, text);
    }

    BitStream longText;
    longText.WriteCompressedString(std::string(5000, 'a'));
    std::string read;
    ASSERT_TRUE(longText.ReadCompressedString(read));
    // Text past the limit comes back cut to kMaxCompressedStringChars.
    EXPECT_EQ(read.size(), BitStream::kMaxCompressedStringChars);

    BitStream english;
    const std::string sentence = "the quick brown fox jumps over the lazy dog";
    english.WriteCompressedString(sentence);
    // For the 43 characters the bound is 16 + 43 * 8 * 3 / 4 = 274 bits.
    EXPECT_LT(english.GetNumberOfBitsUsed(), 16 + sentence.size() * 8 * 3 / 4);
}

TEST(BitStream, DamagedCompressedStringsAreRefused)
{
    BitStream stream;
    stream.WriteCompressedString("network");
    std::string read = "untouched";
    // A limit of 6 characters against the 7 of "network" is refused without consuming anything.
    EXPECT_FALSE(stream.ReadCompressedString(read, 6)); // count over the limit
    EXPECT_EQ(stream.GetReadOffset(), 0u);

    // Keeps only the first 3 bytes, so the codes run out mid-string.
    BitStream cut(stream.GetData(), 3); // codes end early
    EXPECT_FALSE(cut.ReadCompressedString(read));
    EXPECT_EQ(read, "untouched");
    EXPECT_EQ(cut.GetReadOffset(), 0u);
}

TEST(NetAddress, WireFormInvertsTheAddressAndTextParses)
{
    NetAddress address;
    ASSERT_TRUE(address.SetFromString("127.0.0.1:25000"));
    EXPECT_EQ(address, NetAddress::Loopback(25000));
    EXPECT_EQ(address.ToString(), "127.0.0.1:25000");
    EXPECT_EQ(address.ToString(false), "127.0.0.1");
    BitStream stream;
    address.Write(stream);
    // Each address byte is inverted (127 becomes 0x80, 0 becomes 0xFF, 1 becomes 0xFE), then the
    // port 25000 follows big-endian as 0x61A8.
    const uint8_t kExpected[6] = {0x80, 0xFF, 0xFF, 0xFE, 0x61, 0xA8};
    ASSERT_EQ(stream.GetNumberOfBytesUsed(), 6u);
    EXPECT_EQ(memcmp(stream.GetData(), kExpected, 6), 0);
    NetAddress read;
    ASSERT_TRUE(read.Read(stream));
    EXPECT_EQ(read, address);

    // Empty text, a host name, three parts, an empty port, a port over 65535 and trailing junk are
    // all refused.
    const char* kBad[] = {"", "localhost", "1.2.3", "1.2.3.4:", "1.2.3.4:70000", "1.2.3.4:12x"};
    for (const char* text : kBad)
        EXPECT_FALSE(NetAddress().SetFromString(text)) << text;
}

// The byte stream mesh cooking writes into.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Dynamics/MemoryStream.h"

// Worked sizes: 10 bytes give the first 4096-byte buffer; 10 + 4086 fills it exactly and the test
// expects growth to 8192; 5000 more bytes add 2 × 5000 to reach 18192, while the write position is
// 4096 + 5000 = 9096.
TEST(MemoryStream, GrowsInStepsAndAlwaysKeepsRoomPastTheData)
{
    MemoryStream stream(nullptr, 0);
    const std::vector<unsigned char> ten(10, 7);
    stream.StoreBuffer(ten.data(), 10);
    EXPECT_EQ(stream.GetCapacity(), 4096u);
    std::vector<unsigned char> rest(4086, 1);
    stream.StoreBuffer(rest.data(), 4086);
    EXPECT_EQ(stream.GetCapacity(), 8192u) << "a store that exactly fills the buffer grows it";
    std::vector<unsigned char> big(5000, 2);
    stream.StoreBuffer(big.data(), 5000);
    EXPECT_EQ(stream.GetCapacity(), 18192u) << "a store above 4096 bytes grows by twice its size";
    EXPECT_EQ(stream.GetWritePosition(), 9096u);
}

TEST(MemoryStream, ReadsBackWhatWasStoredAndRefusesToReadPastTheData)
{
    MemoryStream stream(nullptr, 0);
    stream.StoreByte(0x12).StoreWord(0x3456).StoreDword(0x789ABCDE).StoreFloat(1.5F).StoreDouble(-2.25);
    EXPECT_EQ(stream.ReadByte(), 0x12);
    EXPECT_EQ(stream.ReadWord(), 0x3456);
    EXPECT_EQ(stream.ReadDword(), 0x789ABCDEu);
    EXPECT_EQ(stream.ReadFloat(), 1.5F);
    EXPECT_EQ(stream.ReadDouble(), -2.25);
    uint32_t position = stream.GetReadPosition();
    // A failed read returns 0 and leaves the read position unchanged; reads stop at the written
    // length, not at the capacity.
    EXPECT_EQ(stream.ReadDword(), 0u) << "nothing was written there, though the buffer has room";
    EXPECT_EQ(stream.GetReadPosition(), position);
    stream.SetReadPosition(stream.GetLength() - 2);
    EXPECT_EQ(stream.ReadDword(), 0u);
    EXPECT_EQ(stream.GetReadPosition(), stream.GetLength() - 2);
}

TEST(MemoryStream, CallersBufferIsReadInPlaceAndCopiedBeforeAnyStore)
{
    const unsigned char data[6] = {1, 0, 0, 0, 9, 9};
    MemoryStream stream(data, sizeof(data));
    EXPECT_FALSE(stream.OwnsBuffer());
    // The bytes 1, 0, 0, 0 read back as 1; the next dword needs four bytes but only the two 9s
    // remain, so it fails.
    EXPECT_EQ(stream.ReadDword(), 1u);
    EXPECT_EQ(stream.ReadDword(), 0u) << "only two bytes are left";
    // The first store copies the caller's bytes into an owned buffer and writes at offset 0 of
    // that copy, so reading from 0 gives 5 and then the copied 0.
    stream.StoreByte(5);
    EXPECT_TRUE(stream.OwnsBuffer());
    EXPECT_EQ(data[0], 1) << "the caller's bytes are never written";
    stream.SetReadPosition(0);
    EXPECT_EQ(stream.ReadByte(), 5);
    EXPECT_EQ(stream.ReadByte(), 0);
}

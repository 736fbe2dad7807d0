/*
 * Tests how NetworkViewID is written to and read from a bit stream. It covers the 16-bit short
 * form and the 32-bit long form, the exact bit layout, values that cannot be written, and reads
 * from streams that are too short. Further tests check the text forms and how
 * NetworkViewIDAllocator maps allocated identifiers to owning players on the server and on a
 * client.
 */
#include <gtest/gtest.h>

#include "Platform/NetKit/BitStream.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"

TEST(NetworkViewID, TakesTheShortestFormThatFits)
{
    struct Case
    {
        NetworkViewID id;
        size_t bits;
    };
    // The boundaries follow the short layout: scene number 10 bits and prefix 4 bits, or allocated
    // 14 bits. Scene(1023, 15) and Allocated(16383) fit in 16 bits, while Scene(1024, 0), prefix
    // 16 and Allocated(16384) need 32.
    const Case kCases[] = {
        {NetworkViewID(), 16},
        {NetworkViewID::Scene(1023, 15), 16},
        {NetworkViewID::Scene(1024, 0), 32},
        {NetworkViewID::Scene(5, 16), 32},
        {NetworkViewID::Scene(16383, 32767), 32},
        {NetworkViewID::Allocated(16383), 16},
        {NetworkViewID::Allocated(16384), 32},
        {NetworkViewID::Allocated(NetworkViewID::kMaxAllocatedID), 32},
    };
    for (const Case& c : kCases)
    {
        BitStream stream;
        ASSERT_TRUE(WriteViewID(c.id, stream)) << ViewIDToString(c.id);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << ViewIDToString(c.id);
        // Starts from a value unlike every case, so a read that left the identifier untouched
        // would fail the comparison.
        NetworkViewID read = NetworkViewID::Scene(99, 99);
        ASSERT_TRUE(ReadViewID(read, stream));
        EXPECT_EQ(read, c.id) << ViewIDToString(c.id);
    }
}

TEST(NetworkViewID, WritesItsFieldsAsSpecifiedBits)
{
    BitStream unassigned;
    WriteViewID(NetworkViewID(), unassigned);
    // 0x40 is 0100 0000: the short flag, the allocated flag, then the number 0.
    EXPECT_EQ(unassigned.GetData()[0], 0x40); // 0, 1 (allocated), fourteen zero bits
    EXPECT_EQ(unassigned.GetData()[1], 0x00);

    BitStream scene; // 0, 0, prefix 0011, number 10 bits: low byte 0x05 then bits 9..8 = 01
    WriteViewID(NetworkViewID::Scene(0x105, 3), scene);
    bool isLong, isAllocated;
    uint32_t prefix, lowByte, highBits;
    // Reads the fields back in written order, checking the short layout bit by bit.
    ASSERT_TRUE(scene.Read(isLong) && scene.Read(isAllocated) && scene.ReadBitField(prefix, 4) &&
                scene.ReadBitField(lowByte, 8) && scene.ReadBitField(highBits, 2));
    EXPECT_FALSE(isLong);
    EXPECT_FALSE(isAllocated);
    EXPECT_EQ(prefix, 3u);
    EXPECT_EQ(lowByte, 0x05u);
    EXPECT_EQ(highBits, 1u);
}

TEST(NetworkViewID, RefusesWhatTheWireCannotCarry)
{
    const NetworkViewID kBad[] = {NetworkViewID::Scene(16384, 0), NetworkViewID::Scene(1, 32768),
                                  NetworkViewID::Allocated(NetworkViewID::kMaxAllocatedID + 1), NetworkViewID{0, 1, 7}};
    for (const NetworkViewID& id : kBad)
    {
        BitStream stream;
        EXPECT_FALSE(WriteViewID(id, stream));
        // A refused write leaves the stream empty instead of writing part of an identifier.
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    }
}

TEST(NetworkViewID, ShortStreamsFailWithAClearedIdentifier)
{
    BitStream fifteen;
    fifteen.WriteBitField(0, 15);
    NetworkViewID id = NetworkViewID::Scene(3, 3);
    EXPECT_FALSE(ReadViewID(id, fifteen));
    // A failed read leaves the default identifier, not the value it held before.
    EXPECT_EQ(id, NetworkViewID());

    BitStream longForm; // announces the 32-bit form but carries 29 bits after the first two
    longForm.Write(true);
    longForm.Write(false);
    longForm.WriteBitField(0, 29);
    EXPECT_FALSE(ReadViewID(id, longForm));
    // A failed long-form read also puts the read offset back to where it started.
    EXPECT_EQ(longForm.GetReadOffset(), 0u);

    BitStream extended; // the reserved form is accepted with its type only
    extended.Write(true);
    extended.Write(true);
    extended.Write(false);
    extended.WriteBitField(0xFFFFFFFF, 32);
    extended.WriteBitField(0xFFFFFFFF, 29);
    ASSERT_TRUE(ReadViewID(id, extended));
    EXPECT_EQ(id, NetworkViewID::Scene(0, 0));
}

TEST(NetworkViewID, TextFormsNameTheKind)
{
    EXPECT_EQ(ViewIDToString(NetworkViewID::Scene(12, 3)), "SceneID: 12 Level Prefix: 3");
    EXPECT_EQ(ViewIDToString(NetworkViewID::Allocated(77)), "AllocatedID: 77");
}

TEST(NetworkViewIDAllocator, ServerRecordsBatchOwners)
{
    NetworkViewIDAllocator allocator;
    allocator.Initialize(50, 100, 0, 0);
    // Batches are 50 identifiers from 0: batches 0 and 1 (0 to 99) go to player 1 and batches 2
    // and 3 (100 to 199) to player 2. So 149 maps to 2, 99 to 1, 200 to no owner (-1), and a scene
    // identifier to 0.
    EXPECT_EQ(allocator.AllocateBatch(1), 0);
    EXPECT_EQ(allocator.AllocateBatch(1), 1);
    EXPECT_EQ(allocator.AllocateBatch(2), 2);
    EXPECT_EQ(allocator.AllocateBatch(2), 3);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::Allocated(149)), 2);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::Allocated(99)), 1);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::Allocated(200)), -1);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::Scene(149, 0)), 0);
}

TEST(NetworkViewIDAllocator, ClientOwnsOnlyItsBatches)
{
    NetworkViewIDAllocator allocator;
    allocator.Initialize(50, 100, 0, 3);
    ASSERT_TRUE(allocator.AddBatch(4));
    ASSERT_TRUE(allocator.AddBatch(7));
    struct Case
    {
        uint32_t id;
        int owner;
    };
    // Batch 4 covers 200 to 249 and batch 7 covers 350 to 399, both owned by player 3; identifiers
    // just outside them map to 0.
    const Case kCases[] = {{199, 0}, {200, 3}, {249, 3}, {250, 0}, {349, 0}, {350, 3}, {399, 3}, {400, 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(allocator.FindOwner(NetworkViewID::Allocated(c.id)), c.owner) << c.id;
    ASSERT_EQ(allocator.GetAvailableRanges().size(), 2u);
    EXPECT_EQ(allocator.GetAvailableRanges()[1], std::make_pair(350u, 50u));
}

TEST(NetworkViewIDAllocator, RefusesBatchesBeyondTheWireRange)
{
    NetworkViewIDAllocator allocator;
    // Each batch holds 2^28 identifiers, so batches 0 and 1 use the whole 29-bit allocated range
    // and a third is refused on every try.
    allocator.Initialize(1 << 28, 100, 0, 0); // two batches fill the 29-bit range
    EXPECT_EQ(allocator.AllocateBatch(1), 0);
    EXPECT_EQ(allocator.AllocateBatch(2), 1);
    EXPECT_EQ(allocator.AllocateBatch(3), -1);
    EXPECT_EQ(allocator.AllocateBatch(3), -1);
    EXPECT_FALSE(allocator.AddBatch(2));
    // The refused AddBatch recorded nothing as this allocator's own.
    EXPECT_TRUE(allocator.GetOwnBatches().empty());

    NetworkViewIDAllocator zero;
    zero.Initialize(0, 100, 0, 1); // a batch size of 0 from a peer cannot divide by zero
    // A batch size of 0 is raised to 1, so batch 5 is identifier 5 alone.
    EXPECT_EQ(zero.GetBatchSize(), 1);
    ASSERT_TRUE(zero.AddBatch(5));
    EXPECT_EQ(zero.FindOwner(NetworkViewID::Allocated(5)), 1);
}

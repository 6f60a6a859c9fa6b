/*
 * Pins the bit layout of network view IDs and the mapping from group numbers to mask bits. View
 * IDs are written to a BitStream and read back, or read from hand-made bytes, so both directions
 * are held to the same format. Failure has a fixed result too: a refused write leaves the stream
 * empty, and a short read leaves the unassigned ID.
 */
#include <gtest/gtest.h>

#include "Runtime/Network/NetworkPlayer.h"
#include "Runtime/Network/NetworkViewID.h"

using NetKit::BitStream;

TEST(NetworkGroups, OnlyGroupsZeroTo31SelectABit)
{
    // A 32-bit mask has no bit for group 32 or -1, and C++ leaves such a shift undefined, so
    // out-of-range groups must give 0, which selects nothing.
    EXPECT_EQ(GroupBit(0), 1u);
    EXPECT_EQ(GroupBit(31), 0x80000000u);
    EXPECT_EQ(GroupBit(32), 0u);
    EXPECT_EQ(GroupBit(255), 0u);
    EXPECT_EQ(GroupBit(-1), 0u);
    const NetworkPlayerRecord record;
    EXPECT_EQ(record.receiveGroups, kAllGroups);
    EXPECT_EQ(record.sendGroups, kAllGroups);
    EXPECT_TRUE(record.address.IsUnassigned());
}

TEST(NetworkViewID, CompactFormsTakeSixteenOrThirtyTwoBitsAndRoundTrip)
{
    struct Case
    {
        NetworkViewID id;
        size_t bits;
    };
    // The pairs sit on both sides of the size limits. 15 and 1023 fill four and ten bits, which
    // with two prefix bits makes 16; prefix 16 needs a fifth bit and so the 32-bit form. Allocated
    // IDs change form between 16383 and 16384.
    const Case cases[] = {
        {NetworkViewID(15, 1023, NetworkViewID::kScene), 16},
        {NetworkViewID(16, 5, NetworkViewID::kScene), 32},
        {NetworkViewID(32767, 16383, NetworkViewID::kScene), 32},
        {NetworkViewID(0, 16383, NetworkViewID::kAllocated), 16},
        {NetworkViewID(0, 16384, NetworkViewID::kAllocated), 32},
        {NetworkViewID(0, NetworkViewID::kMaxAllocatedID, NetworkViewID::kAllocated), 32},
        {NetworkViewID::Unassigned(), 16},
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        // One leading bit puts the ID off the byte boundary, so a short form ends at 17 bits.
        stream.WriteBit(true);
        ASSERT_TRUE(c.id.Write(stream)) << c.id.ToString().c_str();
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1 + c.bits) << c.id.ToString().c_str();
        bool bit = false;
        // Starts from a different value, so a Read that stores nothing is noticed.
        NetworkViewID read(1, 2, 3);
        ASSERT_TRUE(stream.ReadBit(bit) && read.Read(stream));
        EXPECT_EQ(read, c.id) << c.id.ToString().c_str();
    }
    // The unassigned ID goes out as allocated ID 0: bits 0 1 and fourteen zeros.
    BitStream unassigned;
    ASSERT_TRUE(NetworkViewID::Unassigned().Write(unassigned));
    EXPECT_EQ(unassigned.GetData()[0], 0x40);
    EXPECT_EQ(unassigned.GetData()[1], 0x00);
}

TEST(NetworkViewID, FieldsGoLowByteFirst)
{
    // Allocated 0x1234 in fourteen bits: prefix 0 1, then bits 7..0 of 0x34, then bits 13..8.
    BitStream stream;
    ASSERT_TRUE(NetworkViewID(0, 0x1234, NetworkViewID::kAllocated).Write(stream));
    // 01 00110100 010010 -> 0100 1101 0001 0010
    EXPECT_EQ(stream.GetData()[0], 0x4D);
    EXPECT_EQ(stream.GetData()[1], 0x12);
}

TEST(NetworkViewID, IDsBeyondTheLimitsAreNotWritten)
{
    // Each ID is one past a limit: scene ID 16383, level prefix 32767 and kMaxAllocatedID. The
    // limits are checked before the first bit goes out, so the stream stays at 0 bits.
    for (const NetworkViewID& id : {NetworkViewID(0, 16384, NetworkViewID::kScene),
                                    NetworkViewID(32768, 1, NetworkViewID::kScene),
                                    NetworkViewID(0, NetworkViewID::kMaxAllocatedID + 1, NetworkViewID::kAllocated)})
    {
        BitStream stream;
        EXPECT_FALSE(id.Write(stream));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    }
}

TEST(NetworkViewID, ShortReadsFailWithTheUnassignedID)
{
    // 0x40 holds the prefix 0 1 and six more bits where fourteen are needed.
    const uint8_t shortBytes[1] = {0x40};
    BitStream tooShort(shortBytes, sizeof(shortBytes));
    NetworkViewID read(1, 2, 3);
    EXPECT_FALSE(read.Read(tooShort));
    EXPECT_EQ(read, NetworkViewID::Unassigned());

    // A long form with fewer than 30 bits after its two prefix bits.
    const uint8_t longPrefix[3] = {0x80, 0, 0};
    BitStream cutLong(longPrefix, sizeof(longPrefix));
    read = NetworkViewID(1, 2, 3);
    EXPECT_FALSE(read.Read(cutLong));
    EXPECT_EQ(read, NetworkViewID::Unassigned());

    // The reserved 64-bit form reads as ID 0 and consumes three bits.
    uint8_t reserved[8] = {0xC0};
    BitStream wide(reserved, sizeof(reserved));
    // Unlike a short read this one succeeds, and gives scene ID 0 instead of the unassigned ID.
    ASSERT_TRUE(read.Read(wide));
    EXPECT_EQ(read, NetworkViewID(0, 0, NetworkViewID::kScene));
    EXPECT_EQ(wide.GetReadOffset(), 3u);
}

TEST(NetworkViewID, TextsNameTheKind)
{
    EXPECT_EQ(NetworkViewID(3, 12, NetworkViewID::kScene).ToString(), "SceneID: 12 Level Prefix: 3");
    EXPECT_EQ(NetworkViewID(0, 50, NetworkViewID::kAllocated).ToString(), "AllocatedID: 50");
}

/*
 * Pins down the serialized form of the math types: type name, version, field names, field order,
 * raw bits and flags. A recording transfer stands in for a real stream and keeps one entry per
 * primitive field. Writing runs a value's Transfer into an empty recording, and reading back runs
 * the same Transfer on a reader filled with the recorded fields. Stored data depends on these
 * names and orders, so a change in an expected value here means a change of format.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "RecordingTransfer.h"

namespace
{
std::vector<std::string> Names(const RecordingTransfer& transfer)
{
    std::vector<std::string> names;
    for (const RecordingTransfer::Field& field : transfer.fields)
        names.push_back(field.name);
    return names;
}

// The field keeps raw bits, so the four bytes are copied rather than converted; a cast would turn
// the bit pattern into a number.
float FloatOf(const RecordingTransfer::Field& field)
{
    float value;
    std::memcpy(&value, &field.bits, 4);
    return value;
}

// The value is taken by copy, so temporaries can be passed and the caller's object stays
// untouched.
template<class T>
RecordingTransfer Record(T value)
{
    RecordingTransfer transfer;
    value.Transfer(transfer);
    return transfer;
}

// The value passed in only provides the starting state. Tests start it at zero, so that matching
// contents can only have come from the recorded fields.
template<class T>
T ReadBack(const RecordingTransfer& written, T value)
{
    RecordingTransfer reader(true);
    reader.fields = written.fields;
    value.Transfer(reader);
    return value;
}
}

TEST(MathTransfer, TypeNamesAndVersions)
{
    EXPECT_STREQ(Vector2f::GetTypeString(), "Vector2f");
    EXPECT_STREQ(Vector3f::GetTypeString(), "Vector3f");
    EXPECT_STREQ(Vector4f::GetTypeString(), "Vector4f");
    EXPECT_STREQ(Quaternionf::GetTypeString(), "Quaternionf");
    EXPECT_STREQ(Rectf::GetTypeString(), "Rectf");
    EXPECT_STREQ(Matrix4x4f::GetTypeString(), "Matrix4x4f");
    EXPECT_STREQ(ColorRGBAf::GetTypeString(), "ColorRGBA");
    EXPECT_STREQ(ColorRGBA32::GetTypeString(), "ColorRGBA");
    EXPECT_STREQ(BitField::GetTypeString(), "BitField");
    EXPECT_STREQ(AABB::GetTypeString(), "AABB");

    // The float colour and the byte colour share the type name ColorRGBA, so the version, 1
    // against 2, is what tells their layouts apart.
    EXPECT_EQ(Record(Vector3f(1, 2, 3)).Version(), 1);
    EXPECT_EQ(Record(ColorRGBAf(1, 2, 3, 4)).Version(), 1);
    EXPECT_EQ(Record(Rectf(1, 2, 3, 4)).Version(), 2);
    EXPECT_EQ(Record(ColorRGBA32(1, 2, 3, 4)).Version(), 2);
    EXPECT_EQ(Record(BitField(5)).Version(), 2);
}

TEST(MathTransfer, FieldsInStreamOrder)
{
    // The trailing underscore keeps the alias apart from the function Names, which is called in
    // the same expressions.
    typedef std::vector<std::string> Names_t;
    EXPECT_EQ(Names(Record(Vector2f(1, 2))), (Names_t{"x", "y"}));
    EXPECT_EQ(Names(Record(Vector4f(1, 2, 3, 4))), (Names_t{"x", "y", "z", "w"}));
    EXPECT_EQ(Names(Record(Quaternionf(1, 2, 3, 4))), (Names_t{"x", "y", "z", "w"}));
    EXPECT_EQ(Names(Record(Rectf(1, 2, 3, 4))), (Names_t{"x", "y", "width", "height"}));
    EXPECT_EQ(Names(Record(ColorRGBAf(1, 2, 3, 4))), (Names_t{"r", "g", "b", "a"}));
    EXPECT_EQ(Names(Record(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)))),
              (Names_t{"m_Center.x", "m_Center.y", "m_Center.z", "m_Extent.x", "m_Extent.y", "m_Extent.z"}));

    EXPECT_STREQ(BoneInfluence::GetTypeString(), "BoneInfluence");
    EXPECT_EQ(Names(Record(BoneInfluence{{1, 2, 3, 4}, {5, 6, 7, 8}})),
              (Names_t{"weight[0]", "weight[1]", "weight[2]", "weight[3]", "boneIndex[0]", "boneIndex[1]", "boneIndex[2]",
                       "boneIndex[3]"}));

    // The values 1 to 6 count up in constructor order, so matching field i with i + 1 shows that
    // the centre is streamed before the extent, with no component swapped.
    const RecordingTransfer box = Record(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(FloatOf(box.fields[i]), float(i + 1));
        EXPECT_EQ(box.fields[i].metaFlags, 0x200000u);
    }
}

TEST(MathTransfer, MatrixIsStreamedRowByRow)
{
    // Each element holds its own memory index, so a streamed value tells where it was read from.
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = float(i);
    const RecordingTransfer transfer = Record(m);
    ASSERT_EQ(transfer.fields.size(), 16u);
    // Memory is column by column, so element (r, c) sits at r + 4 * c. The second streamed field
    // is e01, row 0 and column 1, and comes from index 4.
    const int memoryOrder[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(transfer.fields[i].name, "e" + std::to_string(i / 4) + std::to_string(i % 4));
        EXPECT_EQ(FloatOf(transfer.fields[i]), float(memoryOrder[i]));
    }
    // The x translation is the fourth float.
    EXPECT_EQ(FloatOf(transfer.fields[3]), m.Get(0, 3));

    Matrix4x4f read;
    // Cleared first, so the comparison below cannot succeed on leftover contents.
    read.SetZero();
    read = ReadBack(transfer, read);
    EXPECT_EQ(std::memcmp(read.m_Data, m.m_Data, sizeof(m.m_Data)), 0);
}

TEST(MathTransfer, ColorWordHoldsRedInItsLowestByte)
{
    const RecordingTransfer transfer = Record(ColorRGBA32(0x11, 0x22, 0x33, 0x44));
    ASSERT_EQ(transfer.fields.size(), 1u);
    EXPECT_EQ(transfer.fields[0].name, "rgba");
    // The four bytes differ, so a swapped pair would show: 0x11 + (0x22 << 8) + (0x33 << 16) +
    // (0x44 << 24) = 0x44332211.
    EXPECT_EQ(transfer.fields[0].bits, 0x44332211u);
    EXPECT_EQ(transfer.fields[0].metaFlags, 0x1u);

    const ColorRGBA32 read = ReadBack(transfer, ColorRGBA32(0, 0, 0, 0));
    EXPECT_EQ(read, ColorRGBA32(0x11, 0x22, 0x33, 0x44));
    // The colour travels as a single 32-bit word, so the struct must be exactly that large.
    EXPECT_EQ(sizeof(ColorRGBA32), 4u);
}

TEST(MathTransfer, LayerMaskFlags)
{
    // Sets the lowest and the highest bit, so both ends of the mask must survive, including the
    // one a signed integer would use as its sign.
    const RecordingTransfer transfer = Record(BitField(0x80000001u));
    ASSERT_EQ(transfer.fields.size(), 1u);
    EXPECT_EQ(transfer.fields[0].name, "m_Bits");
    EXPECT_EQ(transfer.fields[0].bits, 0x80000001u);
    EXPECT_EQ(transfer.fields[0].metaFlags, 0x400001u);
}

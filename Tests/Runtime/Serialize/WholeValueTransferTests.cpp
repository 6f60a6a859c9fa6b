/*
 * Checks that types moved as one block of memory give the same stream as their fields moved one by
 * one. The first typed test compares the field layout in a generated type tree with the value's
 * memory. The second swaps the bytes of the two ways of writing between the two ways of reading,
 * and the third covers arrays, including one whose count exceeds its data. Values are filled with
 * byte patterns, so a skipped or swapped byte shows up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TypeTrees/GenerateTypeTree.h"
#include "Support/SerializeRoundTrip.h"

// Values whose stream bytes are their memory are moved whole by the binary transfers; the bytes
// must be exactly those their fields give one by one.
namespace
{
template<class T>
T Patterned(uint8_t seed)
{
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + 1);
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template<class T>
bool SameBytes(const T& a, const T& b)
{
    // Compares memory and not values, because a pattern read as a float may be a NaN, which is
    // unequal even to itself.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Walks the leaves depth first: each must lie right after the previous one, unaligned.
void CheckLeaves(const TypeTree& node, const uint8_t* base, size_t& offset)
{
    EXPECT_EQ(node.m_MetaFlags & kMetaFlagAlignBytes, 0) << node.m_Name.c_str();
    EXPECT_EQ(node.m_IsArray, 0) << node.m_Name.c_str();
    if (node.m_Children.empty())
    {
        EXPECT_EQ(static_cast<const uint8_t*>(node.m_DataPointer) - base, static_cast<ptrdiff_t>(offset)) << node.m_Name.c_str();
        // A variable size of -1 would wrap around when added to the unsigned offset, so the walk
        // stops at this node.
        ASSERT_GT(node.m_ByteSize, 0) << node.m_Name.c_str();
        offset += static_cast<size_t>(node.m_ByteSize);
        return;
    }
    for (const TypeTree& child : node.m_Children)
        CheckLeaves(child, base, offset);
}

template<class T>
class WholeValueTransfer : public testing::Test
{
};

// A type added here must satisfy kIsTransferredAsBytes, or the static_assert below stops the
// build.
typedef testing::Types<Vector2f, Vector3f, Vector4f, Quaternionf, ColorRGBAf, Rectf, AABB, BoneInfluence> WholeValueTypes;
TYPED_TEST_SUITE(WholeValueTransfer, WholeValueTypes);
}

TYPED_TEST(WholeValueTransfer, FieldsCoverTheValuesMemoryInOrder)
{
    static_assert(kIsTransferredAsBytes<TypeParam>);
    TypeParam value = Patterned<TypeParam>(0);
    TypeTree tree;
    GenerateTypeTree builder(tree, kNoTransferOptions, &value, sizeof(TypeParam));
    builder.Transfer(value, "m_Value");
    EXPECT_STREQ(tree.m_Name.c_str(), "m_Value");
    size_t offset = 0;
    CheckLeaves(tree, reinterpret_cast<const uint8_t*>(&value), offset);
    // Together with the gapless leaves this shows that there is no padding at the end either, so
    // copying sizeof bytes copies fields only.
    EXPECT_EQ(offset, sizeof(TypeParam));
}

TYPED_TEST(WholeValueTransfer, WholeBytesAreTheFieldsBytesBothWays)
{
    TypeParam value = Patterned<TypeParam>(3);
    const std::vector<uint8_t> whole = WriteBytesWith([&](StreamedBinaryWrite& transfer) { transfer.Transfer(value, "m_Value"); });
    const std::vector<uint8_t> fields = WriteBytesWith([&](StreamedBinaryWrite& transfer) { value.Transfer(transfer); });
    EXPECT_EQ(whole, fields);
    ASSERT_EQ(whole.size(), sizeof(TypeParam));

    // Both targets start from a different pattern, so a byte that the read leaves alone would fail
    // the comparison.
    TypeParam readWhole = Patterned<TypeParam>(90);
    TypeParam readFields = Patterned<TypeParam>(90);
    // The readers get each other's bytes: the whole read takes the field-by-field stream, and the
    // field reads take the whole one.
    EXPECT_EQ(ReadBytesWith(fields, [&](StreamedBinaryRead& transfer) { transfer.Transfer(readWhole, "m_Value"); }), sizeof(TypeParam));
    EXPECT_EQ(ReadBytesWith(whole, [&](StreamedBinaryRead& transfer) { readFields.Transfer(transfer); }), sizeof(TypeParam));
    EXPECT_TRUE(SameBytes(readWhole, value));
    EXPECT_TRUE(SameBytes(readFields, value));
}

TYPED_TEST(WholeValueTransfer, ArraysMoveInBulkAndRefuseCountsTheBytesCannotHold)
{
    std::vector<TypeParam> values;
    for (uint8_t i = 0; i < 5; ++i)
        values.push_back(Patterned<TypeParam>(static_cast<uint8_t>(i * 11)));
    std::vector<uint8_t> bytes = WriteBytesWith([&](StreamedBinaryWrite& transfer) { transfer.Transfer(values, "m_Values"); });
    // A four-byte count and then the values without gaps: five Vector3f of 12 bytes make 4 + 60 =
    // 64.
    ASSERT_EQ(bytes.size(), 4 + values.size() * sizeof(TypeParam));

    dynamic_array<TypeParam> read(kMemTempAlloc);
    ReadBytesWith(bytes, [&](StreamedBinaryRead& transfer) { transfer.Transfer(read, "m_Values"); });
    ASSERT_EQ(read.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_TRUE(SameBytes(read[i], values[i])) << i;

    // The count still claims five values; the last one is cut short.
    bytes.resize(bytes.size() - 1);
    LogCapture capture;
    ReadBytesWith(bytes, [&](StreamedBinaryRead& transfer) { transfer.Transfer(read, "m_Values"); });
    // read still held five values from the earlier pass, so being empty shows that the refusal
    // clears the target and keeps no partial result. For Vector3f, 59 bytes remain where 60 are
    // claimed.
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(capture.Count("is corrupted! Remove it and launch tamso again!"), 1);
}

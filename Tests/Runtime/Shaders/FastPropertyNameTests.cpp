/*
 * Checks the registry that turns property names into integer indices and back, with lookup by
 * hash, clean-up and storage. A name known to the device gets a tag for its kind combined with its
 * position in the device's table, while other names take the next value of a counter. The registry
 * is shared state, so tests of ordinary names use names of their own and compare indices with each
 * other instead of with fixed numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
FastPropertyName Named(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property;
}

const char* NameOf(int index)
{
    FastPropertyName property;
    property.index = index;
    return property.GetName();
}
}

// 0xCBF43926 is the well-known CRC-32 check value for "123456789". The hash keeps the low 28 bits,
// so 0x0BF43926 is expected, and it has to be right without any preparation before the first call.
TEST(PropertyNameHash, StandardCrcFromTheFirstCall)
{
    // The first call of the process (each test runs in a process of its own under ctest).
    EXPECT_EQ(GetPropertyNameHash("123456789"), 0xCBF43926u & 0x0FFFFFFFu);
    EXPECT_EQ(GetPropertyNameHash(""), 0u);
    // The second string has the same characters at another address, so the hash must depend on
    // content and not on the pointer.
    EXPECT_EQ(GetPropertyNameHash("_MainTex"), GetPropertyNameHash(std::string("_MainTex").c_str()));
}

TEST(FastPropertyName, NamesKeepTheirIndices)
{
    const FastPropertyName first = Named("_TestFirstName");
    const FastPropertyName second = Named("_TestSecondName");
    EXPECT_GE(first.index, 0);
    EXPECT_LT(first.index, FastPropertyName::kVectorTag);
    // Both names are new and nothing is registered between them, so their indices are neighbours.
    EXPECT_EQ(second.index, first.index + 1);
    EXPECT_EQ(Named("_TestFirstName"), first);
    EXPECT_STREQ(first.GetName(), "_TestFirstName");
    EXPECT_STREQ(second.GetName(), "_TestSecondName");
    // Byte comparison: case matters.
    EXPECT_NE(Named("_testfirstname"), first);
}

TEST(FastPropertyName, BuiltinNamesIndexTheDeviceTables)
{
    const struct
    {
        int tag;
        int count;
        const char* (*name)(int);
    } tables[] = {{FastPropertyName::kVectorTag, kShaderVecCount, &GetBuiltinVectorParamName},
                  {FastPropertyName::kMatrixTag, kShaderMatCount, &GetBuiltinMatrixParamName},
                  {FastPropertyName::kTextureTag, kShaderTexEnvCount, &GetBuiltinTexEnvParamName}};
    for (const auto& table : tables)
    {
        for (int i = 0; i < table.count; ++i)
        {
            const char* name = table.name(i);
            const FastPropertyName property = Named(name);
            // The tag and the position are joined by a bitwise or: the entry at position 1 of the
            // vector table has the index kVectorTag | 1.
            EXPECT_EQ(property.index, table.tag | i) << name;
            EXPECT_STREQ(property.GetName(), name);
        }
    }
    // An alias gives its table position; the name read back is the table's own.
    EXPECT_EQ(Named("glstate_light1_diffuse").index, FastPropertyName::kVectorTag | 1);
    EXPECT_STREQ(NameOf(FastPropertyName::kVectorTag | 1), GetBuiltinVectorParamName(1));
}

TEST(FastPropertyName, IndicesNeverHandedOutHaveNoName)
{
    Named("_TestSomeName");
    // These are an invalid index, one far beyond the counter, and tagged ones whose position lies
    // past the end of their table. Each must give the placeholder text instead of reading outside
    // a table.
    for (int index : {-1, 0x3FFFFFF0, FastPropertyName::kVectorTag | kShaderVecCount,
                      FastPropertyName::kMatrixTag | 0x1000, FastPropertyName::kTextureTag | kShaderTexEnvCount})
        EXPECT_STREQ(NameOf(index), "<noninit>") << index;
    EXPECT_FALSE(FastPropertyName().IsValid());
    // A null name is accepted and gives -1, one of the indices without a name above.
    EXPECT_EQ(Named(nullptr).index, -1);
}

TEST(FastPropertyName, FindByHash)
{
    const FastPropertyName property = Named("_TestHashedName");
    EXPECT_EQ(FindPropertyByHash(GetPropertyNameHash("_TestHashedName")), property.index);
    // Looking up a hash registers nothing: a name that was never given an index yields -1.
    EXPECT_EQ(FindPropertyByHash(GetPropertyNameHash("_TestNeverRegistered")), -1);
    const FastPropertyName builtin = Named("tamso_MatrixV");
    EXPECT_EQ(FindPropertyByHash(GetPropertyNameHash("tamso_MatrixV")), builtin.index);
}

TEST(FastPropertyName, CleanupFreesTheRegistryButTheCounterGoesOn)
{
    const FastPropertyName before = Named("_TestBeforeCleanup");
    CleanupFastPropertyNames();
    EXPECT_EQ(FindPropertyByHash(GetPropertyNameHash("_TestBeforeCleanup")), -1);
    // An index kept from before the clean-up no longer leads to a name.
    EXPECT_STREQ(before.GetName(), "<noninit>");
    int position = -1;
    // The clean-up empties the device's name tables too, so even a built-in name is not found
    // until a name is registered again.
    EXPECT_FALSE(FindBuiltinVectorParam("tamso_LightColor0", position));

    const FastPropertyName again = Named("_TestBeforeCleanup");
    // The counter is not set back, so the name gets a higher index than before. An old index that
    // is still held somewhere therefore cannot come to mean another property.
    EXPECT_GT(again.index, before.index);
    // Registering names has filled the device's tables again. This name stands at position 0, so
    // its index is the bare tag.
    EXPECT_EQ(Named("tamso_LightColor0").index, FastPropertyName::kVectorTag);
}

TEST(FastPropertyName, StoredAsItsName)
{
    FastPropertyName property = Named("_Tint");
    const std::vector<uint8_t> bytes = WriteToBytes(property);
    std::vector<uint8_t> expected;
    // The stored form is the length 5 as an integer, the five characters and three zero bytes of
    // padding up to a multiple of four, 12 bytes in all. The index is not stored, since it depends
    // on the order of registration.
    AppendInt(expected, 5);
    expected.insert(expected.end(), {'_', 'T', 'i', 'n', 't', 0, 0, 0});
    EXPECT_EQ(bytes, expected);

    FastPropertyName read;
    EXPECT_EQ(ReadFromBytes(read, bytes), bytes.size());
    EXPECT_EQ(read, property);
}

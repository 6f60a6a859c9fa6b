/*
 * Checks the parameter list of a GPU program and the byte block it writes for a draw. Parameters
 * are added by name, and each name is resolved to an index through the registry that the fixture
 * installs. PrepareValues then sorts the list if needed, reads the values from a property source
 * and packs them one after another: values first, then textures, then buffers. The tests read the
 * block back at byte offsets worked out from the entry sizes: 16 for a vector, up to 68 for a
 * matrix, 80 for a texture and 4 for a buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ProgramTestSupport.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
class ParametersTest : public testing::Test
{
protected:
    // Built-in names are found through these tables, so they are filled before a test adds its
    // first parameter.
    void SetUp() override { InitBuiltinParamNameTables(); }

    int Id(const char* name) { return ScopedPropertyNames::Index(name); }

    // Fills the buffer with 0xCD, so that a word left unwritten does not pass for a zero. The
    // result is cut at the end pointer PrepareValues returns, which makes its size the number of
    // bytes really written; the 64 spare bytes leave room beyond the announced size.
    std::vector<uint8_t> Prepare(const FakeProgramProperties& properties)
    {
        std::vector<uint8_t> buffer(static_cast<size_t>(parameters.GetValuesSize()) + 64, 0xCD);
        const uint8_t* end = parameters.PrepareValues(properties, buffer.data());
        buffer.resize(static_cast<size_t>(end - buffer.data()));
        return buffer;
    }

    // Copies the bytes out instead of casting the pointer, since a byte buffer may not be read
    // through a pointer to another type.
    template<class T>
    static T At(const std::vector<uint8_t>& buffer, size_t offset)
    {
        T value;
        std::memcpy(&value, buffer.data() + offset, sizeof(value));
        return value;
    }

    ScopedPropertyNames names;
    GpuProgramParameters parameters;
};
}

TEST_F(ParametersTest, ValuesAreOrderedByPropertyIndexOnceReady)
{
    // Registering A, B and C first gives them rising indices, while the parameters are added as C,
    // A, B. The block can only come out as A, B, C if the list is sorted by index.
    const int a = Id("_A"), b = Id("_B"), c = Id("_C");
    parameters.AddVectorParam(7, kShaderParamFloat, 4, "_C", nullptr);
    parameters.AddVectorParam(5, kShaderParamFloat, 1, "_A", nullptr);
    parameters.AddVectorParam(6, kShaderParamFloat, 2, "_B", nullptr);
    EXPECT_EQ(GpuProgramParameters::kStatusChanged, parameters.GetStatus());
    // Each vector parameter takes 16 bytes whatever its dimension, so 1, 2 and 4 components make 3
    // * 16 = 48.
    EXPECT_EQ(48, parameters.GetValuesSize());

    FakeProgramProperties properties;
    properties.sheet.floats[a] = 1.5f;
    // B is declared with two components, yet all four stored floats are copied: the 9 in the last
    // place turns up at 16 + 12 = 28.
    properties.sheet.vectors[b] = {2, 3, 9, 9};
    properties.sheet.vectors[c] = {4, 5, 6, 7};
    const std::vector<uint8_t> buffer = Prepare(properties);
    ASSERT_EQ(48u, buffer.size());
    EXPECT_EQ(GpuProgramParameters::kStatusReady, parameters.GetStatus());
    // A: the float and three zero words; B and C: the four stored floats.
    EXPECT_EQ(1.5f, At<float>(buffer, 0));
    EXPECT_EQ(0.0f, At<float>(buffer, 4));
    EXPECT_EQ(2.0f, At<float>(buffer, 16));
    EXPECT_EQ(9.0f, At<float>(buffer, 28));
    EXPECT_EQ(4.0f, At<float>(buffer, 32));
    EXPECT_EQ(7.0f, At<float>(buffer, 44));

    ASSERT_NE(nullptr, parameters.FindValueParam(b));
    // Sorting moves the entries but keeps the index each was added with: B is second in the block
    // and still has 6.
    EXPECT_EQ(6, parameters.FindValueParam(b)->index);
    EXPECT_EQ(nullptr, parameters.FindValueParam(Id("_Missing")));
}

TEST_F(ParametersTest, MissingValuesReadAsZerosAndTheIdentity)
{
    parameters.AddVectorParam(0, kShaderParamFloat, 4, "_Color", nullptr);
    parameters.AddMatrixParam(1, "_Matrix", 4, 4, nullptr);
    const std::vector<uint8_t> buffer = Prepare(FakeProgramProperties());
    // The matrix is a 4-byte count followed by 16 floats, 68 bytes in all. After the 16-byte
    // vector its count is at 16, its first element at 20 and its last at 20 + 15 * 4 = 80.
    ASSERT_EQ(16u + 68u, buffer.size());
    for (size_t offset = 0; offset < 16; offset += 4)
        EXPECT_EQ(0.0f, At<float>(buffer, offset));
    EXPECT_EQ(16, At<int>(buffer, 16));
    EXPECT_EQ(1.0f, At<float>(buffer, 20));
    EXPECT_EQ(0.0f, At<float>(buffer, 24));
    EXPECT_EQ(1.0f, At<float>(buffer, 20 + 15 * 4));
}

TEST_F(ParametersTest, AThreeByThreeMatrixTakes68BytesAndWritesTheCountTheSheetGives)
{
    parameters.AddMatrixParam(3, "_Rotation", 3, 3, nullptr);
    // The size is reserved for 16 floats even though the matrix is declared 3 by 3: 4 + 16 * 4 =
    // 68.
    EXPECT_EQ(68, parameters.GetValuesSize());
    FakeProgramProperties properties;
    std::vector<float> stored(16);
    for (int i = 0; i < 16; ++i)
        stored[i] = static_cast<float>(i);
    properties.arrays[Id("_Rotation")] = stored;
    std::vector<uint8_t> buffer = Prepare(properties);
    ASSERT_EQ(68u, buffer.size());
    EXPECT_EQ(16, At<int>(buffer, 0));
    EXPECT_EQ(15.0f, At<float>(buffer, 64));

    properties.arrays[Id("_Rotation")] = {1, 2, 3};
    buffer = Prepare(properties);
    // Three floats after the count give 4 + 3 * 4 = 16 bytes, less than the 68 reserved. What
    // follows a matrix therefore starts where the stored count ends, not at a fixed distance.
    ASSERT_EQ(16u, buffer.size());
    EXPECT_EQ(3, At<int>(buffer, 0));
}

TEST_F(ParametersTest, BuiltinPerDrawNamesOnlyFillTheirSlots)
{
    // Undoes the setup of the fixture on purpose.
    CleanupBuiltinParamNameTables();  // the list builds the name tables when it needs them
    parameters.AddVectorParam(9, kShaderParamFloat, 4, "tamso_Scale", nullptr);
    parameters.AddMatrixParam(4, "glstate_matrix_mvp", 4, 4, nullptr);
    parameters.AddMatrixParam(2, "_glesNormalMatrix", 3, 3, nullptr);
    // Per-draw built-ins are kept out of the value list, so they take no space in the block and
    // leave the status at new. Their index and dimensions go to fixed slots instead.
    EXPECT_TRUE(parameters.GetValueParams().empty());
    EXPECT_EQ(0, parameters.GetValuesSize());
    EXPECT_EQ(GpuProgramParameters::kStatusNew, parameters.GetStatus());
    const BuiltinParamIndices& builtins = parameters.GetBuiltinParams();
    EXPECT_EQ(9, builtins.vec[0].index);
    EXPECT_EQ(4, builtins.vec[0].dim);
    EXPECT_EQ(4, builtins.mat[0].index);
    EXPECT_EQ(2, builtins.mat[14].index);
    EXPECT_EQ(3, builtins.mat[14].rows);
    // -1 marks a slot that the program does not use.
    EXPECT_EQ(-1, builtins.mat[1].index);
}

TEST_F(ParametersTest, TexturesAndBuffersFollowTheValuesInListOrder)
{
    parameters.AddVectorParam(0, kShaderParamFloat, 4, "_Tint", nullptr);
    parameters.AddTextureParam(0, -1, "_MainTex", kTexDim2D, nullptr);
    parameters.AddTextureParam(1, -1, "_Cube", kTexDimCUBE, nullptr);
    EXPECT_EQ(GpuProgramParameters::kStatusChanged, parameters.GetStatus());
    // Made ready before the buffer is added, because only then can the next check show that the
    // buffer does not set the status back to changed.
    parameters.MakeReady();
    parameters.AddBufferParam(3, "_Data", nullptr);
    EXPECT_EQ(GpuProgramParameters::kStatusReady, parameters.GetStatus());  // buffers leave the state alone
    // The entries start at 0 for the vector, 16 and 96 for the textures and 176 for the buffer,
    // which ends the block at 180.
    EXPECT_EQ(16 + 80 + 80 + 4, parameters.GetValuesSize());

    FakeProgramProperties properties;
    properties.sheet.textures[Id("_MainTex")] = 21;
    properties.sheet.textures[Id("_Cube")] = 22;
    properties.buffers[Id("_Data")] = 77;
    const std::vector<uint8_t> buffer = Prepare(properties);
    ASSERT_EQ(180u, buffer.size());
    EXPECT_EQ(21, At<int>(buffer, 16));
    // The word 12 bytes into a texture record holds the dimension together with the 0x100 bit.
    EXPECT_EQ(static_cast<uint32_t>(kTexDim2D) | 0x100, At<uint32_t>(buffer, 16 + 12));
    EXPECT_EQ(22, At<int>(buffer, 96));
    EXPECT_EQ(77, At<int>(buffer, 176));

    ASSERT_NE(nullptr, parameters.FindTextureParam(Id("_Cube"), kTexDimCUBE));
    EXPECT_EQ(1, parameters.FindTextureParam(Id("_Cube"), kTexDimCUBE)->index);
    // The name alone is not enough: the dimension has to match as well.
    EXPECT_EQ(nullptr, parameters.FindTextureParam(Id("_Cube"), kTexDim2D));
}

TEST_F(ParametersTest, UsedNamesCountEachNonBuiltinNameOnce)
{
    PropertyNameSet used;
    parameters.AddVectorParam(0, kShaderParamFloat, 4, "_Color", &used);
    parameters.AddVectorParam(1, kShaderParamFloat, 4, "_Color", &used);  // listed twice, counted once
    parameters.AddMatrixParam(2, "_Matrix", 4, 4, &used);
    parameters.AddTextureParam(0, -1, "_MainTex", kTexDim2D, &used);
    parameters.AddBufferParam(0, "_Data", &used);
    parameters.AddVectorParam(3, kShaderParamFloat, 4, "_glesFogColor", &used);  // built-in vector
    parameters.AddMatrixParam(4, "glstate_matrix_projection", 4, 4, &used);    // built-in matrix
    EXPECT_EQ(4u, used.Size());
    // One entry each for _Color, _Matrix, _MainTex and _Data: 16 + 68 + 80 + 4 = 168. The second
    // _Color adds nothing to the total.
    EXPECT_EQ(16 + 68 + 80 + 4, used.totalSize);
    EXPECT_TRUE(used.Contains(Id("_Matrix")));
    EXPECT_FALSE(used.Contains(Id("_glesFogColor")));
    // _Color twice, _Matrix and the two built-ins. Unlike the per-draw names, these built-ins are
    // listed as values, though they stay out of the name set.
    EXPECT_EQ(5u, parameters.GetValueParams().size());
}

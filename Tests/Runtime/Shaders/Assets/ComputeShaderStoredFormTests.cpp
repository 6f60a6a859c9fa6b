/*
 * Checks the serialized form of a compute shader from two sides: bytes laid out by hand are
 * loaded, used and written back, and the generated type tree is compared with the expected field
 * names and types. HandMadeShader builds the input through StoredBytes, while
 * ProducedComputeShader owns the object under test. The load test depends on its order: the bytes
 * are read, AwakeAfterLoad follows, and kernels and constant data are queried after that. The type
 * tree test needs no stored data and works on a freshly produced object.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// A compute shader made by its class, as loading makes it, deleted at the end of the test.
class ProducedComputeShader
{
public:
    ProducedComputeShader()
        : m_Shader(static_cast<ComputeShader*>(
              Object::Produce(ClassID(ComputeShader), 0, kMemBaseObject, kCreateObjectDefault)))
    {
    }
    ~ProducedComputeShader() { DeleteObject(m_Shader); }
    // A copy would hold the same pointer, and the two destructors would delete one object twice.
    ProducedComputeShader(const ProducedComputeShader&) = delete;
    ProducedComputeShader& operator=(const ProducedComputeShader&) = delete;
    ComputeShader& operator*() const { return *m_Shader; }

private:
    ComputeShader* m_Shader;
};

FastPropertyName ComputeName(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property;
}

// Little-endian words and strings of a stored compute shader, written by hand.
class StoredBytes
{
public:
    StoredBytes& Int(int32_t value)
    {
        // The write position is kept as an index because resize may move the storage. The memcpy
        // keeps the host's byte order, so the words come out little-endian on a little-endian
        // host.
        const size_t at = bytes.size();
        bytes.resize(at + 4);
        std::memcpy(bytes.data() + at, &value, 4);
        return *this;
    }
    StoredBytes& String(const char* text)
    {
        // A string is a length word, its characters without a terminator, then zeros up to the
        // next multiple of four. "CSMain" takes 4 + 6 + 2 = 12 bytes, and the length word still
        // says 6.
        const size_t length = std::strlen(text);
        Int(static_cast<int32_t>(length));
        bytes.insert(bytes.end(), text, text + length);
        return Align();
    }
    StoredBytes& Byte(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    StoredBytes& Align()
    {
        // Adds nothing when the size is already a multiple of four, so calling it twice in a row
        // is harmless.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// One kernel "CSMain" binding the constant buffer "Globals" at 2, a texture, a sampler, an input
// and an output, with three code bytes; "Globals" is 32 bytes with the float4 "_Tint" at 16.
std::vector<uint8_t> HandMadeShader()
{
    StoredBytes stored;
    stored.String("cs");
    // Every list starts with its element count, here 1 for the kernels. The lists inside the
    // kernel follow its name in the order cbs, textures, builtinSamplers, inBuffers, outBuffers,
    // code.
    stored.Int(1).String("CSMain");
    stored.Int(1).String("Globals").Int(2);
    stored.Int(1).String("_Source").Int(3);
    // A built-in sampler has no name: after the count come just its sampler and bindPoint words, 7
    // and 1.
    stored.Int(1).Int(7).Int(1);
    stored.Int(1).String("_In").Int(4);
    stored.Int(1).String("_Out").Int(5);
    // The code count is 3, without the padding. Align adds one zero byte so that the constant
    // buffer count starts on a word boundary.
    stored.Int(3).Byte(0xAA).Byte(0xBB).Byte(0xCC).Align();
    stored.Int(1).String("Globals").Int(32);
    stored.Int(1).String("_Tint").Int(3).Int(16).Int(0).Int(1).Int(4);
    return stored.bytes;
}

TEST(ComputeShaderStoredForm, AHandMadeShaderLoadsItsLayoutAndWritesTheSameBytes)
{
    const std::vector<uint8_t> stored = HandMadeShader();
    ProducedComputeShader produced;
    ComputeShader& shader = *produced;
    // The returned size has to equal the whole input, which catches a reader that stops early or
    // skips a field.
    ASSERT_EQ(stored.size(), ReadObject(shader, stored));
    shader.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(1, shader.GetKernelCount());
    EXPECT_EQ(0, shader.FindKernel(ComputeName("CSMain")));
    EXPECT_EQ(32u, shader.GetConstantData().size());

    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The 16 bytes of the float4 land at offset 16 and so fill the 32-byte buffer exactly to its
    // end.
    shader.SetValueParam(ComputeName("_Tint"), sizeof(tint), tint);
    // Bit 0 stands for the first and only constant buffer, hence a mask of 1.
    EXPECT_EQ(1u, shader.GetDirtyMask());
    EXPECT_EQ(0, std::memcmp(shader.GetConstantData().data() + 16, tint, sizeof(tint)));
    // Written after _Tint was set, so equal bytes also show that constant values are run-time
    // state and stay out of the stored form.
    EXPECT_EQ(stored, WriteObject(shader));
}

TEST(ComputeShaderStoredForm, TheTypeTreeNamesEveryStoredField)
{
    ProducedComputeShader produced;
    ComputeShader& shader = *produced;
    TypeTree tree;
    BuildObjectTypeTree(shader, tree);
    EXPECT_STREQ("ComputeShader", tree.m_Type.c_str());
    // Compares whole vectors, so an extra, missing or reordered top-level field fails here,
    // whereas HasTypes below looks up single dotted paths.
    EXPECT_EQ((std::vector<std::string>{"m_Name", "kernels", "constantBuffers"}), ChildNames(tree));
    EXPECT_TRUE(HasTypes(tree, {{"kernels", "vector"},
                                {"kernels.Array.data", "ComputeShaderKernel"},
                                {"kernels.Array.data.name", "FastPropertyName"},
                                {"kernels.Array.data.name.name", "string"},
                                {"kernels.Array.data.cbs.Array.data", "ComputeShaderResource"},
                                {"kernels.Array.data.cbs.Array.data.bindPoint", "int"},
                                {"kernels.Array.data.textures.Array.data", "ComputeShaderResource"},
                                {"kernels.Array.data.builtinSamplers.Array.data", "ComputeShaderBuiltinSampler"},
                                {"kernels.Array.data.builtinSamplers.Array.data.sampler", "int"},
                                {"kernels.Array.data.builtinSamplers.Array.data.bindPoint", "int"},
                                {"kernels.Array.data.inBuffers.Array.data", "ComputeShaderResource"},
                                {"kernels.Array.data.outBuffers.Array.data", "ComputeShaderResource"},
                                {"kernels.Array.data.code.Array.data", "UInt8"},
                                {"constantBuffers.Array.data", "ComputeShaderCB"},
                                {"constantBuffers.Array.data.name", "FastPropertyName"},
                                {"constantBuffers.Array.data.byteSize", "int"},
                                {"constantBuffers.Array.data.params.Array.data", "ComputeShaderParam"},
                                {"constantBuffers.Array.data.params.Array.data.type", "int"},
                                {"constantBuffers.Array.data.params.Array.data.colCount", "int"}}));
}
} // namespace

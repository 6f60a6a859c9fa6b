/*
 * Checks how the GLES 2.0 device maps texture IDs to GL names, binds them to units, sets sampler
 * parameters and tracks generated texture coordinates. Tests register a GL name for an ID, call
 * the device, and then look both at the recorded GL calls and at the per-unit state the device
 * keeps. That state decides which binds and unit switches can be skipped, so it must follow every
 * bind and delete. The fixed-function tests feed stages and shader properties through the same
 * binding path. The last test covers the ID counters, which belong to the process and not to a
 * device.
 */
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "FakeShaderProperties.h"
#include "GfxDeviceTestFixture.h"

namespace
{
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class TextureUnitTests : public RecordedDeviceTest
{
protected:
    // Gives the ID a GL name without any GL call, so a test can compare the complete record even
    // when it registers textures first.
    TextureID Mapped(int id, uint32_t glName)
    {
        device->RegisterNativeTexture(TextureID(id), glName);
        return TextureID(id);
    }
};

// The repeated bind of texture 7 on unit 0 is dropped because the unit already holds it. Each unit
// switch comes before its bind, since glBindTexture acts on the active unit.
TEST_F(TextureUnitTests, BindsOnceAndSelectsUnitsOnlyWhenTheyChange)
{
    const TextureID a = Mapped(20, 7);
    const TextureID b = Mapped(21, 8);
    device->SetTexture(2, 0, 0, a, kTexDim2D, 0.0f);
    device->SetTexture(2, 0, 0, a, kTexDim2D, 0.0f);
    device->SetTexture(2, 1, 1, b, kTexDimCUBE, 0.0f);
    const std::vector<std::string> expected = {
        Call("glActiveTexture", GL_TEXTURE0), Call("glBindTexture", GL_TEXTURE_2D, 7u),
        Call("glActiveTexture", GL_TEXTURE1), Call("glBindTexture", GL_TEXTURE_CUBE_MAP, 8u)};
    EXPECT_EQ(expected, calls());
    EXPECT_EQ(2, device->GetBoundTextureUnitCount());
    EXPECT_EQ(kTexGenDisabled, device->GetTextureUnit(0).texGen);
}

// An ID without a GL name is refused before the unit is selected: the active unit is still -1, its
// value while none has been chosen. Deleting such an ID is harmless too and must not reach
// glDeleteTextures.
TEST_F(TextureUnitTests, UnmappedTexturesChangeNothing)
{
    device->SetTexture(2, 3, 3, TextureID(999), kTexDim2D, 0.0f);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(0, device->GetBoundTextureUnitCount());
    EXPECT_EQ(-1, device->GetActiveTextureUnit());
    device->DeleteTexture(TextureID(999));
    EXPECT_TRUE(calls().empty());
}

TEST_F(TextureUnitTests, OtherDimensionsSelectTheUnitButBindNothing)
{
    device->SetTexture(2, 2, 2, Mapped(22, 9), kTexDim3D, 0.0f);
    EXPECT_EQ(std::vector<std::string>{Call("glActiveTexture", GL_TEXTURE2)}, calls());
}

// GL may hand out a deleted name again. If a unit still remembered 11, a later bind of a new
// texture with that name would be skipped as a repeat, so both units must go back to -1 and the ID
// must lose its mapping.
TEST_F(TextureUnitTests, DeletingResetsEveryUnitHoldingTheTexture)
{
    const TextureID a = Mapped(23, 11);
    device->SetTexture(2, 0, 0, a, kTexDim2D, 0.0f);
    device->SetTexture(2, 3, 3, a, kTexDim2D, 0.0f);
    gl.ClearCalls();
    device->DeleteTexture(a);
    const GLuint name = 11;
    EXPECT_EQ(std::vector<std::string>{Call("glDeleteTextures", 1, &name)}, calls());
    EXPECT_EQ(-1, device->GetTextureUnit(0).texID);
    EXPECT_EQ(-1, device->GetTextureUnit(3).texID);
    EXPECT_EQ(0u, device->GetNativeTexture(a));
    EXPECT_EQ(0u, device->GetNativeTextureID(a));
}

// ID 30 has no GL name yet, so setting its parameters generates one; the fake GL hands out 40, and
// the device registers it. A filter that reads mip levels would leave a texture without them
// incomplete in GL, so trilinear falls back to GL_LINEAR. The anisotropy of 4 leaves no trace
// because the capability is not set.
TEST_F(TextureUnitTests, ParamsMakeTheTextureAndTrilinearWithoutMipsIsBilinear)
{
    const TextureID texture(30);
    gl.nextName = 40;
    device->SetTextureParams(
        {.texture = texture, .filter = kTexFilterTrilinear, .wrap = kTexWrapClamp, .anisoLevel = 4});
    const std::vector<std::string> expected = {
        Call("glGenTextures", 1, reinterpret_cast<GLuint*>(1)),
        Call("glActiveTexture", GL_TEXTURE0),
        Call("glBindTexture", GL_TEXTURE_2D, 40u),
        Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(GL_CLAMP_TO_EDGE)),
        Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(GL_CLAMP_TO_EDGE)),
        Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(GL_LINEAR)),
        Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(GL_LINEAR)),
    };
    EXPECT_EQ(expected, calls());
    EXPECT_EQ(40u, device->GetNativeTexture(texture));
}

// The requested level 9 is limited to the device maximum of 2. The texture already has a name, so
// none is generated, and the cube target is used for every parameter checked here.
TEST_F(TextureUnitTests, ParamsWithMipsAndAnisotropy)
{
    caps().hasAnisoFilter = true;
    caps().maxAnisoLevel = 2;
    device->SetTextureParams({.texture = Mapped(31, 5),
                              .dimension = kTexDimCUBE,
                              .filter = kTexFilterNearest,
                              .anisoLevel = 9,
                              .hasMipMaps = true});
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_ANISOTROPY_EXT, 2)));
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER,
                               GLint(GL_NEAREST_MIPMAP_NEAREST))));
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GLint(GL_REPEAT))));
    EXPECT_TRUE(gl.CallsStartingWith("glGenTextures").empty());
}

// With the capability present the anisotropy is sent even at its default of 1, so that a higher
// level set earlier on the same texture would not linger.
TEST_F(TextureUnitTests, ParamsLeftAtTheirDefaultsSampleA2DTextureBilinearRepeatedWithoutAnisotropy)
{
    caps().hasAnisoFilter = true;
    caps().maxAnisoLevel = 16;
    device->SetTextureParams({.texture = Mapped(32, 6)});
    EXPECT_EQ(1, gl.Count(Call("glBindTexture", GL_TEXTURE_2D, 6u)));
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1)));
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(GL_REPEAT))));
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(GL_REPEAT))));
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(GL_LINEAR))));
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(GL_LINEAR))));
}

TEST_F(TextureUnitTests, ProjectiveMatricesAndTexGenMasks)
{
    float projective[16];
    std::memcpy(projective, kIdentity, sizeof(projective));
    // Matrices are stored by column, so index 11 is column 2, row 3. A last row other than (0, 0,
    // 0, 1) is what makes the matrix projective.
    projective[11] = 1.0f;  // last row (0, 0, 1, 1)
    device->SetTextureTransform(0, kTexDim2D, kTexGenObject, false, projective);
    device->SetTextureTransform(1, kTexDimCUBE, kTexGenCubeReflect, false, projective);
    device->SetTextureTransform(2, kTexDim2D, kTexGenDisabled, false, kIdentity);
    EXPECT_TRUE(device->GetTextureUnit(0).isProjected);
    EXPECT_FALSE(device->GetTextureUnit(1).isProjected);  // 2D textures only
    EXPECT_FALSE(device->GetTextureUnit(2).isProjected);
    // Each mask has one bit per unit. Object coordinates on unit 0 need the position, giving 1 <<
    // 0 = 1, and cube reflection on unit 1 needs the normal, giving 1 << 1 = 2. The masks are
    // filled whether or not a texture is bound, while the query for a single unit also asks for a
    // bound texture.
    EXPECT_EQ(1u, device->GetTexGenPositionMask());
    EXPECT_EQ(2u, device->GetTexGenNormalMask());
    EXPECT_TRUE(device->IsPositionRequiredForTexGenAny());
    EXPECT_FALSE(device->IsPositionRequiredForTexGen(0));  // unit 0 is not bound yet
    device->SetTexture(2, 0, 0, Mapped(32, 3), kTexDim2D, 0.0f);
    EXPECT_TRUE(device->IsPositionRequiredForTexGen(0));
    EXPECT_FALSE(device->IsNormalRequiredForTexGen(0));
}

// The alpha combiner is the colour combiner plus one, so a test can tell if the two were swapped:
// 20 for colour must come back with 21 for alpha.
FixedFunctionTextureStage Stage(int property, int colorCombiner, int colorProperty)
{
    FixedFunctionTextureStage stage;
    std::memset(&stage, 0, sizeof(stage));
    stage.propertyName = property;
    stage.dimension = kTexDim2D;
    stage.colorCombiner = colorCombiner;
    stage.alphaCombiner = colorCombiner + 1;
    stage.constantColor.vectorPropertyIndex = colorProperty;
    return stage;
}

// Follows a stage from property to unit: property 101 yields texture ID 51, which is registered as
// GL name 61, and that name is what the unit stores in texID.
TEST_F(TextureUnitTests, SetTexturesBindsEveryStageWithItsCombinersAndColour)
{
    FakeShaderProperties properties;
    properties.textures = {{100, 50}, {101, 51}};
    properties.vectors[7] = {0.5f, 0.25f, 1.0f, 1.0f};
    Mapped(50, 60);
    Mapped(51, 61);
    // Vector property 99 is deliberately absent from the properties, whereas 7 is present.
    const FixedFunctionTextureStage stages[] = {Stage(100, 10, 7), Stage(101, 20, 99)};
    device->SetTextures(FixedFunctionTextureStages{stages, 2}, properties);

    EXPECT_EQ(2, device->GetBoundTextureUnitCount());
    EXPECT_EQ(0, device->GetActiveTextureUnit());
    EXPECT_EQ(61, device->GetTextureUnit(1).texID);
    EXPECT_EQ(20, device->GetTextureUnit(1).colorCombiner);
    EXPECT_EQ(21, device->GetTextureUnit(1).alphaCombiner);
    EXPECT_EQ(0.25f, device->GetTextureUnit(0).color[1]);
    EXPECT_EQ(0.0f, device->GetTextureUnit(1).color[0]);  // missing vector property reads as zero
    EXPECT_TRUE(device->GetTextureUnit(0).identityMatrix);
    EXPECT_EQ(1, gl.Count(Call("glBindTexture", GL_TEXTURE_2D, 61u)));
    // Binding the second stage leaves unit 1 active, so the device must select unit 0 again as its
    // last step.
    EXPECT_EQ(Call("glActiveTexture", GL_TEXTURE0), calls().back());
}

// With a count of zero the null stages and null properties are not read. The position mask must
// end at zero although unit 5 was given a generation mode without ever holding a texture, so the
// cleanup cannot stop at the bound units.
TEST_F(TextureUnitTests, AnEmptyListLeavesNoUnitBoundAndSelectsUnitZero)
{
    device->SetTexture(2, 2, 2, Mapped(52, 62), kTexDim2D, 0.0f);
    float matrix[16];
    std::memcpy(matrix, kIdentity, sizeof(matrix));
    device->SetTextureTransform(5, kTexDim2D, kTexGenEyeLinear, true, matrix);
    gl.ClearCalls();
    device->SetTexturesThreadable(FixedFunctionTextureStages{nullptr, 0}, nullptr, nullptr);
    EXPECT_EQ(0, device->GetBoundTextureUnitCount());
    EXPECT_EQ(0u, device->GetTexGenPositionMask());
    EXPECT_EQ(nullptr, device->GetCurrentGpuProgram());
    EXPECT_EQ(std::vector<std::string>{Call("glActiveTexture", GL_TEXTURE0)}, calls());
}

TEST_F(TextureUnitTests, TextureIDsStartAtElevenAndComputeIDsAtOne)
{
    // The counters are process-wide and other tests of the program count too: the first values
    // are taken in a fresh run of this test alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test binary again for the child, so its static counters start
    // afresh. The child leaves through _exit, which skips exit handlers and does not flush stdio,
    // hence the explicit fflush before it.
    EXPECT_EXIT(
        {
            const int texture = device->AllocateTextureID().m_ID;
            const int compute = device->AllocateComputeBufferID();
            std::fprintf(stderr, "first texture ID %d, first compute buffer ID %d\n", texture, compute);
            std::fflush(stderr);
            _exit(0);
        },
        testing::ExitedWithCode(0), "first texture ID 11, first compute buffer ID 1\n");
    // In this process the counters may already have advanced, so only their growth can be checked.
    const int earlier = device->AllocateTextureID().m_ID;
    EXPECT_LT(earlier, device->AllocateTextureID().m_ID);
    const int earlierCompute = device->AllocateComputeBufferID();
    EXPECT_LT(earlierCompute, device->AllocateComputeBufferID());
}
}

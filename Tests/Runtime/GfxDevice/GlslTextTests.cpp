/*
 * Checks how GLSL ES text is taken apart and bound, from source string to GL call. The first
 * groups call plain functions: cutting an #ifdef section out of a combined source, telling array
 * uniforms from single ones, and mapping built-in names. The fixture groups run on a recording GL,
 * so they check the calls that reach it: attribute locations bound by scanning the source, and
 * uniform uploads that the cache lets through. Call counts add up within a test until ClearCalls,
 * so the order of steps matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GfxDeviceTestFixture.h"
#include "LogCapture.h"
#include "ProgramTestSupport.h"
#include "Runtime/GfxDevice/GLES20/GLSLUtilities.h"
#include "Runtime/GfxDevice/GLES20/GlslBuiltinUniforms.h"
#include "Runtime/GfxDevice/GLES20/UniformCacheGLES20.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

namespace
{
struct Sections
{
    std::string section;
    std::string rest;
};

// Copies both results into std::string, so that the expectations compare and print ordinary
// strings that outlive the local EngineString objects.
Sections Extract(const char* tag, const char* text)
{
    EngineString section, rest;
    ExtractShaderSection(tag, EngineString(text), section, rest);
    return Sections{section.c_str(), rest.c_str()};
}
}

TEST(GlslSectionTest, SectionsAreCutAtTheirMatchingEndif)
{
    // The nested "#if A" has to be counted: its "#endif" comes first and must not close the
    // section. The cut text keeps the line break after the tag and the one before the closing
    // "#endif".
    const Sections vertex = Extract("VERTEX", "common\n#ifdef VERTEX\nv1\n#if A\nnested\n#endif\nv2\n#endif\ntail");
    EXPECT_EQ("\nv1\n#if A\nnested\n#endif\nv2\n", vertex.section);
    EXPECT_EQ("common\ntail", vertex.rest);  // the line break after the "#endif" goes too

    const Sections none = Extract("VERTEX", "#ifdef FRAGMENT\nf\n#endif\n");
    EXPECT_EQ("", none.section);
    EXPECT_EQ("#ifdef FRAGMENT\nf\n#endif\n", none.rest);

    // The single "#endif" closes the inner "#ifdef X", so VERTEX has no end. The section then
    // stays empty and the whole text comes back as the rest, with nothing cut from it.
    const Sections unmatched = Extract("VERTEX", "#ifdef VERTEX\nv\n#ifdef X\n#endif\n");
    EXPECT_EQ("", unmatched.section);
    EXPECT_EQ("#ifdef VERTEX\nv\n#ifdef X\n#endif\n", unmatched.rest);

    // Here no line break follows the "#endif", so the cut has to stop at the end of the text.
    const Sections atEnd = Extract("FRAGMENT", "#ifdef FRAGMENT\nf\n#endif");
    EXPECT_EQ("\nf\n", atEnd.section);
    EXPECT_EQ("", atEnd.rest);
}

TEST(GlslUniformNameTest, ArraysAreKnownBySizeOrByTheirFirstIndex)
{
    bool endsWithIndex = false;
    EXPECT_TRUE(IsGlslArrayUniform("_Lights[0]", 10, 4, endsWithIndex));
    EXPECT_TRUE(endsWithIndex);
    // The flag is still true from the call before, so the false expected next proves that the
    // function writes it on this path too.
    EXPECT_TRUE(IsGlslArrayUniform("_Bones", 6, 2, endsWithIndex));
    EXPECT_FALSE(endsWithIndex);
    // A size of 1 is still an array when the name ends in "[0]".
    EXPECT_TRUE(IsGlslArrayUniform("a[0]", 4, 1, endsWithIndex));
    // A bare "[0]" has no name in front of the index, so it does not count as an array.
    EXPECT_FALSE(IsGlslArrayUniform("[0]", 3, 1, endsWithIndex));
    EXPECT_FALSE(IsGlslArrayUniform("_Color", 6, 1, endsWithIndex));
}

TEST(GlslUniformNameTest, BuiltinNamesMapAsWholeNames)
{
    struct Case
    {
        const char* glsl;
        const char* builtin;
    };
    // Several names begin with another entry: "gl_ModelViewMatrix" is the start of
    // "gl_ModelViewMatrixTranspose". A lookup that stopped at a matching prefix would return the
    // wrong built-in for the longer one.
    const Case cases[] = {
        {"gl_ModelViewMatrix", "glstate_matrix_modelview0"},
        {"gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0"},
        {"gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0"},
        {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
        {"gl_ProjectionMatrix", "glstate_matrix_projection"},
        {"gl_NormalMatrix", "_glesNormalMatrix"},
        {"gl_TextureMatrix7", "glstate_matrix_texture7"},
        {"_glesLightSource[2].diffuse", "tamso_LightColor2"},
        {"_glesLightSource[3].position", "tamso_LightPosition3"},
        {"_glesLightSource[0].spotDirection", "tamso_SpotDirection0"},
        {"_glesLightSource[1].atten", "tamso_LightAtten1"},
        {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(nullptr, MapGlslBuiltinName(c.glsl)) << c.glsl;
        EXPECT_STREQ(c.builtin, MapGlslBuiltinName(c.glsl));
    }
    // Light indices 0 to 3 map in the table above, 4 does not. Names without a mapping, or with
    // different letter case, give null.
    EXPECT_EQ(nullptr, MapGlslBuiltinName("_glesLightSource[4].diffuse"));
    EXPECT_EQ(nullptr, MapGlslBuiltinName("_glesFrontMaterial.diffuse"));
    EXPECT_EQ(nullptr, MapGlslBuiltinName("gl_modelviewmatrix"));
}

class AttributeBindingTest : public RecordedDeviceTest
{
protected:
    VertexChannelBindings channels;
};

TEST_F(AttributeBindingTest, FixedAttributesBindTheirLocationsAndChannels)
{
    caps().maxVertexAttribs = 16;
    BindVertexAttributesFromSource(7, "attribute vec4 _glesVertex; attribute vec4 _glesMultiTexCoord1;", channels);
    EXPECT_EQ(1, gl.Count(Call("glBindAttribLocation", 7u, 0u, "ptr")));
    EXPECT_EQ(1, gl.Count(Call("glBindAttribLocation", 7u, 4u, "ptr")));
    EXPECT_EQ(2u, calls().size());
    EXPECT_EQ(kShaderChannelVertex, channels.sourceOfTarget[1]);
    EXPECT_EQ(kShaderChannelTexCoord1, channels.sourceOfTarget[6]);
    EXPECT_TRUE(channels.directlyWired);
}

TEST_F(AttributeBindingTest, ATangentNamedTwiceTakesTheFirstFreeTexCoordSlot)
{
    caps().maxVertexAttribs = 16;
    // The name must occur twice, here as declaration and use, before the tangent is bound. Texture
    // coordinate 1 sits at target 6 and location 4 in the test above, so target 7 and location 5
    // are the next slot.
    BindVertexAttributesFromSource(3, "attribute vec4 _glesTANGENT; x = _glesTANGENT;", channels);
    EXPECT_EQ(kShaderChannelTangent, channels.sourceOfTarget[7]);
    EXPECT_EQ(1, gl.Count(Call("glBindAttribLocation", 3u, 5u, "ptr")));

    VertexChannelBindings once;
    gl.ClearCalls();
    BindVertexAttributesFromSource(3, "attribute vec4 _glesTANGENT;", once);
    EXPECT_TRUE(calls().empty());
    // 255 marks a target without a source; a single mention leaves it so and makes no GL call.
    EXPECT_EQ(255, once.sourceOfTarget[7]);
}

TEST_F(AttributeBindingTest, AnAttributeBeyondTheDeviceStopsTheBinding)
{
    caps().maxVertexAttribs = 8;
    LogCapture capture;
    // Coordinate 1 has location 4, so counting on, coordinate 5 needs location 8, one past the
    // last of eight (0 to 7). Coordinate 6 and the tangent, though named twice, are then not
    // reached.
    BindVertexAttributesFromSource(
        2, "_glesVertex _glesMultiTexCoord5 _glesMultiTexCoord6 _glesTANGENT _glesTANGENT", channels);
    EXPECT_TRUE(capture.Contains("Shader uses too many vertex attributes for this platform"));
    EXPECT_EQ(1u, calls().size());  // the vertex only: no later row, no tangent
    EXPECT_EQ(255, channels.sourceOfTarget[7]);
}

class UniformCacheTest : public RecordedDeviceTest
{
protected:
    // One parameter at the largest location sizes the cache: location 3 gives four entries, 0 to
    // 3. Clearing the calls afterwards lets the tests count uploads from zero.
    void Create(int largestLocation)
    {
        parameters.AddVectorParam(largestLocation, kShaderParamFloat, 4, "_Value", nullptr);
        cache.Create(parameters, -1, -1);
        gl.ClearCalls();
    }

    ScopedPropertyNames names;
    GpuProgramParameters parameters;
    UniformCacheGLES20 cache;
};

TEST_F(UniformCacheTest, AnUnchangedValueIsNotUploadedAgain)
{
    Create(3);
    EXPECT_EQ(4, cache.GetCount());
    const float value[4] = {1, 2, 3, 4};
    cache.SetUniform4(3, false, value);
    cache.SetUniform4(3, false, value);
    EXPECT_EQ(1u, calls().size());
    const float changed[4] = {1, 2, 3, 5};
    cache.SetUniform4(3, false, changed);
    cache.SetUniform3(3, false, changed);  // the first three components match
    EXPECT_EQ(2u, calls().size());
    EXPECT_EQ(Call("glUniform4f", 3, 1.0f, 2.0f, 3.0f, 5.0f), calls().back());
}

TEST_F(UniformCacheTest, AFirstValueOfAllOnesBitsIsStillUploaded)
{
    Create(0);
    float ones[4];
    // These bits form a NaN, which is unequal to itself as a float, so skipping the second upload
    // takes a comparison of bits. The first upload shows that a fresh entry is not mistaken for
    // one that already holds this pattern.
    std::memset(ones, 0xFF, sizeof(ones));
    cache.SetUniform4(0, false, ones);
    EXPECT_EQ(1u, calls().size());
    cache.SetUniform4(0, false, ones);
    EXPECT_EQ(1u, calls().size());
}

TEST_F(UniformCacheTest, IntegerUniformsTruncateTowardZero)
{
    Create(1);
    // Truncation turns 2.9 into 2 and -1.7 into -1; rounding down would give -2.
    const float value[4] = {2.9f, -1.7f, 0, 0};
    cache.SetUniform2(1, true, value);
    EXPECT_EQ(Call("glUniform2i", 1, 2, -1), calls().back());
    cache.SetUniform(5, 1, false, value);  // no setter of five components
    EXPECT_EQ(1u, calls().size());
}

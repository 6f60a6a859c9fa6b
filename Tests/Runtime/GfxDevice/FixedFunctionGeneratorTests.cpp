/*
 * Checks the GLSL text generated for fixed-function state, creating no GL context. A generator
 * test fills a key, runs it through the vertex or fragment generator and searches the source for
 * exact passages, so spaces and line breaks in the expected strings count. Several tests then
 * change one field and generate again to show its effect. The final test covers the key orderings,
 * which decide when two states can share a shader or a program.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "ProgramTestSupport.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionShaderGLES20.h"
#include "Runtime/GfxDevice/GLES20/ShaderGeneratorGLES20.h"

namespace
{
const uint32_t kReplaceTexture = CombinerWord(0, 1, 0, 0, 0);
const uint32_t kModulateTextureByPreviousTimesTwo = CombinerWord(1, 1, 0, 0, 0, 2);

// Tests set just the fields they are about, so the rest must hold what Reset() gives. The ordering
// test also needs two new keys to compare equal.
FixedFunctionProgramKey NewKey()
{
    FixedFunctionProgramKey key;
    key.Reset();
    return key;
}

// The types word holds four bits per light, with light 0 in the lowest: 0x120 makes light 0 type 0
// (spot), light 1 type 2 (point) and light 2 type 1 (directional). onlyDirectional is stored as
// given, not derived from the types, so callers must keep the two in agreement.
void Light(FixedFunctionProgramKey& key, int count, uint32_t types, bool onlyDirectional)
{
    key.lightingEnabled = true;
    key.lightCount = static_cast<int8_t>(count);
    key.lightTypes = types;
    key.onlyDirectionalLights = onlyDirectional;
}

std::string Vertex(const FixedFunctionProgramKey& key)
{
    return GenerateFixedFunctionVertexShader(key).c_str();
}
std::string Fragment(const FixedFunctionProgramKey& key)
{
    return GenerateFixedFunctionFragmentShader(key).c_str();
}
// The search restarts one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& needle)
{
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}
bool Has(const std::string& text, const std::string& needle)
{
    return text.find(needle) != std::string::npos;
}
}

TEST(FixedFunctionGeneratorTest, TheWorkedExampleModulatesTextureAndPreviousAtScaleTwo)
{
    // Unit 0 has no unit before it, so its prev is v_color. Equal colour and alpha words give one
    // rgba statement instead of two.
    FixedFunctionProgramKey key = NewKey();
    AddTextureUnit(key, kModulateTextureByPreviousTimesTwo, kModulateTextureByPreviousTimesTwo);
    EXPECT_TRUE(Has(Fragment(key), "    {\n        /* Combiner 0 */\n"
                                   "        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);\n"
                                   "        lowp vec4 prev = v_color;\n"
                                   "        color = (texture).rgba * (prev).rgba * float(2.0);\n"
                                   "    }\n"));
}

TEST(FixedFunctionGeneratorTest, AtMostFourLightsAreDeclaredAndEvaluated)
{
    FixedFunctionProgramKey key = NewKey();
    // Six directional lights are requested, a 1 in each nibble of 0x111111. Lights 0 to 3 are
    // emitted and the other two are dropped.
    Light(key, 6, 0x111111, true);
    const std::string vertex = Vertex(key);
    EXPECT_EQ(4, Count(vertex, "uniform vec4 tamso_LightColor"));
    EXPECT_EQ(4, Count(vertex, "uniform vec4 tamso_LightAtten"));
    EXPECT_TRUE(Has(vertex, "    color += computeDirLight(light3, eyeNormal, vertexColor);\n"));
    EXPECT_FALSE(Has(vertex, "light4"));
    // Directional lights only: no eye position.
    EXPECT_FALSE(Has(vertex, "glstate_matrix_modelview0"));
    EXPECT_FALSE(Has(vertex, "eyePosition  ="));
}

TEST(FixedFunctionGeneratorTest, LightingWithoutLightsIsEmissionPlusAmbient)
{
    FixedFunctionProgramKey key = NewKey();
    Light(key, 0, 0, false);
    const std::string vertex = Vertex(key);
    EXPECT_TRUE(Has(vertex, "uniform MaterialParameters _glesFrontMaterial;\n"));
    EXPECT_FALSE(Has(vertex, "computeLighting"));
    EXPECT_FALSE(Has(vertex, "_glesNormalMatrix"));
    EXPECT_TRUE(Has(vertex, "    vec3 color        = _glesFrontMaterial.emission.rgb + "
                            "_glesFrontMaterial.ambient.rgb * _glesLightModel.ambient.rgb;\n"
                            "    float alpha = _glesFrontMaterial.diffuse.a;\n"
                            "    v_color = vec4(color, alpha);\n"));

    key.colorMaterialAmbientDiffuse = true;
    EXPECT_TRUE(Has(Vertex(key), "vertexColor.rgb * _glesLightModel.ambient.rgb;\n    float alpha = vertexColor.a;\n"));
}

TEST(FixedFunctionGeneratorTest, SpotAndPointLightsUseTheEyePosition)
{
    FixedFunctionProgramKey key = NewKey();
    Light(key, 3, 0x120, false);  // spot, point, directional
    key.specularEnabled = false;
    const std::string vertex = Vertex(key);
    EXPECT_TRUE(Has(vertex, "uniform highp mat4 glstate_matrix_modelview0;\n"));
    EXPECT_TRUE(Has(vertex, "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"));
    EXPECT_TRUE(Has(vertex, "computeSpotLight(light0, eyePosition"));
    EXPECT_TRUE(Has(vertex, "computePointLight(light1, eyePosition"));
    EXPECT_TRUE(Has(vertex, "computeDirLight(light2, eyeNormal"));
    EXPECT_FALSE(Has(vertex, "HdotN"));
}

TEST(FixedFunctionGeneratorTest, CubeReflectionComputesTheEyePositionWithoutLighting)
{
    FixedFunctionProgramKey key = NewKey();
    // Generation mode 4 needs eyePosition although lighting is off. The transformed coordinate
    // goes into v_texCoord0, is read back as the normal n and is then overwritten with the
    // reflected vector, so the order of these statements matters.
    AddTextureUnit(key, kReplaceTexture, kReplaceTexture, true, 4, 1);
    const std::string vertex = Vertex(key);
    EXPECT_TRUE(Has(vertex, "    highp vec4 eyePosition  = "));
    EXPECT_TRUE(Has(vertex, "    v_texCoord0 = vec3(glstate_matrix_texture0 * _glesMultiTexCoord0);\n"
                            "{\n    vec3 n = v_texCoord0.xyz;\n"
                            "    v_texCoord0 = reflect(eyePosition.xyz * eyePosition.w, n);\n}\n"));
    EXPECT_TRUE(Has(Fragment(key), "textureCube(u_sampler0, v_texCoord0)"));
}

TEST(FixedFunctionGeneratorTest, ACubeUnitWithoutMatrixReadsItsAttributeDirectly)
{
    FixedFunctionProgramKey key = NewKey();
    AddTextureUnit(key, kReplaceTexture, kReplaceTexture, true);
    const std::string vertex = Vertex(key);
    EXPECT_FALSE(Has(vertex, "glstate_matrix_texture0"));
    EXPECT_TRUE(Has(vertex, "    v_texCoord0 = _glesMultiTexCoord0.xyz;\n"));
}

TEST(FixedFunctionGeneratorTest, TextureCoordinatesFollowGenerationAndMatrix)
{
    // Unit 0 copies its attribute at mediump. Unit 1 has a projective matrix, so its attribute is
    // highp and the division by w happens per vertex. Unit 2 passes all four components on, and
    // the division happens per fragment, where v_texCoord2 becomes a local variable.
    FixedFunctionProgramKey key = NewKey();
    AddTextureUnit(key, kReplaceTexture, kReplaceTexture);                 // plain
    AddTextureUnit(key, kReplaceTexture, kReplaceTexture, false, 0, 3);    // projective matrix
    AddTextureUnit(key, kReplaceTexture, kReplaceTexture, false, 2, 1);    // object space
    const std::string vertex = Vertex(key);
    EXPECT_TRUE(Has(vertex, "attribute mediump vec4 _glesMultiTexCoord0;\n"));
    EXPECT_TRUE(Has(vertex, "    v_texCoord0 = _glesMultiTexCoord0.xy;\n"));
    EXPECT_TRUE(Has(vertex, "attribute highp vec4 _glesMultiTexCoord1;\n"));
    EXPECT_TRUE(Has(vertex, "    vec4 tmpTexCoord1 = (glstate_matrix_texture1 * _glesMultiTexCoord1).xyzw;\n"
                            "    v_texCoord1 = tmpTexCoord1.xy / tmpTexCoord1.w;\n"));
    EXPECT_TRUE(Has(vertex, "    v_texGenObjCoord2 = (glstate_matrix_texture2 * _glesMultiTexCoord2).xyzw;\n"));
    EXPECT_TRUE(Has(Fragment(key), "\thighp vec2 v_texCoord2 = v_texGenObjCoord2.xy / v_texGenObjCoord2.w;\n"));
}

TEST(FixedFunctionGeneratorTest, AlphaTestDiscardsAfterTheColourIsWritten)
{
    FixedFunctionProgramKey key = NewKey();
    for (int8_t none : {0, 8})
    {
        key.alphaTest = none;
        EXPECT_FALSE(Has(Fragment(key), "_glesAlphaTestReference"));
        EXPECT_FALSE(Has(Fragment(key), "discard"));
    }
    // Mode 1 discards without a condition. Mode 5 keeps alpha greater than the reference, which
    // the shader has to write as the opposite test, color.a <= reference, before the discard.
    key.alphaTest = 1;
    EXPECT_TRUE(Has(Fragment(key), "    gl_FragColor = color;\n        discard;\n}\n"));
    key.alphaTest = 5;
    EXPECT_TRUE(Has(Fragment(key), "uniform lowp float _glesAlphaTestReference;\n"));
    EXPECT_TRUE(Has(Fragment(key), "    gl_FragColor = color;\n    if (color.a <=_glesAlphaTestReference)\n        discard;\n"));
}

TEST(FixedFunctionGeneratorTest, SeparateAlphaCombinersWriteColourThenAlpha)
{
    FixedFunctionProgramKey key = NewKey();
    // Differing words split the output into two statements. The colour word adds (2) the texture's
    // rgb (source 1, operand 0) and the alpha of v_color (source 3, operand 1). The alpha word
    // takes one minus the constant's alpha (source 2, operand 3) plus the previous alpha, less
    // 0.5.
    AddTextureUnit(key, CombinerWord(2, 1, 0, 3, 1), CombinerWord(3, 2, 3, 0, 0));
    std::string fragment = Fragment(key);
    EXPECT_TRUE(Has(fragment, "        color.rgb = ((texture).rgb + (v_color).aaa);\n"));
    EXPECT_TRUE(Has(fragment, "        color.a = ((vec4(1.0) - _glesTextureEnvColor0).a + (prev).a - float(0.5));\n"));

    // This dot3 writes all four components with the texture's alpha, so the alpha statement must
    // come second to replace it.
    key.texColorCombiner[0] = static_cast<int32_t>(CombinerWord(6, 1, 0, 0, 0));  // dot3 against a different alpha word
    fragment = Fragment(key);
    EXPECT_TRUE(Has(fragment, "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), "
                              "(texture).a);\n        color.a = "));

    key.texAlphaCombiner[0] = static_cast<int32_t>(CombinerWord(7, 1, 0, 0, 0));  // dot3 writes no alpha statement
    EXPECT_EQ(1, Count(Fragment(key), "        color"));
}

TEST(FixedFunctionGeneratorTest, ThreeOperandCombinersAndUnknownOperations)
{
    // Lerp of texture and previous by the constant's alpha (three-operand form, source 2 = 2).
    const uint32_t lerp = 0x8000u | (1u << 24) | (1u << 16) | (2u << 8) | 0u;
    FixedFunctionProgramKey key = NewKey();
    AddTextureUnit(key, lerp, lerp);
    EXPECT_TRUE(Has(Fragment(key), "        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor0).a);\n"));

    // Both words get the same unsupported operation, so one statement is expected. The unit falls
    // back to opaque white and the number is logged.
    key.texColorCombiner[0] = key.texAlphaCombiner[0] = static_cast<int32_t>(CombinerWord(42, 1, 0, 0, 0));
    LogCapture capture;
    EXPECT_TRUE(Has(Fragment(key), "        color = vec4(1.0);\n"));
    EXPECT_TRUE(capture.Contains("Error: Unsupported combiner operation 42\n"));
}

TEST(FixedFunctionGeneratorTest, FogBlendsInBothStages)
{
    FixedFunctionProgramKey key = NewKey();
    // Mode 3 squares the fog factor in the vertex shader; the fragment shader scales the colour by
    // the factor and adds the fog's share. Mode 1 is linear in depth and clamped to 0..1.
    key.fogMode = 3;
    EXPECT_TRUE(Has(Vertex(key), "uniform lowp  vec4 _glesFogColor;\n"));
    EXPECT_TRUE(Has(Vertex(key), "    _patchFog = _patchFog * _patchFog;\n"));
    EXPECT_TRUE(Has(Fragment(key), "    gl_FragColor = color * _glesFogVar + _glesFogColorPreMul;\n"));
    key.fogMode = 1;
    EXPECT_TRUE(Has(Vertex(key), "clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)"));
}

TEST(FixedFunctionKeyOrderTest, EachCacheComparesOnlyWhatItsStageReads)
{
    FixedFunctionProgramKey a = NewKey();
    FixedFunctionProgramKey b = NewKey();
    // The vertex shader does not read alphaTest, so neither key is less in the vertex ordering and
    // both can use one vertex shader. The program ordering must still keep them apart.
    b.alphaTest = 5;
    const FixedFunctionVertexKeyLess vertexLess;
    const FixedFunctionFragmentKeyLess fragmentLess;
    const FixedFunctionProgramKeyLess programLess;
    EXPECT_FALSE(vertexLess(a, b) || vertexLess(b, a));
    EXPECT_TRUE(fragmentLess(a, b));
    EXPECT_TRUE(programLess(a, b));
    EXPECT_FALSE(programLess(b, a));

    // Units past the unit count never take part.
    FixedFunctionProgramKey c = NewKey();
    // Leftover values in unused slots would otherwise give one state several cache entries.
    c.texGen[5] = 4;
    c.texColorCombiner[5] = 77;
    EXPECT_FALSE(programLess(a, c) || programLess(c, a));

    FixedFunctionProgramKey lit = NewKey();
    Light(lit, 1, 1, true);
    EXPECT_TRUE(vertexLess(a, lit));
    EXPECT_FALSE(fragmentLess(a, lit) || fragmentLess(lit, a));
}

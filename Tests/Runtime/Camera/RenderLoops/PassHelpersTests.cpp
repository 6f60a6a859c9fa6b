/*
 * Checks the helpers that prepare or decide a pass: lightmap binding, skipping a pass by its
 * required options, and shader warm-up. The tests build shaders and settings through the fixture,
 * call a helper, then judge it by what it leaves behind or returns: the active shader keywords,
 * the device's built-in parameter values, a yes or no, or the captured log line. Keywords are
 * global state, so a test sets the ones it depends on before the call.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "LogCapture.h"
#include "Runtime/Camera/RenderSettings/RenderSettingsFixture.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/LightmapSettings.h"

namespace
{
class PassHelpersTest : public RenderSettingsTest
{
protected:
    // Which of "LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON" are on.
    static std::vector<bool> LightmapKeywords()
    {
        // The names fix the order of the flags: {false, true, true, false} reads as LIGHTMAP_ON
        // together with DIRLIGHTMAP_OFF.
        std::vector<bool> on;
        for (const char* name : {"LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON"})
            on.push_back(GetActiveShaderKeywords().IsEnabled(GetOrCreateShaderKeyword(name)));
        return on;
    }
    TextureID BoundLightmap(const char* name) const
    {
        // ASSERT_TRUE cannot be used in a function that returns a value, so an unknown name is
        // reported through EXPECT_TRUE.
        int index = -1;
        EXPECT_TRUE(FindBuiltinTexEnvParam(name, index));
        return device->GetBuiltinParamValues().GetTexEnvParam(index).textureID;
    }
    // Entry 0: a lightmap alone; entry 1: a lightmap and its indirect map.
    LightmapSettings& TwoLightmaps(LightmapsMode mode)
    {
        LightmapSettings& settings = Make<LightmapSettings>();
        LightmapData entries[2];
        entries[0].m_Lightmap = PPtr<Texture2D>(&Make<Texture2D>());
        entries[1].m_Lightmap = PPtr<Texture2D>(&Make<Texture2D>());
        entries[1].m_IndirectLightmap = PPtr<Texture2D>(&Make<Texture2D>());
        settings.SetLightmaps(entries, 2);
        settings.SetLightmapsMode(mode);
        return settings;
    }
};

TEST_F(PassHelpersTest, AnIndexPastTheEntriesSelectsTheLightmapOffKeywords)
{
    LightmapSettings& settings = TwoLightmaps(kDirectionalLightmaps);
    const int other = GetOrCreateShaderKeyword("SOME_OTHER_KEYWORD");
    GetActiveShaderKeywords().Enable(other);
    // The entries have indices 0 and 1, so -1 lies before them and 2 is the first index past them.
    for (const int index : {-1, 2, 254})
    {
        // Turned on again for each index, so that every call has a lightmap keyword to undo and
        // cannot pass on what the call before it left.
        GetActiveShaderKeywords().Enable(GetOrCreateShaderKeyword("LIGHTMAP_ON"));
        EXPECT_FALSE(SetupLightmaps(&settings, index, Vector4f(1, 1, 0, 0), true)) << index;
        EXPECT_EQ(LightmapKeywords(), (std::vector<bool>{true, false, true, false})) << index;
    }
    // The helper may switch the lightmap keywords but must leave unrelated ones as they were.
    EXPECT_TRUE(GetActiveShaderKeywords().IsEnabled(other));
}

TEST_F(PassHelpersTest, AValidIndexBindsTheMapsWithBlackForTheMissingOnes)
{
    InitializeBuiltinTextures();
    LightmapSettings& settings = TwoLightmaps(kDirectionalLightmaps);
    const Vector4f scaleOffset(0.5f, 0.25f, 0.1f, 0.2f);
    ASSERT_TRUE(SetupLightmaps(&settings, 0, scaleOffset, true));
    EXPECT_EQ(LightmapKeywords(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(BoundLightmap("tamso_Lightmap"), settings.GetLightmaps()[0].m_Lightmap->GetTextureID());
    EXPECT_EQ(BoundLightmap("tamso_LightmapInd"), GetBuiltinBlackTextureID());
    EXPECT_EQ(BoundLightmap("tamso_LightmapThird"), GetBuiltinBlackTextureID());
    int vector = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("tamso_LightmapST", vector));
    EXPECT_EQ(device->GetBuiltinParamValues().GetVectorParam(vector), scaleOffset);
    int matrix = -1;
    ASSERT_TRUE(FindBuiltinMatrixParam("tamso_LightmapMatrix", matrix));
    const Matrix4x4f& texture = device->GetBuiltinParamValues().GetMatrixParam(matrix);
    // The matrix scales by the first two components and then adds the last two: x is 1 * 0.5 + 0.1
    // = 0.6 and y is 1 * 0.25 + 0.2 = 0.45.
    EXPECT_EQ(texture.MultiplyPoint3(Vector3f(1, 1, 0)), Vector3f(0.6f, 0.45f, 0));

    // Entry 1 has an indirect map of its own, so here that map is bound instead of black, while
    // the directional keyword goes off.
    settings.SetLightmapsMode(kDualLightmaps);
    ASSERT_TRUE(SetupLightmaps(&settings, 1, scaleOffset, false));
    EXPECT_EQ(LightmapKeywords(), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(BoundLightmap("tamso_LightmapInd"), settings.GetLightmaps()[1].m_IndirectLightmap->GetTextureID());
}

TEST_F(PassHelpersTest, APassNeedingSoftVegetationIsSkippedWhileTheQualityLevelHasItOff)
{
    Shader& shader =
        MakeShader("Shader \"Test/Soft\" { SubShader { Pass { Tags { \"RequireOptions\"=\"SoftVegetation\" } } "
                   "Pass { } } }");
    Tamso::Material& material = *Tamso::Material::CreateMaterial(shader, kNoHideFlags);
    QualitySettings& quality = MakeManager<QualitySettings>(kQualitySettingsSlot);
    quality.SetSoftVegetation(false);
    EXPECT_FALSE(GetSoftVegetationEnabled());
    EXPECT_FALSE(ShouldRenderPass(0, material));
    // Pass 1 has no required options, so it shows that the skipping follows the pass's tag and not
    // the whole material.
    EXPECT_TRUE(ShouldRenderPass(1, material));
    quality.SetSoftVegetation(true);
    EXPECT_TRUE(ShouldRenderPass(0, material));
}

TEST_F(PassHelpersTest, WarmingUpDrawsEveryNormalPassOnceOnEveryCall)
{
    MakeShader("Shader \"Test/One\" { SubShader { Pass { } } }");
    MakeShader("Shader \"Test/Two\" { SubShader { Pass { } GrabPass { } Pass { } } }");
    // Test/One gives one pass and Test/Two gives two, as its GrabPass is not counted: 3
    // combinations. The second round expects the same count, so a warm-up must not leave out what
    // an earlier one drew.
    for (int call = 0; call < 2; ++call)
    {
        const LogCapture log;
        WarmupAllShaders();
        EXPECT_TRUE(log.Contains("Shader warmup: 2 shaders 3 combinations ")) << log.Text();
    }
}

// A program block of one variant per keyword, each the same colour program.
std::string Variants(const char* program, std::initializer_list<const char*> keywords)
{
    // Each keyword becomes a SubProgram with a Keywords block of its own, so four names give a
    // program with four variants.
    std::string text = std::string("Program \"") + program + "\" { ";
    for (const char* keyword : keywords)
        text += std::string("SubProgram \"gles \" { Keywords { \"") + keyword +
                "\" } \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n"
                "#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n\" } ";
    return text + "} ";
}

// With 4 vertex and 6 fragment variants the count is the larger number, 6, and neither the sum 10
// nor the product 24.
TEST_F(PassHelpersTest, WarmingUpAPassDrawsTheVariantsOfItsLargerProgram)
{
    const std::string text = "Shader \"Test/Variants\" { SubShader { Pass { " + Variants("vp", {"V1", "V2", "V3", "V4"}) +
                             Variants("fp", {"F1", "F2", "F3", "F4", "F5", "F6"}) + "} } }";
    MakeShader(text.c_str());
    const LogCapture log;
    WarmupAllShaders();
    EXPECT_TRUE(log.Contains("Shader warmup: 1 shaders 6 combinations ")) << log.Text();
}
}

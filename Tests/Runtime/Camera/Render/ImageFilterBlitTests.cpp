/*
 * Blits a source through a material onto the 16 x 16 target and reads pixels back to check the
 * colour, the choice of passes and the binding of the source. The shaders come from generated text
 * with one pass per fragment expression, blended additively, so a pixel holds the sum of the
 * passes drawn over it and the target has to be black beforehand. Filling a source leaves it as
 * the active target, so the tests switch back to the null target before they clear and blit.
 */
#include <gtest/gtest.h>

#include <string>

#include "CameraRenderFixture.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

namespace
{
// A full-screen shader whose passes each write the fragment expression, reading "_MainTex" at
// the quad's texture coordinate as "texel".
std::string BlitShader(const std::vector<std::string>& fragments)
{
    std::string text = "Shader \"Test/Blit\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} } SubShader { ";
    // Blend One One adds a pass's output to the target, which lets a test count the passes drawn
    // by the brightness of a pixel.
    for (const std::string& fragment : fragments)
        text += "Pass { ZTest Always Cull Off ZWrite Off Blend One One Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
                "#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\n"
                "uniform highp mat4 glstate_matrix_mvp;\nvarying highp vec2 uv;\n"
                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n#endif\n"
                "#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nvarying highp vec2 uv;\n"
                "void main() { lowp vec4 texel = texture2D(_MainTex, uv); gl_FragColor = " +
                fragment + "; }\n#endif\n\" } } } ";
    return text + "} }";
}

class BlitTest : public CameraRenderFixture
{
protected:
    // A pool texture cleared to the colour.
    RenderTexture& Source(float r, float g, float b)
    {
        // The texture belongs to the pool, so the caller hands it back with ReleaseTempBuffer once
        // the blit is checked.
        RenderTexture* const texture = GetTempBufferManager().GetTempBuffer(Size(), Size(), 0, 0, 0, kRTReadWriteLinear, 1);
        EXPECT_NE(texture, nullptr);
        RenderTexture::SetActive(texture, 0, -1, 0);
        const float color[4] = {r, g, b, 1.0f};
        GetGfxDevice().Clear(kGfxClearColor, color, 1.0f, 0);
        return *texture;
    }
};

TEST_F(BlitTest, ABlitThroughAnInvertingMaterialInvertsTheSource)
{
    Tamso::Material& invert = MakeMaterial(MakeShader(BlitShader({"vec4(1.0 - texel.rgb, 1.0)"})), 1, 1, 1);
    RenderTexture& source = Source(0.2f, 0.6f, 1.0f);
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    ClearTo(0.0f, 0.0f, 0.0f);
    ImageFilters::BlitWithMaterial(&source, nullptr, invert, -1, true);
    // The source 0.2, 0.6, 1.0 inverts to 0.8, 0.4, 0, which is 204, 102, 0 in bytes. Two opposite
    // corners show that the quad reaches the edges.
    for (const auto& [x, y] : {std::pair{0, 0}, {Size() - 1, Size() - 1}, {Size() / 2, 3}})
        EXPECT_TRUE(Near(Read(x, y), 204, 102, 0, 2)) << x << ", " << y << ": " << testing::PrintToString(Read(x, y));
    GetTempBufferManager().ReleaseTempBuffer(&source);
}

TEST_F(BlitTest, PassMinusOneDrawsEveryPassAndAPassOutOfRangeNone)
{
    // Each pass adds a quarter of red.
    Tamso::Material& twoPasses =
        MakeMaterial(MakeShader(BlitShader({"vec4(0.25, 0.0, 0.0, 0.0)", "vec4(0.25, 0.0, 0.0, 0.0)"})), 1, 1, 1);
    ClearTo(0.0f, 0.0f, 0.0f);
    ImageFilters::BlitWithMaterial(nullptr, nullptr, twoPasses, -1, true);
    // Two passes give 0.25 + 0.25 = 0.5, about 128 of 255; the single pass below gives 64.
    EXPECT_TRUE(Near(Read(), 128, 0, 0, 2)) << testing::PrintToString(Read());
    ClearTo(0.0f, 0.0f, 0.0f);
    ImageFilters::BlitWithMaterial(nullptr, nullptr, twoPasses, 1, true);
    EXPECT_TRUE(Near(Read(), 64, 0, 0, 2)) << testing::PrintToString(Read());
    ClearTo(0.0f, 0.0f, 0.0f);
    LogCapture log;
    // The passes are 0 and 1, so 2 is the first index out of range, and the fresh black clear
    // would show a stray draw.
    ImageFilters::BlitWithMaterial(nullptr, nullptr, twoPasses, 2, true);
    EXPECT_TRUE(log.Contains("Invalid pass number for Graphics.Blit")) << log.Text();
    EXPECT_TRUE(Near(Read(), 0, 0, 0, 2)) << testing::PrintToString(Read());
}

TEST_F(BlitTest, TheSourceIsTheMaterialsMainTextureOnlyDuringTheBlit)
{
    Tamso::Material& copy = MakeMaterial(MakeShader(BlitShader({"texel"})), 1, 1, 1);
    RenderTexture& source = Source(0.0f, 1.0f, 0.0f);
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    ClearTo(0.0f, 0.0f, 0.0f);
    ImageFilters::BlitWithMaterial(&source, nullptr, copy, 0, true);
    EXPECT_TRUE(Near(Read(), 0, 255, 0, 2)) << testing::PrintToString(Read());
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    EXPECT_EQ(copy.GetTexture(mainTex.index), nullptr);
    GetTempBufferManager().ReleaseTempBuffer(&source);
}
}

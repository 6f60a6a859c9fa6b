/*
 * Tests full-screen blits by their pixels and image filter chains by the targets they pass around.
 * BlitTest paints or clears a pool texture, blits it through a small GLES shader and reads the
 * result. ImageFilterChain registers filters that draw nothing and record their arguments in
 * s_Calls; a test calls Prepare, which takes the first target, then DoRender, which runs the
 * filters and returns the targets to the pool. Several tests end by checking that the pool has no
 * texture left taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Camera/Render/CameraRenderFixture.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

namespace
{
// A full-screen shader whose passes each write the fragment expression, reading "_MainTex" at
// the quad's texture coordinate as "texel".
std::string BlitShader(const std::vector<std::string>& fragments, const char* name = "Test/Blit",
                        const char* blend = "Blend One One")
{
    // The default blend adds to the target, so a test clears it first and several passes sum up;
    // an empty blend string overwrites instead. Fragments become passes in order, so an index into
    // the list is also the pass number.
    std::string text = std::string("Shader \"") + name + "\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} } SubShader { ";
    for (const std::string& fragment : fragments)
        text += std::string("Pass { ZTest Always Cull Off ZWrite Off ") + blend + " Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
                "#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\n"
                "uniform highp mat4 glstate_matrix_mvp;\nvarying highp vec2 uv;\n"
                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n#endif\n"
                "#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nvarying highp vec2 uv;\n"
                "void main() { lowp vec4 texel = texture2D(_MainTex, uv); gl_FragColor = " +
                fragment + "; }\n#endif\n\" } } } ";
    return text + "} }";
}

// Paints red where the quad's v is below one half and green above: a picture that shows flips.
const char* const kHalvesFragment = "uv.y < 0.5 ? vec4(1.0, 0.0, 0.0, 1.0) : vec4(0.0, 1.0, 0.0, 1.0)";

// Samples "_MainTex" on unit 0 of the multi-tap quad.
std::string TapShader()
{
    // The program does not read _BlurOffsets. The property lets the test read back from the
    // material what BlitMultiTap stored there.
    return "Shader \"Test/Tap\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} _BlurOffsets (\"O\", Color) = (0, 0, 0, 0) } "
           "SubShader { Pass { ZTest Always Cull Off ZWrite Off Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
           "#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\n"
           "uniform highp mat4 glstate_matrix_mvp;\nvarying highp vec2 uv;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n#endif\n"
           "#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nvarying highp vec2 uv;\n"
           "void main() { gl_FragColor = texture2D(_MainTex, uv); }\n#endif\n\" } } } } }";
}

// Switches the device to texture coordinates whose rows run top down, so that render textures
// can carry a negative texel height, while it lives.
class ScopedTopDownTextureCoords
{
public:
    ScopedTopDownTextureCoords() { GetGfxDevice().*Member() = false; }
    // Writes true and not a saved value, so this expects a device that started out with true, and
    // two of these must not be nested.
    ~ScopedTopDownTextureCoords() { GetGfxDevice().*Member() = true; }

private:
    // Deriving from GfxDevice gives access to the member. The pointer taken here has the type bool
    // GfxDevice::*, so it can be applied to the real device, although that is not an Access.
    struct Access : GfxDevice
    {
        static bool GfxDevice::*Get() { return &Access::m_UsesOpenGLTextureCoords; }
    };
    static bool GfxDevice::*Member() { return Access::Get(); }
};

// Makes the source textures for the blits. Both kinds come from the temporary buffer pool, so the
// test that asks for one has to release it.
class BlitTest : public CameraRenderFixture
{
protected:
    // A pool texture painted red below and green above.
    RenderTexture& Halves()
    {
        RenderTexture* const texture = GetTempBufferManager().GetTempBuffer(Size(), Size(), kDepthFormatNone,
                                                                            kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
        EXPECT_NE(texture, nullptr);
        // Painted without blending, because a pool texture may still hold an earlier picture that
        // an additive pass would mix in.
        Tamso::Material& paint = MakeMaterial(MakeShader(BlitShader({kHalvesFragment}, "Test/Halves", "")), 1, 1, 1);
        ImageFilters::BlitWithMaterial(nullptr, texture, paint, -1, true);
        return *texture;
    }

    // A pool texture cleared to the colour.
    RenderTexture& Source(float r, float g, float b)
    {
        RenderTexture* const texture = GetTempBufferManager().GetTempBuffer(Size(), Size(), kDepthFormatNone,
                                                                            kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
        EXPECT_NE(texture, nullptr);
        // The texture is still the active target on return, so callers switch back to null before
        // they clear and read the screen.
        RenderTexture::SetActive(texture, 0, -1, 0);
        const float color[4] = {r, g, b, 1.0f};
        GetGfxDevice().Clear(kGfxClearColor, color, 1.0f, 0);
        return *texture;
    }
};

// Expects (1 - 0.2) x 255 = 204, (1 - 0.6) x 255 = 102 and 0. Two opposite corners and an inner
// pixel show that the quad covers the whole target; the tolerance of 2 takes up the rounding to
// bytes.
TEST_F(BlitTest, ABlitThroughAnInvertingMaterialInvertsTheSource)
{
    Tamso::Material& invert = MakeMaterial(MakeShader(BlitShader({"vec4(1.0 - texel.rgb, 1.0)"})), 1, 1, 1);
    RenderTexture& source = Source(0.2f, 0.6f, 1.0f);
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    ClearTo(0.0f, 0.0f, 0.0f);
    ImageFilters::BlitWithMaterial(&source, nullptr, invert, -1, true);
    for (const auto& [x, y] : {std::pair{0, 0}, {Size() - 1, Size() - 1}, {Size() / 2, 3}})
        EXPECT_TRUE(Near(Read(x, y), 204, 102, 0, 2)) << x << ", " << y << ": " << testing::PrintToString(Read(x, y));
    GetTempBufferManager().ReleaseTempBuffer(&source);
}

// A quarter of 255 rounds to 64. Both passes add up to 128, pass 1 alone gives 64, and 2, one past
// the last pass, logs a message and leaves the target black.
TEST_F(BlitTest, PassMinusOneDrawsEveryPassAndAPassOutOfRangeNone)
{
    // Each pass adds a quarter of red.
    Tamso::Material& twoPasses =
        MakeMaterial(MakeShader(BlitShader({"vec4(0.25, 0.0, 0.0, 0.0)", "vec4(0.25, 0.0, 0.0, 0.0)"})), 1, 1, 1);
    ClearTo(0.0f, 0.0f, 0.0f);
    ImageFilters::BlitWithMaterial(nullptr, nullptr, twoPasses, -1, true);
    EXPECT_TRUE(Near(Read(), 128, 0, 0, 2)) << testing::PrintToString(Read());
    ClearTo(0.0f, 0.0f, 0.0f);
    ImageFilters::BlitWithMaterial(nullptr, nullptr, twoPasses, 1, true);
    EXPECT_TRUE(Near(Read(), 64, 0, 0, 2)) << testing::PrintToString(Read());
    ClearTo(0.0f, 0.0f, 0.0f);
    LogCapture log;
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
    // The blit takes the source out of the material again, so the material is not left with a
    // texture that goes back to the pool.
    EXPECT_EQ(copy.GetTexture(mainTex.index), nullptr);
    GetTempBufferManager().ReleaseTempBuffer(&source);
}
}

namespace
{
// Reads one picture upright and then with a negative texel height. Upright, row 5 plus the offset
// of 4 is row 9, which is green. Flipped, row 5 shows source row 15 - 5 = 10, and the negated
// offset leads down to row 6, which is red.
TEST_F(BlitTest, AFlippedSourceIsSampledUpsideDownByBothBlits)
{
    Tamso::Material& copy = MakeMaterial(MakeShader(BlitShader({"texel"}, "Test/Copy", "")), 1, 1, 1);
    Tamso::Material& tap = MakeMaterial(MakeShader(TapShader()), 1, 1, 1);
    FastPropertyName offsetsName;
    offsetsName.Init("_BlurOffsets");
    RenderTexture& source = Halves();
    // Rows 2 and 13 of 16 lie in the lower and the upper half; at row 5 an offset of 4 texels up
    // reaches the upper half and 4 down stays in the lower one.
    const Vector2f up[1] = {Vector2f(0.0f, 4.0f)};
    struct Reading
    {
        Pixel low;
        Pixel high;
        Pixel tapped;
        ColorRGBAf offsets;
    };
    // Nothing is cleared between the two blits, since both shaders cover the target without
    // blending. The offsets are read last because BlitMultiTap is what sets them.
    const auto read = [&]() {
        Reading reading;
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        ImageFilters::BlitWithMaterial(&source, nullptr, copy, 0, true);
        reading.low = Read(Size() / 2, 2);
        reading.high = Read(Size() / 2, 13);
        ImageFilters::BlitMultiTap(&source, nullptr, tap, 1, up);
        reading.tapped = Read(Size() / 2, 5);
        reading.offsets = tap.GetColor(offsetsName.index);
        return reading;
    };
    const Reading upright = read();
    EXPECT_TRUE(Near(upright.low, 255, 0, 0)) << testing::PrintToString(upright.low);
    EXPECT_TRUE(Near(upright.high, 0, 255, 0)) << testing::PrintToString(upright.high);
    EXPECT_TRUE(Near(upright.tapped, 0, 255, 0)) << testing::PrintToString(upright.tapped);
    EXPECT_EQ(upright.offsets.r, 0.0f);
    EXPECT_EQ(upright.offsets.g, 4.0f);
    EXPECT_EQ(upright.offsets.a, 0.0f);
    {
        ScopedTopDownTextureCoords topDown;
        source.CorrectVerticalTexelSize(false);
        ASSERT_LT(source.GetTexelSizeY(), 0.0f);
        const Reading flipped = read();
        // Turned back while the top-down switch is still in force and before the checks, so that
        // the texture does not carry the flip into the pool.
        source.CorrectVerticalTexelSize(true);
        EXPECT_TRUE(Near(flipped.low, 0, 255, 0)) << testing::PrintToString(flipped.low);
        EXPECT_TRUE(Near(flipped.high, 255, 0, 0)) << testing::PrintToString(flipped.high);
        // Flipped alone row 5 would read the upper half; the offset is negated with the rows.
        EXPECT_TRUE(Near(flipped.tapped, 255, 0, 0)) << testing::PrintToString(flipped.tapped);
        // The stored offset keeps its sign; the alpha of 1 marks the flipped source, where the
        // upright one had 0.
        EXPECT_EQ(flipped.offsets.g, 4.0f);
        EXPECT_EQ(flipped.offsets.a, 1.0f);
    }
    GetTempBufferManager().ReleaseTempBuffer(&source);
}

// What each filter of a chain was handed, and the camera targets while it ran.
struct FilterCall
{
    Object* component;
    RenderTexture* source;
    RenderTexture* destination;
    // Sampled inside the call, because the chain may give this target back before it ends.
    RenderTexture* firstTarget;
};
// Both are globals because the callback is a plain function and has no parameter through which to
// reach the test.
std::vector<FilterCall> s_Calls;
ImageFilters* s_Filters = nullptr;

// Records and draws nothing, so the chain tests check where the targets go and not what is in
// them.
void RecordCall(Object* component, Object* source, Object* destination)
{
    s_Calls.push_back({component, static_cast<RenderTexture*>(source), static_cast<RenderTexture*>(destination),
                       s_Filters->GetFirstTarget()});
}

// Runs chains of recording filters. Since s_Calls outlives a test, SetUp empties it, and s_Filters
// points at the fixture's own chain just for the length of one test.
class ImageFilterChain : public CameraRenderFixture
{
protected:
    void SetUp() override
    {
        CameraRenderFixture::SetUp();
        s_Calls.clear();
        s_Filters = &filters;
        GetRenderManager().SetCurrentCamera(&MakeCamera());
        holder = &MakeGameObject("Filters");
    }
    void TearDown() override
    {
        s_Filters = nullptr;
        // Unbinds whatever target the test left active before the base class disposes of the
        // scene.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        CameraRenderFixture::TearDown();
    }

    // A filter on a new component of the holder.
    ImageFilter Filter(bool transformsToLDR = false, bool afterOpaque = false)
    {
        // The callback just stores the component's address, so a Transform serves as well as a
        // real effect; a new one per filter keeps them distinct.
        return {&AddComponentOfClass(*holder, ClassID(Transform)), &RecordCall, transformsToLDR, afterOpaque};
    }
    RenderTexture& FinalTarget()
    {
        RenderTexture& target = MakeObject<RenderTexture>();
        target.SetWidth(Size());
        target.SetHeight(Size());
        target.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return target;
    }

    ImageFilters filters;
    Tamso::GameObject* holder = nullptr;
};

// One temporary is enough for a longer chain: a filter reads one texture and writes the other, the
// next does the reverse, and the last writes the real target. With three filters the path is
// first, temporary, first, target.
TEST_F(ImageFilterChain, ThreeFinalFiltersAlternateBetweenTheFirstTargetAndOneTemporary)
{
    for (int i = 0; i < 3; ++i)
        filters.AddImageFilter(Filter());
    RenderTexture& target = FinalTarget();
    filters.Prepare(false, false, 1);
    RenderTexture* const first = filters.GetFirstTarget();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(filters.DoRender(&target, false, false, false, false));
    ASSERT_EQ(s_Calls.size(), 3u);
    RenderTexture* const temporary = s_Calls[0].destination;
    EXPECT_EQ(s_Calls[0].source, first);
    ASSERT_NE(temporary, nullptr);
    EXPECT_NE(temporary, first);
    EXPECT_EQ(s_Calls[1].source, temporary);
    EXPECT_EQ(s_Calls[1].destination, first);
    EXPECT_EQ(s_Calls[2].source, first);
    EXPECT_EQ(s_Calls[2].destination, &target);
    EXPECT_EQ(filters.GetCurrentTarget(), &target);
    // The temporary and both camera targets are back in the pool.
    EXPECT_EQ(filters.GetFirstTarget(), nullptr);
    EXPECT_EQ(GetTempBufferManager().GetTakenCount(), 0u);
}

TEST_F(ImageFilterChain, AFilterAddedAtTheSamePlaceRunsAfterTheOneThere)
{
    const ImageFilter first = Filter();
    ImageFilter same = first;
    // A lambda without captures converts to a function pointer. It does the same as RecordCall but
    // has another address, so the two filters share a component and can still be told apart by
    // render.
    same.render = [](Object* component, Object* source, Object* destination) {
        RecordCall(component, source, destination);
    };
    filters.AddImageFilter(first);
    filters.AddImageFilter(same);
    ASSERT_EQ(filters.GetFinalFilters().size(), 2u);
    EXPECT_EQ(filters.GetFinalFilters()[0].render, first.render);
    EXPECT_EQ(filters.GetFinalFilters()[1].render, same.render);
}

// Just the first filter reads HDR. From its destination on the targets have the default format, so
// the HDR first target cannot be written again as in the three-filter chain above, and the second
// filter gets another temporary.
TEST_F(ImageFilterChain, AFilterTurningHDRIntoLDRSwitchesTheRestOfTheChainToLDR)
{
    GfxDevice& device = GetGfxDevice();
    filters.AddImageFilter(Filter(true));
    filters.AddImageFilter(Filter());
    filters.AddImageFilter(Filter());
    RenderTexture& target = FinalTarget();
    filters.Prepare(false, true, 1);
    RenderTexture* const first = filters.GetFirstTarget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetColorFormat(), device.GetDefaultHDRRTFormat());
    filters.DoRender(&target, false, false, false, true);
    ASSERT_EQ(s_Calls.size(), 3u);
    EXPECT_EQ(s_Calls[0].source, first);
    ASSERT_NE(s_Calls[0].destination, nullptr);
    // Read after the texture went back to the pool, so this counts on the pool keeping a released
    // texture alive.
    EXPECT_EQ(s_Calls[0].destination->GetColorFormat(), device.GetDefaultRTFormat());
    // The HDR source went back as soon as its filter was done.
    EXPECT_EQ(s_Calls[1].firstTarget, nullptr);
    EXPECT_EQ(s_Calls[1].source, s_Calls[0].destination);
    ASSERT_NE(s_Calls[1].destination, nullptr);
    EXPECT_EQ(s_Calls[1].destination->GetColorFormat(), device.GetDefaultRTFormat());
    EXPECT_EQ(s_Calls[2].source, s_Calls[1].destination);
    EXPECT_EQ(s_Calls[2].destination, &target);
    EXPECT_EQ(GetTempBufferManager().GetTakenCount(), 0u);
}

TEST_F(ImageFilterChain, AForcedIntermediateTargetWithoutFiltersEndsInOneCopy)
{
    // With no filter to do the last step, DoRender copies with the shader of this name, so it has
    // to be registered beforehand.
    ScriptMapper& mapper = MakeManager<ScriptMapper>(kScriptMapperSlot);
    Shader& blitCopy = MakeShader(BlitShader({"texel"}, "Hidden/BlitCopy", ""));
    mapper.AddShader(&blitCopy, blitCopy.GetName());
    RenderTexture& target = FinalTarget();
    filters.Prepare(true, false, 1);
    RenderTexture* const first = filters.GetFirstTarget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(filters.GetTargetBeforeFilters(true, false), first);
    // Stands for the camera's picture. The orange found in the target at the end must have been
    // copied from here.
    RenderTexture::SetActive(first, 0, -1, 0);
    const float orange[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor, orange, 1.0f, 0);
    // False tells that no filter ran, where the chain of three above returned true; the copy is
    // made all the same.
    EXPECT_FALSE(filters.DoRender(&target, true, false, false, false));
    EXPECT_TRUE(s_Calls.empty());
    EXPECT_EQ(filters.GetCurrentTarget(), &target);
    RenderTexture::SetActive(&target, 0, -1, 0);
    EXPECT_TRUE(Near(ReadBoundPixel(Size() / 2, Size() / 2), 255, 128, 0)) << testing::PrintToString(ReadBoundPixel(Size() / 2, Size() / 2));
    EXPECT_EQ(GetTempBufferManager().GetTakenCount(), 0u);
}

// Without non-power-of-two render textures the chain stops before it takes a target; the error
// is logged once for the whole process, so a later frame logs nothing.
TEST_F(ImageFilterChain, WithoutNonPowerOfTwoRenderTexturesTheChainStopsAndLogsOncePerProcess)
{
    filters.AddImageFilter(Filter());
    GetGraphicsCaps().npotRTSupport = 0;
    int logged = 0;
    for (int frame = 0; frame < 3; ++frame)
    {
        // A new capture for each frame keeps the counts apart. The first frame may log nothing if
        // the message already came earlier in the process, so it is not checked by itself: later
        // frames must log 0 and the sum may be at most 1.
        const LogCapture capture;
        filters.Prepare(false, false, 1);
        EXPECT_EQ(filters.GetFirstTarget(), nullptr) << frame;
        const int count = capture.Count("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        if (frame > 0)
        {
            EXPECT_EQ(count, 0) << frame;
        }
        logged += count;
    }
    EXPECT_LE(logged, 1);
    EXPECT_EQ(GetTempBufferManager().GetTakenCount(), 0u);
}
}

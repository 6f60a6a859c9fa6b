/*
 * Tests the vertex-lit loop at two levels. Plain tests call the pass filter, the two draw orders
 * and the draw state comparison directly. The VertexLitLoop fixture then draws quads whose passes
 * paint a known colour per light mode, and reads back both the log of drawn names and the
 * resulting pixel. Two of its tests drive DoVertexLitRenderLoop themselves, which takes a fixed
 * sequence: current camera, Prepare, BuildRenderObjectLists, the loop, then Finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoggingRenderable.h"
#include "Runtime/Camera/Render/CameraRenderFixture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
using namespace ShaderScript;

// One row of the filter table: the five inputs of ShouldRenderVertexLitPass in call order, then
// the expected answer.
struct VertexLitPassCase
{
    int softVegetationMask;
    int requiredOptions;
    int lightMode;
    bool lightmapped;
    bool rgbm;
    bool drawn;
};

TEST(VertexLitPasses, TheLightModeDecidesWhichPassesTheLoopDraws)
{
    // Always passes draw in both lightmap states, Vertex passes without a lightmap, and the two
    // VertexLM kinds with a lightmap of their own encoding. Forward, pre-pass and shadow caster
    // passes are refused. The last two rows show that the required options are checked as well:
    // option 1 blocks even an Always pass when the mask is 0.
    const VertexLitPassCase cases[] = {
        {0, 0, kLightModeAlways, false, false, true},       {0, 0, kLightModeAlways, true, false, true},
        {0, 0, kLightModeVertex, false, false, true},       {0, 0, kLightModeVertex, true, false, false},
        {0, 0, kLightModeVertexLM, true, false, true},      {0, 0, kLightModeVertexLM, false, false, false},
        {0, 0, kLightModeVertexLM, true, true, false},      {0, 0, kLightModeVertexLMRGBM, true, true, true},
        {0, 0, kLightModeVertexLMRGBM, true, false, false}, {0, 0, kLightModeForwardBase, false, false, false},
        {0, 0, kLightModeForwardAdd, false, false, false},  {0, 0, kLightModePrePassBase, false, false, false},
        {0, 0, kLightModePrePassFinal, false, false, false}, {0, 0, kLightModeShadowCaster, false, false, false},
        {0, 1, kLightModeAlways, false, false, false},      {1, 1, kLightModeVertex, false, false, true},
    };
    for (const VertexLitPassCase& c : cases)
        EXPECT_EQ(ShouldRenderVertexLitPass(c.softVegetationMask, c.requiredOptions, c.lightMode, c.lightmapped, c.rgbm),
                  c.drawn)
            << c.lightMode << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm << " options " << c.requiredOptions;
}

TEST(VertexLitPasses, BothDrawOrdersAreTotal)
{
    RenderObjectDataContainer objects;
    for (int i = 0; i < 6; ++i)
        objects.push_back(RenderObjectData());
    // Objects 1 to 5 each differ from the default object 0 in one sort key, so every key has a
    // pair that depends on it.
    objects[1].distance = 5.0f;
    objects[2].queue = 3000;
    objects[3].sortingLayer = -1;
    objects[4].lightmapIndex = 3;
    objects[5].staticBatchIndex = 2;
    std::vector<RenderPassItem> items;
    for (int i = 0; i < 6; ++i)
    {
        // Two items per object make twelve. The pair of one object shares all its object keys, so
        // the pass value has to break that tie.
        items.push_back({i, kVertexLitFirstPass});
        items.push_back({i, 1u | kVertexLitMultiPass});
    }
    for (const auto before : {&VertexLitOpaquePassBefore, &VertexLitTransparentPassBefore})
    {
        for (const RenderPassItem& a : items)
        {
            // An item must not go before itself, or the order is not usable for sorting.
            EXPECT_FALSE(before(objects, a, a));
            for (const RenderPassItem& b : items)
            {
                if (&a != &b)
                {
                    // Exactly one direction may hold. If both were false, the two items would tie
                    // and an unstable sort could swap them from frame to frame.
                    EXPECT_NE(before(objects, a, b), before(objects, b, a)) << a.objectIndex << " " << b.objectIndex;
                }
            }
        }
    }
}

TEST(VertexLitPasses, StaticBatchesAscendAndTransparentObjectsGoFarToNear)
{
    RenderObjectDataContainer objects;
    for (int i = 0; i < 4; ++i)
        objects.push_back(RenderObjectData());
    // Lower batch indices go first here, 3 before 5, the reverse of the pre-pass order.
    objects[0].staticBatchIndex = 5;
    objects[1].staticBatchIndex = 3;
    // Greater distance is nearer.
    objects[2].distance = -1.0f;
    objects[3].distance = -9.0f;
    // The check is made both ways round, so a comparison that answers true to everything would
    // fail.
    EXPECT_TRUE(VertexLitOpaquePassBefore(objects, {1, kVertexLitFirstPass}, {0, kVertexLitFirstPass}));
    EXPECT_FALSE(VertexLitOpaquePassBefore(objects, {0, kVertexLitFirstPass}, {1, kVertexLitFirstPass}));
    // -9 is farther than -1, so object 3 leads in the transparent order and object 2 in the opaque
    // one.
    EXPECT_TRUE(VertexLitTransparentPassBefore(objects, {3, kVertexLitFirstPass}, {2, kVertexLitFirstPass}));
    EXPECT_TRUE(VertexLitOpaquePassBefore(objects, {2, kVertexLitFirstPass}, {3, kVertexLitFirstPass}));
    // Within one distance the first passes come first.
    EXPECT_TRUE(VertexLitTransparentPassBefore(objects, {0, kVertexLitFirstPass}, {1, 1u}));
}

TEST(VertexLitPasses, DrawStatesCompareTheirLightsAndLODFades)
{
    // Lays the light indices directly behind the header, where the comparison looks for them. The
    // header holds the count, 2 here.
    struct Block
    {
        VertexLitLightsBlock header;
        int32_t lights[2];
    };
    const Block one{{2}, {0, 1}};
    // Same contents at another address, so comparing the pointers alone would wrongly report a
    // difference.
    const Block same{{2}, {0, 1}};
    // The same two lights in another order count as different.
    const Block other{{2}, {1, 0}};
    VertexLitDrawState a;
    a.lights = &one.header;
    a.lodFade = 0.5f;
    VertexLitDrawState b = a;
    b.lights = &same.header;
    // Fades may differ a little and still share a state: a gap of 0.05 passes and one of 0.07 does
    // not.
    b.lodFade = 0.55f;
    EXPECT_TRUE(VertexLitDrawState::Equals(a, b));
    b.lodFade = 0.57f;
    EXPECT_FALSE(VertexLitDrawState::Equals(a, b));
    b.lodFade = 0.5f;
    b.lights = &other.header;
    EXPECT_FALSE(VertexLitDrawState::Equals(a, b));
    // A missing block is unequal to a present one, and the comparison has to cope with the null
    // pointer.
    b.lights = nullptr;
    EXPECT_FALSE(VertexLitDrawState::Equals(a, b));
}

// Passes of one light mode each that paint their own colour.
std::string PassPerLightMode(const char* name, const std::vector<std::pair<const char*, const char*>>& passes,
                             const char* tags = "")
{
    // The tags go in at subshader level, which is where a Queue tag belongs. Names, modes and
    // colours are pasted in unescaped.
    std::string text = std::string("Shader \"") + name + "\" { SubShader { " + tags + " ";
    // Culling and depth testing are disabled so that neither facing nor depth hides a quad. The
    // combiner outputs just the constant colour, so the pixel tells which pass drew.
    for (const auto& [mode, colour] : passes)
        text += std::string("Pass { Tags { \"LightMode\" = \"") + mode + "\" } Cull Off ZTest Always "
                "SetTexture[_Dummy] { constantColor " + colour + " combine constant } } ";
    return text + "} }";
}

class VertexLitLoop : public CameraRenderFixture
{
protected:
    void SetUp() override
    {
        CameraRenderFixture::SetUp();
        camera = &MakeCamera();
        // Selects the path under test; Render copies it into the results.
        camera->SetRenderingPath(kRenderPathVertex);
        // Fixed-function passes transform the quads: see them through unit matrices.
        Matrix4x4f identity;
        identity.SetIdentity();
        camera->SetWorldToCameraMatrix(identity);
        camera->SetProjectionMatrix(identity);
    }
    void Render(CullResults& results)
    {
        // The results are filled by hand, so the path has to be set on them before the camera
        // renders.
        results.renderPath = camera->GetRenderingPath();
        camera->Render(results, kRenderFlagSetTargetAndViewport);
    }
    Camera* camera = nullptr;
};

// The pixel expected for one lightmap index: red if the Vertex pass drew, blue if the VertexLM
// pass did.
struct LightmapCase
{
    const char* what;
    int lightmapIndex;
    int red;
    int blue;
};

TEST_F(VertexLitLoop, OnlyAnIndexOfALightmapWithATextureCountsAsLightmapped)
{
    LightmapSettings& lightmaps = MakeManager<LightmapSettings>(kLightmapSettingsSlot);
    // Entry 0 has a texture and entry 1 has none. Index 2 is just past the list, and -1 means no
    // lightmap.
    LightmapData entries[2];
    entries[0].m_Lightmap = PPtr<Texture2D>(&MakeObject<Texture2D>());
    lightmaps.SetLightmaps(entries, 2);
    Shader& shader = MakeShader(PassPerLightMode("Lit", {{"Vertex", "(1, 0, 0, 1)"}, {"VertexLM", "(0, 0, 1, 1)"}}));
    Tamso::Material& material = MakeMaterial(shader, 1, 1, 1);
    for (const LightmapCase& c : {LightmapCase{"a lightmap", 0, 0, 255}, LightmapCase{"no texture", 1, 255, 0},
                                  LightmapCase{"past the list", 2, 255, 0}, LightmapCase{"none", -1, 255, 0}})
    {
        drawn.clear();
        CullResults results;
        AddQuad(results, "quad", {&material}).SetLightmapIndexInt(c.lightmapIndex);
        // Clearing each time keeps the colour of the previous case from passing for this one.
        ClearTo(0, 0, 0);
        Render(results);
        // A single entry shows that one of the two passes drew and not both.
        EXPECT_EQ(drawn, (std::vector<std::string>{"quad"})) << c.what;
        EXPECT_TRUE(Near(Read(), c.red, 0, c.blue)) << c.what << " " << testing::PrintToString(Read());
    }
}

TEST_F(VertexLitLoop, ForwardOnlyPassesAreNotDrawn)
{
    Shader& forward = MakeShader(PassPerLightMode("Forward", {{"ForwardBase", "(1, 0, 0, 1)"}}));
    Shader& vertex = MakeShader(PassPerLightMode("Vertex", {{"Vertex", "(0, 1, 0, 1)"}}));
    CullResults results;
    AddQuad(results, "forward", {&MakeMaterial(forward, 1, 1, 1)});
    AddQuad(results, "vertex", {&MakeMaterial(vertex, 1, 1, 1)});
    ClearTo(0, 0, 0);
    Render(results);
    // The forward quad is skipped completely; it does not fall back to some other pass.
    EXPECT_EQ(drawn, (std::vector<std::string>{"vertex"}));
    EXPECT_TRUE(Near(Read(), 0, 255, 0));
}

TEST_F(VertexLitLoop, TransparentObjectsDrawFarToNearAndOpaqueNearToFar)
{
    Shader& transparent =
        MakeShader(PassPerLightMode("T", {{"Vertex", "(1, 0, 0, 1)"}}, "Tags { \"Queue\" = \"Transparent\" }"));
    Shader& opaque = MakeShader(PassPerLightMode("O", {{"Vertex", "(0, 1, 0, 1)"}}));
    Tamso::Material& glass = MakeMaterial(transparent, 1, 1, 1);
    Tamso::Material& stone = MakeMaterial(opaque, 1, 1, 1);
    CullResults results;
    // The quads are added with the transparent ones first and each pair in the wrong order for its
    // list, so the expected sequence can only come from sorting.
    AddQuad(results, "glass near", {&glass}, Vector3f(0, 0, 2));
    AddQuad(results, "glass far", {&glass}, Vector3f(0, 0, 20));
    AddQuad(results, "stone far", {&stone}, Vector3f(0, 0, 20));
    AddQuad(results, "stone near", {&stone}, Vector3f(0, 0, 2));
    Render(results);
    EXPECT_EQ(drawn, (std::vector<std::string>{"stone near", "stone far", "glass far", "glass near"}));
}

TEST_F(VertexLitLoop, TheDeviceIsLeftWithSRGBWritesOffAndTheCameraView)
{
    UseLinearColorSpace();
    Shader& shader = MakeShader(PassPerLightMode("Lit", {{"Vertex", "(1, 0, 0, 1)"}}));
    Matrix4x4f view;
    // A view other than identity makes a matrix left over from drawing the quad show up in the
    // last check.
    view.SetTranslate(Vector3f(1, 2, 3));
    camera->SetWorldToCameraMatrix(view);
    CullResults results;
    AddQuad(results, "quad", {&MakeMaterial(shader, 1, 1, 1)});
    RenderLoopContext& context = camera->GetRenderLoop();
    GetRenderManager().SetCurrentCamera(camera);
    context.Prepare(results, false);
    BuildRenderObjectLists(context, results);
    // Switched on beforehand so that finding it off afterwards proves something turned it off.
    GetGfxDevice().SetSRGBWrite(true);
    DoVertexLitRenderLoop(context, context.opaqueObjects, VertexLitLoopCall{.opaque = true, .linearColorSpace = true});
    context.Finish();
    EXPECT_EQ(drawn, (std::vector<std::string>{"quad"}));
    EXPECT_FALSE(GetGfxDevice().GetSRGBWrite());
    EXPECT_TRUE(Matrix4x4f::CompareApproximately(GetGfxDevice().GetViewMatrix(), view));
}

TEST_F(VertexLitLoop, ARenderableBelowTheCallsQueueRangeIsNotInvoked)
{
    Shader& transparent =
        MakeShader(PassPerLightMode("T", {{"Vertex", "(1, 0, 0, 1)"}}, "Tags { \"Queue\" = \"Transparent\" }"));
    CullResults results;
    AddQuad(results, "glass", {&MakeMaterial(transparent, 1, 1, 1)});
    LoggingRenderable early(drawn, "early");
    LoggingRenderable late(drawn, "late");
    // The transparent quad has queue 3000. The range set below, 2501 to 5000, leaves out the
    // renderable at 2000 and takes in the one at 3500.
    GetRenderManager().AddCameraRenderable(&early, 2000);
    GetRenderManager().AddCameraRenderable(&late, 3500);
    RenderLoopContext& context = camera->GetRenderLoop();
    GetRenderManager().SetCurrentCamera(camera);
    context.Prepare(results, false);
    BuildRenderObjectLists(context, results);
    context.queueStart = 2501;
    context.queueEnd = 5000;
    DoVertexLitRenderLoop(context, context.transparentObjects, VertexLitLoopCall{.opaque = false});
    context.Finish();
    // The manager was given the addresses of two locals, so they must be removed before the test
    // returns.
    GetRenderManager().RemoveCameraRenderable(&early);
    GetRenderManager().RemoveCameraRenderable(&late);
    // The early renderable is passed over, not run late, and 3500 follows the quad's 3000.
    EXPECT_EQ(drawn, (std::vector<std::string>{"glass", "late"}));
}
}

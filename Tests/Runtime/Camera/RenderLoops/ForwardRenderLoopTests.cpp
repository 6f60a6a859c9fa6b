/*
 * Tests the forward loop at two levels: the plain functions that choose passes, order them and
 * compare draw states, and whole renders through a forward camera. The cull results are filled by
 * hand, so a test decides exactly which quads and lights the loop sees. Quads append their names
 * to a shared list while drawing, which gives the order and number of draws, and pixels read back
 * tell which pass painted. The batch tests install a routine that records run lengths in a static
 * list; it is installed for the whole loop, so their teardown takes it out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoggingRenderable.h"
#include "Runtime/Camera/Render/CameraRenderFixture.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"

namespace
{
using namespace ShaderScript;

// One row of the decision table: the arguments of ShouldRenderForwardPass in their order, then the
// expected answer.
struct PassCase
{
    int softVegetationMask;
    // A pass that requires options is drawn only if the mask grants them: the last two rows of the
    // table both require 1, and the one with mask 0 is refused.
    int requiredOptions;
    int lightMode;
    bool lightmapped;
    bool rgbm;
    bool vertexLit;
    bool additionalLights;
    bool drawn;
};

TEST(ForwardPasses, TheLightModeDecidesWhichPassesTheLoopDraws)
{
    // Rows of one light mode differ in the inputs that matter to it. VertexLM, for instance, draws
    // for a lightmapped, vertex-lit object without RGBM, and setting rgbm alone turns it off,
    // while VertexLMRGBM answers the other way round.
    const PassCase cases[] = {
        {0, 0, kLightModeAlways, false, false, true, false, true},
        {0, 0, kLightModeAlways, false, false, false, false, true},
        {0, 0, kLightModeVertex, false, false, true, false, true},
        {0, 0, kLightModeVertex, true, false, true, false, false},
        {0, 0, kLightModeVertex, false, false, false, false, false},
        {0, 0, kLightModeVertexLM, true, false, true, false, true},
        {0, 0, kLightModeVertexLM, true, true, true, false, false},
        {0, 0, kLightModeVertexLMRGBM, true, true, true, false, true},
        {0, 0, kLightModeVertexLMRGBM, true, false, true, false, false},
        {0, 0, kLightModeForwardBase, false, false, false, false, true},
        {0, 0, kLightModeForwardBase, false, false, true, false, false},
        {0, 0, kLightModeForwardAdd, false, false, false, false, false},
        {0, 0, kLightModeForwardAdd, false, false, false, true, true},
        {0, 0, kLightModePrePassBase, false, false, false, true, false},
        {0, 0, kLightModeShadowCaster, false, false, false, true, false},
        {0, 1, kLightModeAlways, false, false, false, false, false},
        {1, 1, kLightModeAlways, false, false, false, false, true},
    };
    for (const PassCase& c : cases)
        EXPECT_EQ(ShouldRenderForwardPass(c.softVegetationMask, c.requiredOptions, c.lightMode, c.lightmapped, c.rgbm,
                                          c.vertexLit, c.additionalLights),
                  c.drawn)
            << c.lightMode << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm << " vertex-lit " << c.vertexLit
            << " options " << c.requiredOptions;
}

TEST(ForwardPasses, BothDrawOrdersAreTotal)
{
    RenderObjectDataContainer objects;
    RenderObjectData base;
    for (int i = 0; i < 6; ++i)
        objects.push_back(base);
    // Object 0 keeps the defaults and each other object differs from it in a single key, so an
    // order that ignored one of these keys would leave a tie.
    objects[1].distance = 5.0f;
    objects[2].queue = 3000;
    objects[3].sortingLayer = -1;
    objects[4].lightmapIndex = 3;
    objects[5].staticBatchIndex = 2;
    std::vector<RenderPassItem> items;
    for (int i = 0; i < 6; ++i)
    {
        // Each object gets two items, a first pass and a later pass, so items of the same object
        // must be told apart as well.
        items.push_back({i, kPassWordFirstPass});
        items.push_back({i, 1u | kPassWordMultiPass});
    }
    for (const auto before : {&ForwardOpaquePassBefore, &ForwardTransparentPassBefore})
    {
        for (const RenderPassItem& a : items)
        {
            // An item must not come before itself, since sorting needs a strict order.
            EXPECT_FALSE(before(objects, a, a));
            for (const RenderPassItem& b : items)
            {
                if (&a != &b)
                {
                    // For two different items exactly one direction holds. Without ties the sorted
                    // result cannot depend on the order in which the items were collected.
                    EXPECT_NE(before(objects, a, b), before(objects, b, a)) << a.objectIndex << " " << b.objectIndex;
                }
            }
        }
    }
    // Opaque: nearer first within equal keys; transparent: farther first.
    const RenderPassItem nearItem{1, kPassWordFirstPass};
    // Object 1 has distance 5 and object 0 the default, and they share the other keys, so distance
    // alone decides between these two.
    const RenderPassItem farItem{0, kPassWordFirstPass};
    EXPECT_TRUE(ForwardOpaquePassBefore(objects, nearItem, farItem));
    EXPECT_TRUE(ForwardTransparentPassBefore(objects, farItem, nearItem));
    // Opaque: every first pass before later passes.
    EXPECT_TRUE(ForwardOpaquePassBefore(objects, {5, kPassWordFirstPass}, {0, 1u}));
}

TEST(ForwardPasses, LODFadesLessThanASixteenthApartContinueABatch)
{
    ForwardLightsBlock lights{};
    ForwardDrawState a;
    a.lights = &lights;
    a.lodFade = 0.5f;
    ForwardDrawState b = a;
    b.lodFade = 0.55f;
    // The limit is 1/16 = 0.0625: fades of 0.5 and 0.55 are 0.05 apart and match, while 0.5 and
    // 0.57 are 0.07 apart and do not.
    EXPECT_TRUE(ForwardDrawStatesEqual(a, b));
    b.lodFade = 0.57f;
    EXPECT_FALSE(ForwardDrawStatesEqual(a, b));
    // The fade goes back to the equal value so that the lights pointer is the only difference
    // left.
    b.lodFade = 0.5f;
    b.lights = nullptr;
    EXPECT_FALSE(ForwardDrawStatesEqual(a, b));
}

class ForwardLoop : public CameraRenderFixture
{
protected:
    void SetUp() override
    {
        CameraRenderFixture::SetUp();
        camera = &MakeCamera();
        camera->SetRenderingPath(kRenderPathForward);
    }
    void Render(CullResults& results)
    {
        // The prepared results go straight to the camera, so nothing is culled and the quads are
        // drawn as the test listed them.
        camera->Render(results, kRenderFlagSetTargetAndViewport);
    }
    Camera* camera = nullptr;
};

TEST_F(ForwardLoop, BaseAndAdditivePassesWithoutAdditionalLightsDrawOnce)
{
    Shader& shader = MakeShader(ColorShader("Lit", "", {"Tags { \"LightMode\" = \"ForwardBase\" }",
                                                        "Tags { \"LightMode\" = \"ForwardAdd\" }"}));
    CullResults results;
    AddQuad(results, "lit", {&MakeMaterial(shader, 0, 1, 0)});
    ClearTo(0, 0, 0);
    Render(results);
    // The results hold no lights, so the additive pass is left out and the base pass alone logs
    // the name.
    EXPECT_EQ(drawn, (std::vector<std::string>{"lit"}));
    EXPECT_TRUE(Near(Read(), 0, 255, 0));
}

// Passes of one light mode each that paint their own colour.
std::string PassPerLightMode(const std::vector<std::pair<const char*, const char*>>& passes)
{
    std::string text = "Shader \"Modes\" { SubShader { ";
    // The fixed-function pass outputs its constant colour without lighting, so the pixel names the
    // light mode that was chosen.
    for (const auto& [mode, colour] : passes)
        text += std::string("Pass { Tags { \"LightMode\" = \"") + mode + "\" } Cull Off ZTest Always "
                "SetTexture[_Dummy] { constantColor " + colour + " combine constant } } ";
    return text + "} }";
}

TEST_F(ForwardLoop, TheAdditivePassDrawsOncePerAdditionalLight)
{
    Shader& shader = MakeShader(ColorShader("Lit", "", {"Tags { \"LightMode\" = \"ForwardBase\" }",
                                                        "Tags { \"LightMode\" = \"ForwardAdd\" }"}));
    CullResults results;
    AddQuad(results, "lit", {&MakeMaterial(shader, 0, 1, 0)});
    for (int i = 0; i < 2; ++i)
    {
        Light& light = static_cast<Light&>(AddComponentOfClass(MakeGameObject("Light", Vector3f(0, 0, 5)), ClassID(Light)));
        light.SetType(kLightPoint);
        // Important lights are lit per pixel, so both of them should reach the additive pass.
        light.SetRenderMode(kLightRenderModeImportant);
        // The loop reads lights from these records, so the type, mode and culling mask are kept in
        // step with the component.
        ActiveLight& record = results.activeLights.lights.push_back(ActiveLight());
        record.light = &light;
        record.lightType = kLightPoint;
        record.renderMode = kLightRenderModeImportant;
        record.cullingMask = light.GetCullingMask();
        record.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        results.lightIndices.push_back(i);
    }
    results.activeLights.numPointLights = 2;
    // The lights of object i are the entries of lightIndices from offset i up to offset i + 1, so
    // one object needs two offsets, here 0 and 2.
    results.lightIndexOffsets.push_back(0);
    results.lightIndexOffsets.push_back(2);
    Render(results);
    // One base pass and two additive ones, one per light.
    EXPECT_EQ(drawn, (std::vector<std::string>{"lit", "lit", "lit"}));
    // Scissoring left on by the light passes would clip whatever is drawn after the loop.
    EXPECT_FALSE(GetGfxDevice().IsScissorEnabled());
}

// The renderer's hook is a plain function pointer that cannot capture a local, so the colours are
// collected in a static list. The test clears it before rendering.
std::vector<Vector4f> s_LightColours;

void RecordLightColour(QuadRenderer&)
{
    int index = -1;
    FindBuiltinVectorParam("_LightColor0", index);
    // The value is read while the quad draws, so it is the colour set up for that very pass.
    s_LightColours.push_back(GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index));
}

TEST_F(ForwardLoop, TheLastAdditionalLightDrawsWithTheBlocksFade)
{
    QualitySettings& quality =
        *static_cast<QualitySettings*>(Object::Produce(ClassID(QualitySettings), 0, kMemManager, kCreateObjectDefault));
    quality.Reset();
    // With two per-pixel lights allowed, the third automatic light is left over and its importance
    // sets the fade of the second.
    quality.SetPixelLightCount(2);
    SetManagerPtrInContext(kQualitySettingsSlot, &quality);
    Shader& shader = MakeShader(ColorShader("Lit", "", {"Tags { \"LightMode\" = \"ForwardBase\" }",
                                                        "Tags { \"LightMode\" = \"ForwardAdd\" }"}));
    CullResults results;
    QuadRenderer& quad = AddQuad(results, "lit", {&MakeMaterial(shader, 0, 1, 0)});
    quad.onRender = &RecordLightColour;
    // Three automatic lights at the object, by importance 1, 0.6 and 0.2: two are per-pixel, the
    // second of them faded by (0.6 - 0.2) / (1 - 0.2 + 0.001).
    const float intensities[] = {1.0f, 0.6f, 0.2f};
    for (int i = 0; i < 3; ++i)
    {
        Light& light = static_cast<Light&>(AddComponentOfClass(MakeGameObject("Light", Vector3f(0, 0, 5)), ClassID(Light)));
        light.SetType(kLightPoint);
        light.SetRenderMode(kLightRenderModeAuto);
        light.SetIntensity(intensities[i]);
        ActiveLight& record = results.activeLights.lights.push_back(ActiveLight());
        record.light = &light;
        record.lightType = kLightPoint;
        record.renderMode = kLightRenderModeAuto;
        record.cullingMask = light.GetCullingMask();
        record.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        results.lightIndices.push_back(i);
    }
    results.activeLights.numPointLights = 3;
    results.lightIndexOffsets.push_back(0);
    results.lightIndexOffsets.push_back(3);
    s_LightColours.clear();
    Render(results);
    // The slot is emptied before the object is deleted, so the context does not point at freed
    // memory. Both steps come before the ASSERT lines, which leave the test at once on failure and
    // would skip the cleanup.
    SetManagerPtrInContext(kQualitySettingsSlot, nullptr);
    DeleteObject(&quality);
    ASSERT_EQ(drawn, (std::vector<std::string>{"lit", "lit", "lit"}));
    // Entry 0 is the base pass; entries 1 and 2 are the additive passes of the lights with
    // intensity 1 and 0.6.
    ASSERT_EQ(s_LightColours.size(), 3u);
    const float fade = (0.6f - 0.2f) / (1.0f - 0.2f + 0.001f);
    // This guards the division below.
    ASSERT_GT(s_LightColours[1].x, 0.0f);
    // Dividing the two colours cancels what scales both lights alike. The fade is 0.4 / 0.801,
    // about 0.499, so the ratio should be about 0.6 x 0.499 = 0.3.
    EXPECT_NEAR(s_LightColours[2].x / s_LightColours[1].x, 0.6f * fade, 1e-4f);
}

TEST_F(ForwardLoop, ALightmappedObjectDrawsTheLightmappedVertexLitPass)
{
    Shader& vertexLit = MakeShader(PassPerLightMode({{"Vertex", "(1, 0, 0, 1)"}, {"VertexLM", "(0, 0, 1, 1)"}}));
    CullResults results;
    QuadRenderer& quad = AddQuad(results, "quad", {&MakeMaterial(vertexLit, 1, 1, 1)});
    // Index 0 is a valid lightmap and selects the blue VertexLM pass; -1, set further down, means
    // no lightmap and selects the red Vertex pass.
    quad.SetLightmapIndexInt(0);
    // Fixed-function passes transform the quad: see it through unit matrices.
    Matrix4x4f identity;
    identity.SetIdentity();
    camera->SetWorldToCameraMatrix(identity);
    camera->SetProjectionMatrix(identity);
    ClearTo(0, 0, 0);
    Render(results);
    EXPECT_EQ(drawn, (std::vector<std::string>{"quad"}));
    EXPECT_TRUE(Near(Read(), 0, 0, 255)) << testing::PrintToString(Read());
    // The log keeps growing across renders, so it is emptied before the second one.
    drawn.clear();
    quad.SetLightmapIndexInt(-1);
    ClearTo(0, 0, 0);
    Render(results);
    EXPECT_EQ(drawn, (std::vector<std::string>{"quad"}));
    EXPECT_TRUE(Near(Read(), 255, 0, 0)) << testing::PrintToString(Read());
}

TEST_F(ForwardLoop, TransparentObjectsDrawFarToNearAndOpaqueNearToFar)
{
    Shader& transparent = MakeShader(ColorShader("T", "Tags { \"Queue\" = \"Transparent\" }"));
    Shader& opaque = MakeShader(ColorShader("O"));
    Tamso::Material& glass = MakeMaterial(transparent, 1, 0, 0);
    Tamso::Material& stone = MakeMaterial(opaque, 1, 0, 0);
    CullResults results;
    // The quads are listed in an order that matches neither rule, so the expected sequence can
    // only come from sorting.
    AddQuad(results, "glass near", {&glass}, Vector3f(0, 0, 2));
    AddQuad(results, "glass far", {&glass}, Vector3f(0, 0, 20));
    AddQuad(results, "stone far", {&stone}, Vector3f(0, 0, 20));
    AddQuad(results, "stone near", {&stone}, Vector3f(0, 0, 2));
    Render(results);
    EXPECT_EQ(drawn, (std::vector<std::string>{"stone near", "stone far", "glass far", "glass near"}));
}

TEST_F(ForwardLoop, CustomRenderablesDrawAtTheirQueues)
{
    Shader& transparent = MakeShader(ColorShader("T", "Tags { \"Queue\" = \"Transparent\" }"));
    CullResults results;
    AddQuad(results, "glass", {&MakeMaterial(transparent, 1, 0, 0)});
    LoggingRenderable projector(drawn, "projector");
    LoggingRenderable halo(drawn, "halo");
    LoggingRenderable early(drawn, "early");
    GetRenderManager().AddCameraRenderable(&projector, 2501);
    GetRenderManager().AddCameraRenderable(&halo, 3000);
    GetRenderManager().AddCameraRenderable(&early, 2450);
    Render(results);
    // The glass is in the Transparent queue, 3000. The renderables run by queue, 2450, 2501, 3000,
    // whatever the order they were added in, and the one at 3000 comes before the object of that
    // queue.
    EXPECT_EQ(drawn, (std::vector<std::string>{"early", "projector", "halo", "glass"}));

    // A renderable listed twice is called at each of its listings.
    drawn.clear();
    // The second listing shares queue 3000 with "halo" and is called after it, while the listing
    // at 2450 stays in force.
    GetRenderManager().AddCameraRenderable(&early, 3000);
    Render(results);
    // The renderables are locals, so they have to leave the render manager before the test
    // returns.
    GetRenderManager().RemoveCameraRenderable(&projector);
    GetRenderManager().RemoveCameraRenderable(&halo);
    GetRenderManager().RemoveCameraRenderable(&early);
    EXPECT_EQ(drawn, (std::vector<std::string>{"early", "projector", "halo", "early", "glass"}));
}

TEST_F(ForwardLoop, TheLoopLeavesShadowsOff)
{
    Shader& transparent = MakeShader(ColorShader("T", "Tags { \"Queue\" = \"Transparent\" }"));
    CullResults results;
    AddQuad(results, "glass", {&MakeMaterial(transparent, 1, 0, 0)});
    const int off = GetOrCreateShaderKeyword("SHADOWS_OFF");
    // Starting from the keyword switched off proves that the loop switches it on.
    GetActiveShaderKeywords().Disable(off);
    Render(results);
    EXPECT_TRUE(GetActiveShaderKeywords().IsEnabled(off));
}

TEST_F(ForwardLoop, AlphaBlendedQuadsBlendOverWhatIsBehind)
{
    Shader& opaque = MakeShader(ColorShader("O"));
    Shader& blended = MakeShader(ColorShader("B", "Tags { \"Queue\" = \"Transparent\" }", {""},
                                             "Blend SrcAlpha OneMinusSrcAlpha"));
    CullResults results;
    AddQuad(results, "red", {&MakeMaterial(opaque, 1, 0, 0)});
    AddQuad(results, "blue", {&MakeMaterial(blended, 0, 0, 1, 0.5f)});
    Render(results);
    // With alpha 0.5 half of the red remains and half of the blue is added, about 128 each.
    EXPECT_TRUE(Near(Read(), 128, 0, 128, 3)) << testing::PrintToString(Read());
}
}

namespace
{
// A batch routine is a plain function pointer too, so the run lengths go to a static list.
std::vector<size_t> s_Runs;

// Records the length of every run the loop's batch collector hands over, then draws it.
void RecordRun(const BatchInstance* instances, size_t count, const ChannelAssigns& channels)
{
    s_Runs.push_back(count);
    for (size_t i = 0; i < count; ++i)
    {
        // A run shares its state but not its transforms, so the matrix is set per instance before
        // the renderer draws. Calling Render also keeps the log of drawn names filled.
        GetGfxDevice().SetWorldMatrixAndType(instances[i].xform.GetPtr(), instances[i].transformType);
        instances[i].renderer->Render(instances[i].subsetIndex, channels);
    }
}

// The forward loop with a batch routine for the quads' renderer type.
class BatchingForwardLoop : public ForwardLoop
{
protected:
    void SetUp() override
    {
        ForwardLoop::SetUp();
        // The list outlives a test, so runs left by an earlier one are dropped here.
        s_Runs.clear();
        BatchRoutines routines;
        // The quads are created with the mesh renderer type, so this is the routine that applies
        // to them.
        routines.meshes = &RecordRun;
        SetRenderLoopBatchRoutines(routines);
    }
    void TearDown() override
    {
        // Default routines switch batching off again; otherwise the quads of later tests would go
        // through RecordRun as well.
        SetRenderLoopBatchRoutines(BatchRoutines());
        ForwardLoop::TearDown();
    }
};

TEST_F(BatchingForwardLoop, ConsecutiveDrawsOfOneStateReachTheBatcherAsOneRun)
{
    Shader& shader = MakeShader(ColorShader("O"));
    Tamso::Material& stone = MakeMaterial(shader, 0, 1, 0);
    CullResults results;
    for (const char* name : {"a", "b", "c"})
        AddQuad(results, name, {&stone});
    ClearTo(0, 0, 0);
    Render(results);
    // One entry of 3 means a single batch; three separate batches would leave three entries.
    EXPECT_EQ(s_Runs, (std::vector<size_t>{3}));
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(Near(Read(), 0, 255, 0));
}

struct FadeCase
{
    float secondFade;
    // An empty list means that the quads were drawn one by one, since a draw with nothing to join
    // does not go through the routine.
    std::vector<size_t> runs;
};

TEST_F(BatchingForwardLoop, LODFadesFiveHundredthsApartContinueABatchAndSevenHundredthsDoNot)
{
    Shader& shader = MakeShader(ColorShader("O"));
    Tamso::Material& stone = MakeMaterial(shader, 0, 1, 0);
    for (const FadeCase& c : {FadeCase{0.55f, {2}}, FadeCase{0.57f, {}}})
    {
        s_Runs.clear();
        drawn.clear();
        CullResults results;
        AddQuad(results, "near", {&stone}, Vector3f(0, 0, 2));
        AddQuad(results, "far", {&stone}, Vector3f(0, 0, 4));
        // Nodes stand in the order the quads were added, so node 0 is the near quad, which is
        // drawn first and sets the fade the other is compared with.
        results.nodes[0].lodFade = 0.5f;
        results.nodes[1].lodFade = c.secondFade;
        Render(results);
        EXPECT_EQ(s_Runs, c.runs) << c.secondFade;
        EXPECT_EQ(drawn, (std::vector<std::string>{"near", "far"})) << c.secondFade;
    }
}

TEST_F(BatchingForwardLoop, ObjectsWithTwoPassesNeverContinueABatch)
{
    Shader& shader = MakeShader(ColorShader("Two", "", {"", ""}));
    Tamso::Material& stone = MakeMaterial(shader, 0, 1, 0);
    CullResults results;
    AddQuad(results, "a", {&stone});
    AddQuad(results, "b", {&stone});
    Render(results);
    // Both quads share a material and would form a run of 2 if they had one pass. Two quads with
    // two passes still make four draws.
    EXPECT_TRUE(s_Runs.empty());
    EXPECT_EQ(drawn.size(), 4u);
}

TEST_F(BatchingForwardLoop, AnotherMaterialOrQueueEndsTheRun)
{
    Shader& opaque = MakeShader(ColorShader("O"));
    // Geometry is queue 2000, so this shader draws at 2001, after the other two materials.
    Shader& later = MakeShader(ColorShader("L", "Tags { \"Queue\" = \"Geometry+1\" }"));
    Tamso::Material& first = MakeMaterial(opaque, 0, 1, 0);
    Tamso::Material& second = MakeMaterial(opaque, 0, 0, 1);
    Tamso::Material& third = MakeMaterial(later, 1, 0, 0);
    CullResults results;
    // The quads come in pairs because a lone draw would leave no entry in the recorded runs.
    for (Tamso::Material* material : {&first, &first, &second, &second, &third, &third})
        AddQuad(results, "quad", {material});
    Render(results);
    EXPECT_EQ(s_Runs, (std::vector<size_t>{2, 2, 2}));
}

TEST_F(ForwardLoop, BasePassesSetTheLightmapKeywordsUp)
{
    Shader& shader = MakeShader(ColorShader("Lit", "", {"Tags { \"LightMode\" = \"ForwardBase\" }"}));
    CullResults results;
    AddQuad(results, "lit", {&MakeMaterial(shader, 0, 1, 0)});
    const int off = GetOrCreateShaderKeyword("LIGHTMAP_OFF");
    const int on = GetOrCreateShaderKeyword("LIGHTMAP_ON");
    // Both keywords start in the opposite state to the one expected, so the result must come from
    // the loop.
    GetActiveShaderKeywords().Disable(off);
    GetActiveShaderKeywords().Enable(on);
    Render(results);
    EXPECT_TRUE(GetActiveShaderKeywords().IsEnabled(off));
    EXPECT_FALSE(GetActiveShaderKeywords().IsEnabled(on));
}

// A grab pass copies what the camera drew before it into "_GrabTexture": the quad after it reads
// the picture behind itself at each pixel and paints it with red and green swapped.
TEST_F(ForwardLoop, AGrabPassShowsTheLaterPassesThePixelsBehindThem)
{
    Shader& grab = MakeShader(
        "Shader \"Grab\" { SubShader { Tags { \"Queue\" = \"Transparent\" } GrabPass { } "
        "Pass { Cull Off ZTest Always ZWrite Off BindChannels { Bind \"vertex\", vertex } Program \"vp\" { SubProgram \"gles \" { "
        "\"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nuniform sampler2D _GrabTexture;\nuniform highp vec4 _ScreenParams;\nvoid main() {\n"
        " lowp vec4 behind = texture2D(_GrabTexture, gl_FragCoord.xy / _ScreenParams.xy);\n"
        " gl_FragColor = vec4(behind.g, behind.r, behind.b, 1.0); }\n#endif\n\" } } } } }");
    Shader& opaque = MakeShader(ColorShader("Opaque"));
    CullResults results;
    QuadRenderer& red = AddQuad(results, "red", {&MakeMaterial(opaque, 1, 0, 0)});
    // Clip space from -1 to 0 is the left half, pixel columns 0 to 7 of 16, and the right half
    // keeps the blue background.
    red.right = 0.0f;
    AddQuad(results, "grabbing", {&MakeMaterial(grab, 1, 1, 1)});
    camera->SetClearFlags(kClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    Render(results);
    EXPECT_EQ(drawn, (std::vector<std::string>{"red", "grabbing"}));
    // Column 4 had red behind it, which the swap turns green. Column 12 had blue, which the swap
    // leaves alone, so the grab also holds the camera's clear colour.
    EXPECT_TRUE(Near(Read(4, 8), 0, 255, 0)) << testing::PrintToString(Read(4, 8));
    EXPECT_TRUE(Near(Read(12, 8), 0, 0, 255)) << testing::PrintToString(Read(12, 8));
}
}

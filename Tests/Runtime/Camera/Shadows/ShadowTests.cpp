/*
 * Tests the shadow code mostly by its numbers, without comparing rendered scenes. The groups
 * follow the order of the work: culling casters against the camera and the light, choosing split
 * distances and map sizes, setting the keywords, gathering lights and receivers for the forward
 * loop, and blurring the collected result. Many results depend on the current quality settings, so
 * those tests hold a scoped settings object and change its current level before calling in. Values
 * are worked out by hand from small round inputs, such as a shadow distance of 50 or a light range
 * of 5.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "Runtime/Camera/Render/CameraRenderFixture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Lighting/ForwardLights.h"
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Shadows/ShadowBlur.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/Camera/BuiltinParamsByName.h"
#include "Runtime/Camera/Shadows/Shadows.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

namespace
{
// Quality settings installed for one test, on the level given.
class ScopedQuality
{
public:
    // The level is set after Reset, so that Reset can't replace it, and the object is installed
    // last, once it is complete.
    explicit ScopedQuality(int level = 3)
    {
        m_Settings = static_cast<QualitySettings*>(Object::Produce(ClassID(QualitySettings), 0, kMemManager, kCreateObjectDefault));
        m_Settings->Reset();
        m_Settings->m_CurrentQuality = level;
        SetManagerPtrInContext(kQualitySettingsSlot, m_Settings);
    }
    // The slot goes back to null and not to an earlier object, so two of these must not be nested.
    // It is cleared before the delete to leave no dangling pointer.
    ~ScopedQuality()
    {
        SetManagerPtrInContext(kQualitySettingsSlot, nullptr);
        DeleteObject(m_Settings);
    }
    // Looks up the level in use at the time of the call, so edits through it affect the calls that
    // follow.
    QualitySetting& Current() { return m_Settings->m_QualitySettings[static_cast<size_t>(m_Settings->m_CurrentQuality)]; }

private:
    QualitySettings* m_Settings;
};

// ---- culling ----

class ShadowCullingTest : public CameraRenderFixture
{
};

TEST_F(ShadowCullingTest, TheShadowDistanceIsCutAtTheFarPlaneAndStableFitCentresTheSphereAhead)
{
    ScopedQuality quality;
    quality.Current().shadowDistance = 100.0f;
    quality.Current().shadowProjection = 1;
    Camera& camera = MakeCamera();
    camera.SetFar(50.0f);
    camera.SetFov(60.0f);
    ShadowCullData data;
    CalculateShadowCullData(camera, nullptr, 0, false, nullptr, data);
    EXPECT_FLOAT_EQ(data.shadowDistance, 50.0f);
    ASSERT_TRUE(data.useSphereCulling);
    // 0.4 x (1 - 60 / 180) of the distance ahead; the rest is the radius.
    EXPECT_NEAR(data.shadowCullCenter.z, 13.333f, 0.01f);
    EXPECT_NEAR(data.shadowCullRadius, 36.667f, 0.01f);

    quality.Current().shadowProjection = 0;
    // Marker values: when the quality doesn't ask for the stable fit, the call returns false and
    // must leave the radius as it was.
    Vector3f center(7.0f, 7.0f, 7.0f);
    float radius = 3.0f;
    EXPECT_FALSE(CalculateShadowCullSphere(camera, center, radius));
    EXPECT_EQ(radius, 3.0f);
}

TEST_F(ShadowCullingTest, TheFadeVectorsFollowTheShadowDistance)
{
    ScopedQuality quality;
    Camera& camera = MakeCamera(Vector3f(1.0f, 2.0f, 3.0f));
    camera.SetFar(100.0f);
    Vector4f data;
    Vector4f center;
    // With a distance of 0 the far plane ratio 100 / 0 is infinite. The last two values, 0 and 1,
    // give a constant fade of 1 at every depth, and a strength of 0.75 gives 1 - 0.75 = 0.25 in x.
    quality.Current().shadowDistance = 0.0f;
    CalculateShadowFadeParams(camera, 0.75f, data, center);
    EXPECT_FLOAT_EQ(data.x, 0.25f);
    EXPECT_TRUE(std::isinf(data.y) && data.y > 0.0f);
    EXPECT_EQ(data.z, 0.0f);
    EXPECT_EQ(data.w, 1.0f);

    quality.Current().shadowDistance = 50.0f;
    quality.Current().shadowProjection = 0;
    CalculateShadowFadeParams(camera, 1.0f, data, center);
    EXPECT_FLOAT_EQ(data.y, 2.0f);
    EXPECT_FLOAT_EQ(data.z, 0.1f);
    EXPECT_FLOAT_EQ(data.w, -4.0f);
    EXPECT_EQ(center.x, 1.0f);
    EXPECT_EQ(center.w, 0.0f);
}

TEST_F(ShadowCullingTest, LayerDistancesCullCastersOnlyWhereSet)
{
    ScopedQuality quality;
    Camera& camera = MakeCamera();
    ShadowCullData data;
    CalculateShadowCullData(camera, nullptr, 0, false, nullptr, data);
    data.layerCullSpherical = true;
    QuadRenderer& quad = *new QuadRenderer(drawn, "caster");
    SceneNode node;
    node.renderer = &quad;
    node.layer = 4;
    // The context points at the culling data, so the layer distances changed below take effect
    // without building it again.
    ShadowCasterContext context{&data, false, ~0u};
    const AABB far(Vector3f(0.0f, 0.0f, 25.0f), Vector3f(0.5f, 0.5f, 0.5f));
    // No distance is set for layer 4 yet, and a distance of 0 means no limit, so the box at 25
    // passes. A limit of 20 then refuses it and still lets the one at 15 through.
    EXPECT_TRUE(IsValidShadowCaster(context, node, far));
    data.layerCullDistances[4] = 20.0f;
    EXPECT_FALSE(IsValidShadowCaster(context, node, far));
    EXPECT_TRUE(IsValidShadowCaster(context, node, AABB(Vector3f(0.0f, 0.0f, 15.0f), Vector3f(0.5f, 0.5f, 0.5f))));
    // Casters must cast and be on the caster layers.
    data.layerCullDistances[4] = 0.0f;
    context.casterLayerMask = ~(1u << 4);
    EXPECT_FALSE(IsValidShadowCaster(context, node, far));
    context.casterLayerMask = ~0u;
    quad.SetCastShadows(false);
    EXPECT_FALSE(IsValidShadowCaster(context, node, far));
    // The quad was made with new and is deleted by hand. The checks above are EXPECTs, which carry
    // on after a failure, so this line is still reached.
    delete &quad;
}

TEST_F(ShadowCullingTest, ALightStraightDownKeepsThePlanesFacingAgainstItAndAddsSilhouettes)
{
    ScopedQuality quality;
    Camera& camera = MakeCamera();
    ShadowCullData data;
    CalculateShadowCullData(camera, nullptr, 0, false, nullptr, data);
    const bool none[kPlaneFrustumNum] = {};
    ShadowCasterCullPlanes planes;
    const Vector3f down(0.0f, -1.0f, 0.0f);
    CalculateShadowCasterCullPlanes(data.shadowCullPlanes, data.inverseShadowClip, data.cameraPosition, 1.0f,
                                    data.farPlaneScale, kLightDirectional, down, none, planes);
    EXPECT_LE(planes.count, ShadowCasterCullPlanes::kMaxPlanes);
    // Counts the view planes whose normals point against the light. These are the planes to be
    // kept, and they must fill the front of the result, with the silhouette planes after them.
    int facing = 0;
    for (const Plane& plane : data.shadowCullPlanes)
        facing += Dot(plane.normal, down) < 0.0f;
    // Strictly more planes than the kept ones means that at least one silhouette plane was added.
    ASSERT_GT(planes.count, facing);
    for (int i = 0; i < facing; ++i)
        EXPECT_LT(Dot(planes.planes[i].normal, down), 0.0f) << i;
    // A caster high above the view still throws its shadow in; one below the view cannot.
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(Vector3f(0, 40, 10), Vector3f(1, 1, 1)), planes.planes, planes.count));
    EXPECT_FALSE(IntersectAABBPlaneBounds(AABB(Vector3f(0, -40, 10), Vector3f(1, 1, 1)), planes.planes, planes.count));

    // A point light inside the view: every plane faces it, unchanged, and no silhouette is made.
    CalculateShadowCasterCullPlanes(data.shadowCullPlanes, data.inverseShadowClip, data.cameraPosition, 1.0f,
                                    data.farPlaneScale, kLightPoint, Vector3f(0.0f, 0.0f, 5.0f), none, planes);
    ASSERT_EQ(planes.count, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(planes.planes[i].distance, data.shadowCullPlanes[i].distance) << i;
}

TEST_F(ShadowCullingTest, TwoCascadesStartEveryCasterWithBothBitsAndStableFitDropsTheNearOneFarAway)
{
    ScopedQuality quality;
    quality.Current().shadowProjection = 1;
    Camera& camera = MakeCamera();
    ShadowCullData data;
    CalculateShadowCullData(camera, nullptr, 0, false, nullptr, data);
    ShadowCascadeInfo cascades[2];
    // The fourth value is a squared radius: 25 stands for 5 and 400 for 20. The first sphere thus
    // covers z 0..10 and the second z 5..45.
    cascades[0].outerSphere = Vector4f(0.0f, 0.0f, 5.0f, 25.0f);
    cascades[0].minViewDistance = data.projectionNear;
    cascades[0].maxViewDistance = 10.0f;
    cascades[1].outerSphere = Vector4f(0.0f, 0.0f, 25.0f, 400.0f);
    cascades[1].minViewDistance = 10.0f;
    cascades[1].maxViewDistance = data.shadowDistance;
    const AABB nearBox(Vector3f(0.0f, 0.0f, 5.0f), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB farBox(Vector3f(0.0f, 0.0f, 30.0f), Vector3f(0.5f, 0.5f, 0.5f));
    ShadowCasters casters(kMemTempAlloc);
    // The casters hold pointers to the two boxes, which therefore have to live as long as the
    // list. There is no node, as the masks are worked out from the bounds.
    casters.push_back(ShadowCaster{nullptr, &nearBox, 0, 1, 1});
    casters.push_back(ShadowCaster{nullptr, &farBox, 1, 2, 1});
    // Light straight down: light space x and y are world x and z.
    Matrix4x4f worldToLight;
    worldToLight.SetIdentity();
    worldToLight.SetRows(Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0));
    CalculateCascadeCasterMasks(casters, cascades, data, worldToLight, 2);
    // Just the near bit is checked: the near box is 20 from the second sphere's centre, right on
    // its rim, so its other bit is left open. The far box is 25 from the first centre, well
    // outside a radius of 5, and must keep the second bit alone.
    EXPECT_EQ(casters[0].cascadeMask & 1u, 1u);
    EXPECT_EQ(casters[1].cascadeMask, 2u);
}

// ---- maps ----

TEST(ShadowMaps, TheKeywordsAreCreatedInTheirOrder)
{
    InitializeShadowKeywords();
    const char* names[] = {"SHADOWS_OFF",  "SHADOWS_DEPTH",         "SHADOWS_SCREEN", "SHADOWS_CUBE",
                           "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"};
    // Compared with the first keyword's number and not with fixed numbers, so keywords made
    // earlier elsewhere may shift the start but not the order.
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(GetOrCreateShaderKeyword(names[i]), GetOrCreateShaderKeyword(names[0]) + i) << names[i];
}

TEST(ShadowMaps, FourSplitsFollowTheFixedFractions)
{
    float distances[5];
    float fractions[5];
    // Four splits need five distances, with both ends included. Over a range of 50 the inner ones
    // lie 1/15, 3/15 and 7/15 of the way, so each split is twice as long as the one before: 0.3 +
    // 50 / 15 = 3.633, then 10.3 and 23.633.
    CalculateShadowSplitDistances(0.3f, 50.3f, 4, distances, fractions);
    EXPECT_FLOAT_EQ(distances[0], 0.3f);
    EXPECT_NEAR(distances[1], 3.6333f, 1e-3f);
    EXPECT_NEAR(distances[2], 10.3f, 1e-4f);
    EXPECT_NEAR(distances[3], 23.6333f, 1e-3f);
    EXPECT_FLOAT_EQ(distances[4], 50.3f);
    // Two splits follow the same doubling, 1 part to 2, so the border is at 30 / 3 = 10.
    CalculateShadowSplitDistances(0.0f, 30.0f, 2, distances, fractions);
    EXPECT_NEAR(distances[1], 10.0f, 1e-4f);
}

// One row of the size table. The light's width and height are shares of the screen, with 1 for a
// light that covers it.
struct SizeCase
{
    LightType lightType;
    float screenWidth, screenHeight, lightWidth, lightHeight;
    int resolutionShift;
    float videoMemory;
    int expected;
};

TEST(ShadowMaps, TheMapSizeFollowsTheScreenTheLightAndTheVideoMemory)
{
    // The 4 x 4 screen shows the lower limit: 4 x 3.8 = 15.2 rounds up to 16, and a shift of 3
    // would leave 2, but a directional map stays at 32. The tiny spot gives 2 x 4.8 = 9.6, rounded
    // up to 16. Point lights are capped at 1024, or at 512 with little memory. The last row passes
    // a light type that is none of the three and gets 128.
    const SizeCase cases[] = {
        // 1024 x 768 x 3.8 rounds up to 4096, halved by resolution 2; the cap is 4096 from 480 MB.
        {kLightDirectional, 1024, 768, 1, 1, 1, 512, 2048},
        {kLightDirectional, 1024, 768, 1, 1, 0, 512, 4096},
        {kLightDirectional, 1024, 768, 1, 1, 0, 256, 2048},
        {kLightDirectional, 4, 4, 1, 1, 3, 512, 32},
        // A quarter of 480 x 320: 2 x 240 rounds up to 512.
        {kLightSpot, 480, 320, 0.5f, 0.5f, 0, 512, 512},
        {kLightSpot, 480, 320, 0.01f, 0.01f, 0, 512, 16},
        {kLightPoint, 2048, 2048, 1, 1, 0, 512, 1024},
        {kLightPoint, 2048, 2048, 1, 1, 0, 100, 512},
        {static_cast<LightType>(7), 480, 320, 1, 1, 0, 512, 128},
    };
    for (const SizeCase& c : cases)
    {
        ShadowMapSizeInput input;
        input.lightType = c.lightType;
        input.screenWidth = c.screenWidth;
        input.screenHeight = c.screenHeight;
        input.lightWidth = c.lightWidth;
        input.lightHeight = c.lightHeight;
        input.resolutionShift = c.resolutionShift;
        input.videoMemoryMB = c.videoMemory;
        // Both device limits are above every expected size, so the results come from the other
        // inputs.
        input.maxTextureSize = 8192;
        input.maxCubeMapSize = 8192;
        EXPECT_EQ(CalculateShadowMapSize(input), c.expected) << c.lightType << " " << c.screenWidth << " " << c.videoMemory;
    }
}

TEST(ShadowMaps, TheBudgetHalvesTheMapAndBelowFiveTexelsThereIsNone)
{
    // 2048 x 2048 of 4-byte depth is 16 MiB: with 32 MB free the budget is 9.6 MiB.
    int width = 2048;
    // Width and height are passed in and changed in place. One halving gives 1024 x 1024 x 4 bytes
    // = 4 MiB, which fits in 9.6 MiB, so the halving stops there.
    int height = 2048;
    EXPECT_TRUE(FitShadowMapInBudget(width, height, kRTFormatDepth, false, 32.0f, 0));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 1024);
    // Almost nothing free: halved until below 5 texels.
    width = 64;
    // The shorter side goes 32, 16, 8, 4, and at 4 it is under the limit of 5 texels, so the call
    // reports that no map fits.
    height = 32;
    EXPECT_FALSE(FitShadowMapInBudget(width, height, kRTFormatDepth, false, 0.001f, 0));
    // A device without a video-memory figure sets no budget.
    width = 2048;
    height = 2048;
    EXPECT_TRUE(FitShadowMapInBudget(width, height, kRTFormatDepth, false, 0.0f, 0));
    EXPECT_EQ(width, 2048);
}

TEST(ShadowMaps, CasterDepthsQuantizeToFourteenBits)
{
    // Half of 16383 is 8191.5, cut to 8191. Depths outside 0..1 are clamped first, or they would
    // spill into the bits above the fourteen.
    EXPECT_EQ(QuantizeShadowDepth(0.5f), 8191u);
    EXPECT_EQ(QuantizeShadowDepth(1.5f), 16383u);
    EXPECT_EQ(QuantizeShadowDepth(-0.5f), 0u);
    // The pass state orders first, then geometry, transform type and depth.
    const ShadowCasterSortData a{(3u << 16) | 5u, 1u, 0, 0};
    const ShadowCasterSortData b{(1u << 16) | 9u, 2u, 0, 0};
    const ShadowCasterSortData c{(1u << 16) | 2u, 2u, 0, 0};
    // The first pair is decided by the second field, 1 against 2, although a's first field is the
    // larger one. In the second pair that field is equal and the depths 2 and 9 in the low bits
    // decide.
    EXPECT_LT(a.SortKey(), b.SortKey());
    EXPECT_LT(c.SortKey(), b.SortKey());
}

class ShadowKeywordsTest : public CameraRenderFixture
{
protected:
    // Looking up a name also creates it, so a misspelt keyword reads as off and doesn't fail.
    // Check the spelling when adding an expectation of false.
    bool On(const char* name) { return GetActiveShaderKeywords().IsEnabled(GetOrCreateShaderKeyword(name)); }
};

TEST_F(ShadowKeywordsTest, TheLightAndTheShadowTypeSelectTheKeywords)
{
    ScopedQuality quality;
    quality.Current().shadowProjection = 1;
    // Fixes the capability, so that the keywords don't depend on the driver the test runs on.
    GetGraphicsCaps().hasNativeShadowMap = false;
    // The soft type alone doesn't turn on the soft keyword: the last argument must allow it too,
    // as the point light call below does.
    SetShadowsKeywords(kLightDirectional, kShadowSoft, false, false);
    EXPECT_FALSE(On("SHADOWS_SOFT"));
    EXPECT_TRUE(On("SHADOWS_SPLIT_SPHERES"));
    EXPECT_TRUE(On("SHADOWS_DEPTH"));
    EXPECT_FALSE(On("SHADOWS_OFF"));
    // There is no reset between the calls on purpose: each must switch off what the one before it
    // set, here the depth and split sphere keywords.
    SetShadowsKeywords(kLightPoint, kShadowSoft, false, true);
    EXPECT_TRUE(On("SHADOWS_SOFT"));
    EXPECT_TRUE(On("SHADOWS_CUBE"));
    EXPECT_FALSE(On("SHADOWS_DEPTH"));
    EXPECT_FALSE(On("SHADOWS_SPLIT_SPHERES"));
    SetShadowsKeywords(kLightDirectional, kShadowHard, true, false);
    EXPECT_TRUE(On("SHADOWS_SCREEN"));
    EXPECT_FALSE(On("SHADOWS_CUBE"));
    SetNoShadowsKeywords();
    EXPECT_TRUE(On("SHADOWS_OFF"));
    for (const char* name : {"SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES",
                             "SHADOWS_NATIVE"})
        EXPECT_FALSE(On(name)) << name;
}

// ---- forward shadows ----

TEST(ForwardShadows, CollectorItemsSortByHashThenKey)
{
    // The key holds the depth in bits 0 to 13, the transform type in bits 14 and 15 and the last
    // argument from bit 16 on. The fourth line uses a depth of 0 to show the two upper parts by
    // themselves.
    EXPECT_EQ(MakeShadowCollectorKey(0.5f, kNoScaleTransform, 0), 8191u);
    EXPECT_EQ(MakeShadowCollectorKey(2.0f, kNoScaleTransform, 0), 16383u);
    EXPECT_EQ(MakeShadowCollectorKey(-1.0f, kNoScaleTransform, 0), 0u);
    EXPECT_EQ(MakeShadowCollectorKey(0.0f, TransformTypeUniformScale | TransformTypeNonUniformScale | TransformTypeOddNegativeScale, 3), (3u << 14) | (3u << 16));
    // Each item is a key, a hash and an object index. The two items with hash 1 come first, with
    // key 9 before 0xFFFF0000, which also shows that keys compare as unsigned; then key 1 and key
    // 5 of hash 2 follow.
    std::vector<ShadowCollectorItem> items = {{5u, 2u, 0}, {1u, 2u, 1}, {9u, 1u, 2}, {0xFFFF0000u, 1u, 3}};
    std::sort(items.begin(), items.end(), ShadowCollectorItemBefore);
    std::vector<int> order;
    for (const ShadowCollectorItem& item : items)
        order.push_back(item.objectIndex);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 0}));
}

TEST(ForwardShadows, ACollectionReusesOnlyASingleSampledTargetDepth)
{
    // Without a target texture there is no depth buffer to share.
    EXPECT_FALSE(ShadowCollectorReusesTargetDepth(nullptr));
}

class ForwardShadowParameters : public CameraRenderFixture
{
protected:
    // The camera's target: 16 x 16 with a 24-bit depth buffer and the samples given.
    RenderTexture& Target(int samples)
    {
        RenderTexture& target = MakeObject<RenderTexture>();
        target.SetWidth(Size());
        target.SetHeight(Size());
        target.SetDepthFormat(kDepthFormat24);
        target.SetAntiAliasing(samples);
        target.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return target;
    }
};

TEST_F(ForwardShadowParameters, AMultisampledTargetMakesTheCollectionTakeItsOwnDepthBuffer)
{
    ScopedQuality quality;
    Camera& camera = MakeCamera();
    // The pool sizes the collection by the current camera.
    GetRenderManager().SetCurrentCamera(&camera);
    Light& light = static_cast<Light&>(AddComponentOfClass(MakeGameObject("Light"), ClassID(Light)));
    light.SetType(kLightDirectional);
    light.UpdateTransformCache();
    // The expected depth format belongs to the collected texture: 0 when it borrows the target's
    // depth, 2 when it has its own.
    struct Case
    {
        int samples;
        bool reuses;
        int collectedDepth;
    };
    // A colour buffer with one sample can't be drawn together with a depth buffer of four samples,
    // so the second case has to give up the sharing.
    for (const Case c : {Case{1, true, 0}, Case{4, false, 2}})
    {
        RenderTexture& target = Target(c.samples);
        EXPECT_EQ(ShadowCollectorReusesTargetDepth(&target), c.reuses) << c.samples;
        camera.SetCurrentTargetTexture(&target);
        CullResults results;
        RenderLoopContext& context = camera.GetRenderLoop();
        // Prepare and Finish enclose the collection, which draws through the camera's render loop
        // context.
        context.Prepare(results, false);
        RenderObjectDataContainer objects(kMemTempAlloc);
        ShadowCollectionInput input;
        input.shadowMap = GetTempBufferManager().GetTempBuffer(32, 32, kDepthFormatNone, kRTFormatARGB32, 0,
                                                               kRTReadWriteLinear, 1);
        input.light = &light;
        RenderTexture* const collected = CollectShadows(context, objects, ForwardShadowReceivers(kMemTempAlloc), input);
        context.Finish();
        ASSERT_NE(collected, nullptr);
        ASSERT_NE(collected, input.shadowMap);
        EXPECT_EQ(collected->GetDepthFormat(), c.collectedDepth) << c.samples;
        // Cleared to lit everywhere, with no receivers drawn.
        RenderTexture::SetActive(collected, 0, -1, 0);
        EXPECT_TRUE(Near(ReadBoundPixel(Size() / 2, Size() / 2), 255, 255, 255)) << c.samples;
        // The collected texture is unbound and the target taken off the camera before the next
        // round makes new ones and the texture returns to the pool.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        camera.SetCurrentTargetTexture(nullptr);
        GetTempBufferManager().ReleaseTempBuffer(collected);
    }
    GetRenderManager().SetCurrentCamera(nullptr);
}

TEST_F(ForwardShadowParameters, TheLightsMapMatrixFadeAndHalfTexelOffsetsArePublished)
{
    ScopedQuality quality;
    Camera& camera = MakeCamera();
    Light& light = static_cast<Light&>(AddComponentOfClass(MakeGameObject("Light", Vector3f(1, 2, 3)), ClassID(Light)));
    light.SetType(kLightPoint);
    light.SetRange(4.0f);
    light.UpdateTransformCache();
    // Width and height differ so that a mix-up of the two texel sizes would show: half a texel is
    // 0.5 / 64 across and 0.5 / 32 down.
    RenderTexture* const map = GetTempBufferManager().GetTempBuffer(64, 32, kDepthFormatNone, kRTFormatARGB32, 0,
                                                                    kRTReadWriteLinear, 1);
    ASSERT_NE(map, nullptr);
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2.0f, 3.0f, 4.0f));
    SetLightShadowParameters(camera, light, map, matrix, true);
    GfxDevice& device = GetGfxDevice();
    // The scale has three different factors, and 3 is found at row 1, column 1 alone.
    EXPECT_EQ(GetBuiltinMatrixByName(device, "_World2Shadow").Get(1, 1), 3.0f);
    const Vector4f range = GetBuiltinVectorByName(device, "_LightPositionRange");
    EXPECT_EQ(range.z, 3.0f);
    // The inverse of the range: 1 / 4.
    EXPECT_FLOAT_EQ(range.w, 0.25f);
    const Vector4f offset0 = GetBuiltinVectorByName(device, "_ShadowOffsets0");
    const Vector4f offset3 = GetBuiltinVectorByName(device, "_ShadowOffsets3");
    EXPECT_FLOAT_EQ(offset0.x, -0.5f / 64.0f);
    EXPECT_FLOAT_EQ(offset0.y, -0.5f / 32.0f);
    EXPECT_FLOAT_EQ(offset3.x, 0.5f / 64.0f);
    EXPECT_FLOAT_EQ(offset3.y, 0.5f / 32.0f);
    // Without fade factors the shadow data keeps only its first two values.
    const Vector4f data = GetBuiltinVectorByName(device, "_LightShadowData");
    const Vector4f fade = GetBuiltinVectorByName(device, "tamso_LightmapFade");
    // The last argument of the call above left the fade out of the shadow data, yet the separate
    // fade vector must still carry it.
    EXPECT_EQ(data.z, 0.0f);
    EXPECT_EQ(data.w, 0.0f);
    EXPECT_NE(fade.w, 0.0f);
    GetTempBufferManager().ReleaseTempBuffer(map);
}

TEST_F(ForwardShadowParameters, OnlySpotAndPointLightsWhollyBeyondTheShadowDistanceAreSkipped)
{
    Light& light = static_cast<Light&>(AddComponentOfClass(MakeGameObject("Light", Vector3f(0, 0, 30)), ClassID(Light)));
    light.SetRange(5.0f);
    light.UpdateTransformCache();
    ActiveLight active;
    active.light = &light;
    Matrix4x4f worldToCamera;
    // Flips z, because the camera looks down -z in its own space: a light at world z 30 lies 30
    // ahead.
    worldToCamera.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    // The light reaches from 25 to 35, so it is wholly beyond a distance of 20 but not beyond 26.
    // The type is taken from the record; the light object itself isn't changed.
    for (const LightType type : {kLightSpot, kLightPoint})
    {
        active.lightType = type;
        EXPECT_TRUE(IsLightBeyondShadowDistance(active, worldToCamera, 20.0f)) << type;
        EXPECT_FALSE(IsLightBeyondShadowDistance(active, worldToCamera, 26.0f)) << type;
    }
    active.lightType = kLightDirectional;
    // A directional light has no place of its own, so not even a distance of 1 rules it out.
    EXPECT_FALSE(IsLightBeyondShadowDistance(active, worldToCamera, 1.0f));
}

// The forward call's shadow bookkeeping over quads whose lights are chosen by hand.
class ForwardShadowGatheringTest : public CameraRenderFixture
{
protected:
    void SetUp() override
    {
        CameraRenderFixture::SetUp();
        // Every box lies within shadow range.
        shadowData.useSphereCulling = true;
        shadowData.shadowDistance = 20.0f;
        worldToCamera.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    }

    // Returns the light's index in the active list. Tests keep the index and not a reference,
    // since the list may move its records as it grows.
    int AddLight(LightType type, LightShadowType shadowType, const Vector3f& position, float range = 5.0f)
    {
        Light& light = static_cast<Light&>(AddComponentOfClass(MakeGameObject("Light", position), ClassID(Light)));
        light.SetType(type);
        light.SetShadowType(shadowType);
        light.SetRange(range);
        light.UpdateTransformCache();
        ActiveLight& record = active.lights.push_back(ActiveLight());
        record.light = &light;
        record.lightType = type;
        return static_cast<int>(active.lights.size()) - 1;
    }

    // Gathers one receiving quad at the point with its main light and additional lights.
    void Gather(int mainLight, std::vector<int> additional, const Vector3f& center, bool receives = true,
                bool additiveShadows = true)
    {
        CullResults results;
        QuadRenderer& quad = AddQuad(results, "quad", {}, center);
        quad.SetReceiveShadows(receives);
        // The local results go away at the end of the call, so the node is copied. A deque doesn't
        // move its elements when one is added at the end, which keeps the node addresses given out
        // earlier valid.
        nodes.push_back(results.nodes[0]);
        // The block is a header followed directly by the additional light indices, so the buffer
        // takes the header size plus 4 bytes for each light, 16 more for four lights.
        std::vector<uint8_t> block(sizeof(ForwardLightsBlock) + sizeof(int32_t) * additional.size());
        ForwardLightsBlock& lights = *reinterpret_cast<ForwardLightsBlock*>(block.data());
        lights.mainLight = mainLight;
        lights.addLightCount = static_cast<int32_t>(additional.size());
        lights.vertexLightCount = 0;
        for (size_t i = 0; i < additional.size(); ++i)
            lights.GetLights()[i] = additional[i];
        // Repeated calls add to the same gathering, with the object index counting up, as if the
        // objects belonged to one frame.
        GatherForwardShadows(gathering,
                             ForwardShadowObject{.objectIndex = static_cast<int>(nodes.size()) - 1,
                                                 .node = &nodes.back(),
                                                 .lights = &lights,
                                                 .additivePassesUseShadows = additiveShadows},
                             active, shadowData, worldToCamera);
    }

    ActiveLights active;
    ShadowCullData shadowData;
    Matrix4x4f worldToCamera;
    std::deque<VisibleNode> nodes;
    ForwardShadowGathering gathering;
};

TEST_F(ForwardShadowGatheringTest, TheFirstShadowedMainLightOfAReceiverIsTheMainShadowLight)
{
    const int unshadowed = AddLight(kLightDirectional, kShadowNone, Vector3f(0, 0, 0));
    const int first = AddLight(kLightDirectional, kShadowHard, Vector3f(0, 0, 0));
    const int second = AddLight(kLightDirectional, kShadowSoft, Vector3f(0, 0, 0));
    // A main light without shadows never becomes the main shadow light.
    Gather(unshadowed, {}, Vector3f(0, 0, 5));
    EXPECT_EQ(gathering.mainShadow.light, nullptr);
    // Nor does the shadowed main light of an object that does not receive shadows.
    Gather(first, {}, Vector3f(0, 0, 5), false);
    EXPECT_EQ(gathering.mainShadow.light, nullptr);
    Gather(first, {}, Vector3f(1, 0, 5));
    ASSERT_EQ(gathering.mainShadow.light, &active.lights[first]);
    // A second shadowed main light on another object gets no map of its own and leaves the bounds.
    Gather(second, {}, Vector3f(-10, 0, 5));
    EXPECT_EQ(gathering.mainShadow.light, &active.lights[first]);
    EXPECT_TRUE(gathering.entries.empty());
    Gather(first, {}, Vector3f(4, 0, 5));
    // A quad reaches 1 to each side of its centre, so those at x 1 and 4 join to x 0..5. Had the
    // quad at -10 with the second light been counted, the minimum would be -11.
    EXPECT_EQ(gathering.mainShadow.receiverBounds.GetMin(), Vector3f(0, -1, 4));
    EXPECT_EQ(gathering.mainShadow.receiverBounds.GetMax(), Vector3f(5, 1, 6));
    // Every object within range receives, whatever its lights.
    EXPECT_EQ(gathering.receivers.size(), 5u);
}

TEST_F(ForwardShadowGatheringTest, AdditionalShadowedLightsGetOneEntryUnlessWhollyBeyondTheShadowDistance)
{
    const int near = AddLight(kLightPoint, kShadowHard, Vector3f(0, 0, 10));
    const int far = AddLight(kLightSpot, kShadowHard, Vector3f(0, 0, 30));
    const int farSun = AddLight(kLightDirectional, kShadowHard, Vector3f(0, 0, 300));
    const int unshadowed = AddLight(kLightPoint, kShadowNone, Vector3f(0, 0, 10));
    // The shadow distance is 20 and the ranges are 5. The near light starts at 5 and stays, the
    // spot starts at 25 and is dropped, the sun stays in spite of its position at 300, and the
    // last one casts no shadows. That leaves two entries, in the order of the list.
    Gather(-1, {near, far, farSun, unshadowed}, Vector3f(0, 0, 5));
    ASSERT_EQ(gathering.entries.size(), 2u);
    EXPECT_EQ(gathering.entries[0].light, &active.lights[near]);
    EXPECT_EQ(gathering.entries[1].light, &active.lights[farSun]);
    // The same light grows its entry's bounds.
    Gather(-1, {near}, Vector3f(3, 0, 5));
    ASSERT_EQ(gathering.entries.size(), 2u);
    // The first quad ends at x 1 and the new one, centred on 3, at x 4; the entry grows and no
    // second one is made for the same light.
    EXPECT_EQ(gathering.entries[0].receiverBounds.GetMax(), Vector3f(4, 1, 6));
    // Without shadow keywords in its additive passes an object adds no entries.
    const int other = AddLight(kLightPoint, kShadowHard, Vector3f(0, 0, 8));
    // This light would qualify by type and distance, so the flag for additive passes is the one
    // reason it is left out.
    Gather(-1, {other}, Vector3f(0, 0, 5), true, false);
    EXPECT_EQ(gathering.entries.size(), 2u);
}

// ---- blur ----

TEST(ShadowBlur, TheSpreadGrowsWithTheScreenUpToTwice)
{
    // The factor stays at 1 up to 640 x 480 and has reached its limit of 2 at 1024 x 768.
    EXPECT_EQ(CalculateShadowBlurScreenFactor(480.0f, 320.0f), 1.0f);
    EXPECT_EQ(CalculateShadowBlurScreenFactor(640.0f, 480.0f), 1.0f);
    EXPECT_EQ(CalculateShadowBlurScreenFactor(1024.0f, 768.0f), 2.0f);
    // Softness 4 through the rotated shader: radius 3.2.
    const Vector4f tap0 = CalculateShadowBlurOffset(0, 4.0f * 0.8f, 0.01f, 0.02f);
    EXPECT_FLOAT_EQ(tap0.x, -0.957152f * 3.2f * 0.01f);
    EXPECT_FLOAT_EQ(tap0.y, -0.387798f * 3.2f * 0.02f);
    const Vector4f params = CalculateShadowBlurParams(100.0f, 1.0f);
    EXPECT_FLOAT_EQ(params.x, 0.002f);
    EXPECT_FLOAT_EQ(params.y, 0.04f);
    EXPECT_EQ(params.z, 0.0f);
}

TEST_F(ShadowCullingTest, WithoutBlurShadersTheCollectedTextureIsUsedAsItIs)
{
    RenderTexture* const collected = GetTempBufferManager().GetTempBuffer(16, 16, kDepthFormatNone, kRTFormatARGB32, 0,
                                                                          kRTReadWriteLinear, 1);
    ASSERT_NE(collected, nullptr);
    // The result is the very texture passed in, so it is released once below, under its first
    // name.
    EXPECT_EQ(BlurScreenShadowMap(collected, 100.0f, 4.0f, 1.0f), collected);
    GetTempBufferManager().ReleaseTempBuffer(collected);
}
}

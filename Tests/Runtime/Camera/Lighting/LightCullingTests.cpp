/*
 * Checks which lights survive culling against one camera, in what order, and with what flags, fade
 * and rect. Records describe the scene as it was at the call, so a test that changes a light or a
 * mask culls again before it looks. The second fixture hands the culled list to the per-renderer
 * step, whose results are indices into that list. Positions and ranges are chosen against the near
 * plane at 0.3 and the far plane at 1000.
 */
#include <cmath>
#include <vector>

#include "LightFixture.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Math/ProjectionPlanes.h"

namespace
{
class LightCulling : public LightFixture
{
protected:
    void SetUp() override
    {
        LightFixture::SetUp();
        camera = &MakeCamera();
    }

    // A point outside the camera's right plane by the distance, at depth 50.
    Vector3f OutsideRightPlane(float distance) const
    {
        Plane planes[6];
        ExtractProjectionPlanes(camera->GetWorldToClipMatrix(), planes);
        const Plane& right = planes[kPlaneFrustumRight];
        // On the plane at y = 0, z = 50: n.x x + n.z 50 + d = 0.
        const Vector3f onPlane(-(right.normal.z * 50.0f + right.distance) / right.normal.x, 0.0f, 50.0f);
        // Plane normals point into the frustum, so moving against the normal leads outwards. With
        // a unit normal the result lies exactly the given distance outside, which lets tests state
        // distances in light ranges.
        return onPlane - right.normal * distance;
    }

    Camera* camera = nullptr;
};

// (type, offscreen) of every record, in order.
std::vector<std::pair<int, bool>> Groups(const ActiveLights& lights)
{
    std::vector<std::pair<int, bool>> groups;
    for (const ActiveLight& record : lights.lights)
        groups.emplace_back(record.lightType, record.isOffscreen);
    return groups;
}

TEST_F(LightCulling, DimLightsAreNeverActive)
{
    Light& light = MakeLight(kLightPoint, Vector3f(0.0f, 0.0f, 10.0f));
    // The limit is inclusive: 0.01 still gives a record, 0.009 does not. The same light is reused,
    // so each cull must read the intensity afresh.
    const struct
    {
        float intensity;
        size_t records;
    } cases[] = {{0.009f, 0}, {0.01f, 1}, {0.0f, 0}, {1.0f, 1}};
    for (const auto& c : cases)
    {
        light.SetIntensity(c.intensity);
        EXPECT_EQ(Cull(*camera).lights.size(), c.records) << c.intensity;
    }
}

TEST_F(LightCulling, LightsOutsideTheCameraMaskOrBakedOnlyAreSkipped)
{
    Light& masked = MakeLight(kLightPoint, Vector3f(0.0f, 0.0f, 10.0f));
    masked.SetCullingMask(1u << 4);
    camera->SetCullingMask(~(1u << 4));
    Light& baked = MakeLight(kLightDirectional);
    // The flag and the baked-only mode together hide the light. With the mode back on auto below,
    // the flag alone no longer does.
    baked.SetActuallyLightmapped(true);
    baked.SetLightmappingMode(kLightmappingBakedOnly);
    MakeLight(kLightArea);
    EXPECT_TRUE(Cull(*camera).lights.empty());
    baked.SetLightmappingMode(kLightmappingAuto);
    const ActiveLights lights = Cull(*camera);
    ASSERT_EQ(lights.lights.size(), 1u);
    EXPECT_EQ(lights.lights[0].lightmappingMode, 1);
}

TEST_F(LightCulling, TheEarlierOfEquallyImportantDirectionalLightsIsMain)
{
    Light& notImportant = MakeLight(kLightDirectional);
    notImportant.SetIntensity(5.0f);
    notImportant.SetRenderMode(kLightRenderModeNotImportant);
    Light& first = MakeLight(kLightDirectional);
    Light& second = MakeLight(kLightDirectional);
    const ActiveLights lights = Cull(*camera);
    ASSERT_TRUE(lights.hasMainLight);
    EXPECT_EQ(lights.numDirLights, 3);
    ASSERT_EQ(lights.lights.size(), 3u);
    // The main light moves to the front and the other two keep the order they were made in. The
    // first of the equal pair wins, so a later light must be strictly more important to replace
    // it; intensity 5 does not help a light marked not important.
    EXPECT_EQ(lights.lights[0].light, &first);
    EXPECT_EQ(lights.lights[1].light, &notImportant);
    EXPECT_EQ(lights.lights[2].light, &second);
    EXPECT_EQ(lights.lights[0].screenRect, Rectf(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(LightCulling, ShadowsMakeADirectionalLightMoreImportant)
{
    // The plain light is made first and would win a tie, so the shadowed one has to rank strictly
    // higher despite the other's intensity of 4.
    MakeLight(kLightDirectional).SetIntensity(4.0f);
    Light& shadowed = MakeLight(kLightDirectional);
    shadowed.SetShadowType(kShadowHard);
    const ActiveLights lights = Cull(*camera);
    ASSERT_TRUE(lights.hasMainLight);
    EXPECT_EQ(lights.lights[0].light, &shadowed);
}

TEST_F(LightCulling, OnlyNotImportantDirectionalLightsGiveNoMainLight)
{
    MakeLight(kLightDirectional).SetRenderMode(kLightRenderModeNotImportant);
    const ActiveLights lights = Cull(*camera);
    EXPECT_FALSE(lights.hasMainLight);
    EXPECT_EQ(lights.numDirLights, 1);
}

TEST_F(LightCulling, RecordsComeInGroupOrder)
{
    // The making order differs from the expected one, so the groups can't come from it. At 3 units
    // outside with range 2, the off-screen lights are 1.5 ranges away, near enough to be kept.
    MakeLight(kLightPoint, OutsideRightPlane(3.0f)).SetRange(2.0f);
    Light& spotOut = MakeLight(kLightSpot, OutsideRightPlane(3.0f), LookRotation(Vector3f(1.0f, 0.0f, 0.0f)));
    spotOut.SetRange(2.0f);
    MakeLight(kLightPoint, Vector3f(0.0f, 0.0f, 20.0f)).SetRange(5.0f);
    MakeLight(kLightDirectional);
    MakeLight(kLightSpot, Vector3f(0.0f, 0.0f, 5.0f));
    MakeLight(kLightDirectional).SetIntensity(2.0f);

    const ActiveLights lights = Cull(*camera);
    const std::vector<std::pair<int, bool>> expected = {{kLightDirectional, false}, {kLightDirectional, false}, {kLightSpot, false},
                                                        {kLightPoint, false},       {kLightSpot, true},         {kLightPoint, true}};
    EXPECT_EQ(Groups(lights), expected);
    EXPECT_EQ(lights.lights[0].light->GetIntensity(), 2.0f);
    EXPECT_EQ(lights.numDirLights, 2);
    EXPECT_EQ(lights.numSpotLights, 1);
    EXPECT_EQ(lights.numPointLights, 1);
    EXPECT_EQ(lights.numOffScreenSpotLights, 1);
    EXPECT_EQ(lights.numOffScreenPointLights, 1);
}

TEST_F(LightCulling, LightsJustOutsideTheViewFadeWithTheirDistance)
{
    // Past the plane the weight falls in a straight line, fade = 2 - distance / range: 1.2 ranges
    // give 0.8 and 1.5 give 0.5. At 2 ranges the weight reaches 0 and the record is dropped
    // instead of being kept with no effect.
    const struct
    {
        float radii;
        bool kept;
        float fade;
    } cases[] = {{1.5f, true, 0.5f}, {1.2f, true, 0.8f}, {2.0f, false, 0.0f}, {2.5f, false, 0.0f}};
    for (const auto& c : cases)
    {
        Light& light = MakeLight(kLightPoint, OutsideRightPlane(c.radii * 2.0f));
        light.SetRange(2.0f);
        const ActiveLights lights = Cull(*camera);
        ASSERT_EQ(lights.lights.size(), c.kept ? 1u : 0u) << c.radii;
        if (c.kept)
        {
            EXPECT_TRUE(lights.lights[0].isOffscreen);
            EXPECT_FALSE(lights.lights[0].hasScreenRect);
            EXPECT_NEAR(lights.lights[0].fade, c.fade, 1e-4f) << c.radii;
            EXPECT_EQ(lights.numOffScreenPointLights, 1);
        }
        // Every pass makes a new light, so the old one is switched off to keep the next record
        // count at 0 or 1.
        light.SetEnabled(false);
    }
}

TEST_F(LightCulling, AVolumeBehindTheNearPlaneIsOffscreenAtFullWeight)
{
    // The sphere ends at z = 0.2, short of the near plane at 0.3. The centre is 1.3 units behind
    // that plane, about 1.08 ranges, which would fade to 0.92 by the side-plane rule; the near
    // plane leaves the weight at 1.
    MakeLight(kLightPoint, Vector3f(0.0f, 0.0f, -1.0f)).SetRange(1.2f);
    const ActiveLights lights = Cull(*camera);
    ASSERT_EQ(lights.lights.size(), 1u);
    EXPECT_TRUE(lights.lights[0].isOffscreen);
    EXPECT_EQ(lights.lights[0].fade, 1.0f);
    EXPECT_TRUE(lights.lights[0].nearClipped);
}

TEST_F(LightCulling, OnscreenPointLightGetsItsRectAndBounds)
{
    MakeLight(kLightPoint, Vector3f(0.0f, 0.0f, 20.0f)).SetRange(2.0f);
    const ActiveLights lights = Cull(*camera);
    ASSERT_EQ(lights.lights.size(), 1u);
    const ActiveLight& record = lights.lights[0];
    EXPECT_TRUE(record.hasScreenRect);
    EXPECT_FALSE(record.isOffscreen);
    EXPECT_FALSE(record.nearClipped);
    EXPECT_FALSE(record.farClipped);
    // A cube centred on the view axis: symmetric about the centre.
    EXPECT_NEAR(record.screenRect.x + record.screenRect.width * 0.5f, 0.5f, 1e-5f);
    EXPECT_NEAR(record.screenRect.y + record.screenRect.height * 0.5f, 0.5f, 1e-5f);
    EXPECT_GT(record.screenRect.width, 0.1f);
    EXPECT_LT(record.screenRect.width, 0.5f);
    EXPECT_EQ(record.bounds, AABB(Vector3f(0.0f, 0.0f, 20.0f), Vector3f(2.0f, 2.0f, 2.0f)));
}

TEST_F(LightCulling, ASpotStartingBeyondTheFarPlaneKeepsItsRecordWithoutRect)
{
    // The apex is 10 units past the far plane and the cone points further away, yet the light
    // stays in the on-screen group. Readers of the list must check hasScreenRect before they use
    // the rect, which is all zero here.
    MakeLight(kLightSpot, Vector3f(0.0f, 0.0f, 1010.0f)).SetRange(30.0f);
    const ActiveLights lights = Cull(*camera);
    ASSERT_EQ(lights.lights.size(), 1u);
    EXPECT_EQ(lights.numSpotLights, 1);
    EXPECT_FALSE(lights.lights[0].isOffscreen);
    EXPECT_FALSE(lights.lights[0].hasScreenRect);
    EXPECT_EQ(lights.lights[0].screenRect, Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(lights.lights[0].farClipped);
}

class PerRendererLights : public LightCulling
{
protected:
    std::vector<int> Indices(const ActiveLights& lights, const RendererLightCullInput& renderer) const
    {
        dynamic_array<int> indices(kMemTempAlloc);
        CullPerRendererLights(lights, renderer, indices);
        return std::vector<int>(indices.begin(), indices.end());
    }
    // A cube with the half size extent. The matrix only translates, so both boxes have equal
    // extents; box fields and matrix must describe the same cube.
    static RendererLightCullInput Box(const Vector3f& center, float extent)
    {
        RendererLightCullInput renderer;
        renderer.worldAABB = AABB(center, Vector3f(extent, extent, extent));
        renderer.localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(extent, extent, extent));
        renderer.localToWorld.SetTranslate(center);
        return renderer;
    }
};

TEST_F(PerRendererLights, LightmappedRenderersWithoutDualLightmapsLoseBakedLights)
{
    Light& baked = MakeLight(kLightDirectional);
    baked.SetActuallyLightmapped(true);
    MakeLight(kLightDirectional).SetIntensity(0.5f);
    const ActiveLights lights = Cull(*camera);
    ASSERT_EQ(lights.lights.size(), 2u);
    ASSERT_EQ(lights.lights[0].lightmappingMode, 1);
    RendererLightCullInput renderer = Box(Vector3f(0.0f, 0.0f, 10.0f), 1.0f);
    EXPECT_EQ(Indices(lights, renderer), (std::vector<int>{0, 1}));
    // A lightmapped renderer already has the baked light in its map, so index 0 goes. With dual
    // lightmaps the light comes back.
    renderer.lightmapped = true;
    EXPECT_EQ(Indices(lights, renderer), (std::vector<int>{1}));
    renderer.dualLightmaps = true;
    EXPECT_EQ(Indices(lights, renderer), (std::vector<int>{0, 1}));
}

TEST_F(PerRendererLights, PointLightsReachRenderersWithinTheirRange)
{
    MakeLight(kLightPoint, Vector3f(0.0f, 0.0f, 10.0f)).SetRange(2.0f);
    const ActiveLights lights = Cull(*camera);
    // The sphere reaches z = 12. A box at 12.2 starts at 11.7 and is lit; one at 13 starts at 12.5
    // and is not. The third box has its nearest corner at offset (1.2, 1.2, 1.2), about 2.08 from
    // the light, just over the range of 2.
    const struct
    {
        Vector3f center;
        uint32_t layerMask;
        bool lit;
    } cases[] = {
        {Vector3f(0.0f, 0.0f, 12.2f), 1u, true},
        {Vector3f(0.0f, 0.0f, 13.0f), 1u, false},
        {Vector3f(1.7f, 1.7f, 11.7f), 1u, false},  // inside the bounds box, outside the sphere
        {Vector3f(0.0f, 0.0f, 12.2f), 1u << 9, true},
    };
    for (const auto& c : cases)
    {
        RendererLightCullInput renderer = Box(c.center, 0.5f);
        renderer.layerMask = c.layerMask;
        EXPECT_EQ(Indices(lights, renderer).size(), c.lit ? 1u : 0u) << c.center.x << " " << c.center.z;
    }
    lights.lights[0].light->SetCullingMask(~(1u << 9));
    const ActiveLights masked = Cull(*camera);
    RendererLightCullInput renderer = Box(Vector3f(0.0f, 0.0f, 12.2f), 0.5f);
    renderer.layerMask = 1u << 9;
    EXPECT_TRUE(Indices(masked, renderer).empty());
}

TEST_F(PerRendererLights, ScaledRenderersTestThePointLightInLocalSpace)
{
    MakeLight(kLightPoint, Vector3f(0.0f, 0.0f, 10.0f)).SetRange(2.0f);
    const ActiveLights lights = Cull(*camera);
    // A local unit box scaled by 2 around (0, 0, 13): its world box reaches z = 11.
    RendererLightCullInput renderer;
    renderer.localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    renderer.worldAABB = AABB(Vector3f(0.0f, 0.0f, 13.0f), Vector3f(2.0f, 2.0f, 2.0f));
    renderer.localToWorld.SetTranslate(Vector3f(0.0f, 0.0f, 13.0f));
    renderer.localToWorld.Scale(Vector3f(2.0f, 2.0f, 2.0f));
    // Takes the range into local space: 2 * 0.5 = 1. The light sits at local z = (10 - 13) * 0.5 =
    // -1.5, which is 0.5 from the box face at -1, so it reaches.
    renderer.invScale = 0.5f;
    EXPECT_EQ(Indices(lights, renderer), (std::vector<int>{0}));
    // Matrix and world box move together. The box now starts at z = 12.5, and in local space the
    // light is at -2.25, 1.25 from the face, more than the local range of 1.
    renderer.localToWorld.SetTranslate(Vector3f(0.0f, 0.0f, 14.5f));
    renderer.localToWorld.Scale(Vector3f(2.0f, 2.0f, 2.0f));
    renderer.worldAABB = AABB(Vector3f(0.0f, 0.0f, 14.5f), Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(Indices(lights, renderer).empty()) << "2.5 units away: out of reach";
}

TEST_F(PerRendererLights, SpotLightsReachOnlyInsideTheirCone)
{
    MakeLight(kLightSpot, Vector3f(0.0f, 0.0f, 5.0f)).SetRange(10.0f);
    const ActiveLights lights = Cull(*camera);
    ASSERT_EQ(lights.numSpotLights, 1);
    EXPECT_EQ(Indices(lights, Box(Vector3f(0.0f, 0.0f, 10.0f), 0.5f)).size(), 1u);
    // Inside the cone's bounding box, but where the cone is still narrow.
    EXPECT_TRUE(Indices(lights, Box(Vector3f(2.2f, 0.0f, 6.0f), 0.3f)).empty());
    // The box ends at z = 3.5, before the apex at 5. It is within the range of 10, so distance
    // alone would let it in.
    EXPECT_TRUE(Indices(lights, Box(Vector3f(0.0f, 0.0f, 3.0f), 0.5f)).empty()) << "behind the spot";
}
}

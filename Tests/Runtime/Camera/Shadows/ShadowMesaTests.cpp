/*
 * Draws real shadow maps on the GL driver and checks the outcome. The first tests render the plane
 * and the box from above with a receiver shader written as text here, then compare a pixel inside
 * the expected shadow with a lit one. The projection tests skip the camera's render: they draw a
 * light's map directly, read back the matrices and the published projection parameters, and give
 * the map back to the pool. Quality settings are installed for each test, since the shadow
 * distance and cascade count come from them. A driver without the needed shadow support skips the
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Render/CameraRenderFixture.h"
#include "PlaneAndBoxScene.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/Camera/Shadows/Shadows.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

namespace
{
// White lit by the main light, darkened where its shadow map says the light is hidden; the
// caster pass writes depth only.
std::string ReceiverShader()
{
    const std::string vertex = "attribute vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
                               "uniform highp mat4 _Object2World;\n";
    // Builds one GLES program for a keyword set. Both stages live in one source, told apart by
    // VERTEX and FRAGMENT. The vertex stage takes the position to world space and on to shadow
    // space, and the fragment stage is the lookup passed in.
    const auto variant = [&](const char* keywords, const char* lookup) {
        return std::string("SubProgram \"gles \" { Keywords { ") + keywords + " } \"!!GLES\n#ifdef VERTEX\n" + vertex +
               "uniform highp mat4 _World2Shadow;\nvarying highp vec4 xlv_SHADOW;\n"
               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_SHADOW = _World2Shadow * (_Object2World * "
               "_glesVertex); }\n#endif\n#ifdef FRAGMENT\n" +
               lookup + "\n#endif\n\" } ";
    };
    const char* off = "void main() { gl_FragColor = vec4(1.0); }";
    // Compares by hand: a stored depth nearer to the light than this fragment means something is
    // in between, and the result drops from 1.0 to 0.25, about 64 out of 255.
    const char* depth =
        "uniform highp sampler2D _ShadowMapTexture;\nvarying highp vec4 xlv_SHADOW;\n"
        "void main() { highp float d = texture2D(_ShadowMapTexture, xlv_SHADOW.xy).r;\n"
        "gl_FragColor = vec4(vec3(d < xlv_SHADOW.z ? 0.25 : 1.0), 1.0); }";
    // Here the sampler does the comparison and returns the lit share, which mix maps to the same
    // 0.25 to 1.0 range, so the pixel checks hold with either variant.
    const char* native =
        "#extension GL_EXT_shadow_samplers : require\nuniform lowp sampler2DShadow _ShadowMapTexture;\nvarying highp vec4 xlv_SHADOW;\n"
        "void main() { lowp float lit = shadow2DEXT(_ShadowMapTexture, xlv_SHADOW.xyz);\n"
        "gl_FragColor = vec4(vec3(mix(0.25, 1.0, lit)), 1.0); }";
    std::string text = "Shader \"Test/Receiver\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } ";
    // The two shadowed variants differ in SHADOWS_NATIVE alone, so the test runs both on drivers
    // with comparison samplers and on those with plain depth textures.
    text += "Pass { Tags { \"LightMode\"=\"ForwardBase\" } Cull Off Program \"vp\" { " +
            variant("\"SHADOWS_OFF\"", off) + variant("\"SHADOWS_SCREEN\"", depth) +
            variant("\"SHADOWS_SCREEN\" \"SHADOWS_NATIVE\"", native) + "} } ";
    // The bias is multiplied by w, so that after the perspective divide each vertex has moved by
    // the same tamso_LightShadowBias.x in depth. Cull Off lets the flat squares cast whichever way
    // they face the light.
    text += "Pass { Tags { \"LightMode\"=\"ShadowCaster\" } Cull Off Offset 1, 1 Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
            "#ifdef VERTEX\n" +
            vertex +
            "uniform highp vec4 tamso_LightShadowBias;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; "
            "gl_Position.z += tamso_LightShadowBias.x * gl_Position.w; }\n#endif\n#ifdef FRAGMENT\n"
            "void main() { gl_FragColor = vec4(0.0); }\n#endif\n\" } } } ";
    return text + "} }";
}

class ShadowMesaTest : public CameraRenderFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the quality settings and the
        // scene exist only while it does.
        CameraRenderFixture::SetUp();
        m_Quality = static_cast<QualitySettings*>(Object::Produce(ClassID(QualitySettings), 0, kMemManager, kCreateObjectDefault));
        m_Quality->Reset();
        // A 16-pixel view gets a small map: keep the shadowed range near the plane.
        m_Quality->m_QualitySettings[static_cast<size_t>(m_Quality->m_CurrentQuality)].shadowDistance = 12.0f;
        SetManagerPtrInContext(kQualitySettingsSlot, m_Quality);
    }
    void TearDown() override
    {
        // The slot is emptied before the object is deleted, so the context never points at a dead
        // object.
        SetManagerPtrInContext(kQualitySettingsSlot, nullptr);
        DeleteObject(m_Quality);
        scene.Clear();
        CameraRenderFixture::TearDown();
    }

    // The plane and the box, both drawn with the receiver shader.
    void BuildPlaneAndBox(Camera& camera, Light& light, CullResults& results, float boxLeft = 0.5f)
    {
        scene.Fill(camera, light, MakeMaterial(MakeShader(ReceiverShader()), 1, 1, 1), results, boxLeft);
    }

    QualitySettings* m_Quality = nullptr;
    PlaneAndBoxScene scene;
};

TEST_F(ShadowMesaTest, ABoxOverAPlaneShadowsThePlaneUnderAShadowedDirectionalLight)
{
    if (!CheckPlatformSupportsShadows())
        GTEST_SKIP() << "the driver lacks depth textures or cube targets";
    // Looking straight down on the plane from 10 above; screen up is +z.
    Camera& camera = MakeCamera(Vector3f(0.0f, 10.0f, 0.0f));
    // A quarter turn about x: forward goes from +z to -y and up from +y to +z.
    camera.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
    camera.SetFov(60.0f);
    camera.SetRenderingPath(kRenderPathForward);
    camera.SetClearFlags(kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));

    // The light travels down and towards -x at 45 degrees: the box's shadow lies 2 to its -x side.
    Light& light = static_cast<Light&>(AddComponentOfClass(MakeGameObject("Sun"), ClassID(Light)));
    light.SetType(kLightDirectional);
    ShadowSettings settings;
    settings.m_Type = kShadowHard;
    settings.m_Resolution = 3;
    light.SetShadowSettings(settings);
    // Forward x is 2(xz + wy) = 2(0.0732 - 0.4268) = -0.707 and forward y is 2(yz - wx) =
    // 2(-0.1768 - 0.1768) = -0.707, with z at 0.
    light.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.2705981f, -0.6532815f, 0.2705981f, 0.6532815f));
    // The light's direction is refreshed from its transform here; the asserts below confirm it
    // before anything is drawn, so a wrong direction isn't mistaken for a wrong shadow.
    light.UpdateTransformCache();
    ASSERT_NEAR(light.GetForwardDirection().x, -0.7071f, 1e-3f);
    ASSERT_NEAR(light.GetForwardDirection().y, -0.7071f, 1e-3f);

    CullResults results;
    BuildPlaneAndBox(camera, light, results);

    camera.Render(results, kRenderFlagSetTargetAndViewport);

    // The plane is seen 10 below across 2 x 10 tan 30 = 11.5 units of the 16 pixels.
    const auto pixelOf = [this](float x, float z) {
        // Half the visible width at the plane's distance of 10, from half of the 60 degree field
        // of view: 5.77.
        const float half = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
        return std::pair<int, int>(static_cast<int>((x / half * 0.5f + 0.5f) * Size()),
                                   static_cast<int>((z / half * 0.5f + 0.5f) * Size()));
    };
    // The box spans x 0.5..2.5 at height 2, so its shadow covers x -1.5..0.5 on the plane. Seen
    // from 10 above, the box itself hides the plane from x 0.625 on, which leaves the shadow in
    // view. The point -0.6 falls on pixel 7 and -4 on pixel 2.
    const auto [shadowX, shadowY] = pixelOf(-0.6f, 0.0f);
    const auto [litX, litY] = pixelOf(-4.0f, 0.0f);
    const auto shadowed = Read(shadowX, shadowY);
    const auto lit = Read(litX, litY);
    EXPECT_TRUE(Near(lit, 255, 255, 255, 8)) << testing::PrintToString(lit);
    // A shadowed pixel is near 64 and a lit one near 255, so a gap of 100 tells them apart with
    // room for filtering and rounding.
    EXPECT_LT(shadowed.r + 100, lit.r) << testing::PrintToString(shadowed) << " vs " << testing::PrintToString(lit);
}
}

namespace
{
TEST_F(ShadowMesaTest, ABoxOutsideTheViewCastingIntoItShadowsThePlaneAndCountsAsVisible)
{
    if (!CheckPlatformSupportsShadows())
        GTEST_SKIP() << "the driver lacks depth textures or cube targets";
    Camera& camera = MakeCamera(Vector3f(0.0f, 10.0f, 0.0f));
    camera.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
    camera.SetFov(60.0f);
    camera.SetRenderingPath(kRenderPathForward);
    camera.SetClearFlags(kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    Light& light = static_cast<Light&>(AddComponentOfClass(MakeGameObject("Sun"), ClassID(Light)));
    light.SetType(kLightDirectional);
    ShadowSettings settings;
    settings.m_Type = kShadowHard;
    settings.m_Resolution = 3;
    light.SetShadowSettings(settings);
    light.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.2705981f, -0.6532815f, 0.2705981f, 0.6532815f));
    light.UpdateTransformCache();

    // At height 2 the view reaches x 8 tan 30 = 4.6: the box over x 6.5..8.5 is outside it and
    // the view's culling leaves it out, while its shadow falls on the plane over x 4.5..6.5.
    CullResults results;
    BuildPlaneAndBox(camera, light, results, 6.5f);
    // Takes the box out of the visible nodes along with its light index and end offset, leaving
    // offsets 0, 1. The scene parameters still list it, which is how the shadow culling can find
    // it as a caster.
    results.nodes.pop_back();
    results.lightIndices.pop_back();
    results.lightIndexOffsets.pop_back();
    // The renderer scene holds the plane and the box as its nodes 0 and 1.
    InitializeRendererScene();
    // The renderers come plane first, and adding them in that order to the new scene makes the box
    // node 1, the index read below.
    for (const std::unique_ptr<TriangleRenderer>& renderer : scene.Renderers())
        GetRendererScene().AddRenderer(*renderer);
    camera.Render(results, kRenderFlagSetTargetAndViewport);
    // Read before the clean-up, which takes the scene away. The box is no longer among the visible
    // nodes, so a set flag means it was reached as a caster.
    const uint8_t boxVisibility = GetRendererScene().GetVisibility(1);
    CleanupRendererScene();

    // Tests one bit, as other visibility flags may be set beside it.
    EXPECT_NE(boxVisibility & kVisibleThisFrame, 0) << static_cast<int>(boxVisibility);
    // x 5 and x -4 on the plane, seen across 2 x 10 tan 30 = 11.5 units of the 16 pixels.
    const Pixel shadowed = Read(14, Size() / 2);
    const Pixel lit = Read(2, Size() / 2);
    EXPECT_TRUE(Near(lit, 255, 255, 255, 8)) << testing::PrintToString(lit);
    EXPECT_LT(shadowed.r + 100, lit.r) << testing::PrintToString(shadowed) << " vs " << testing::PrintToString(lit);
}
}

namespace
{
// Shadow maps drawn straight for one light over the plane and the box, seen from above; the
// near and far planes of the light's projection as the casters' shaders see them.
class ShadowProjectionTest : public ShadowMesaTest
{
protected:
    Camera& MakeTopCamera()
    {
        // Rendering path and clear settings are left out because this camera isn't rendered; it
        // just serves the shadow culling.
        Camera& camera = MakeCamera(Vector3f(0.0f, 10.0f, 0.0f));
        camera.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
        camera.SetFov(60.0f);
        return camera;
    }
    Light& MakeShadowedLight(LightType type, const Vector3f& position, float range)
    {
        Light& light = static_cast<Light&>(AddComponentOfClass(MakeGameObject("Lamp", position), ClassID(Light)));
        light.SetType(type);
        light.SetRange(range);
        light.SetSpotAngle(90.0f);
        ShadowSettings settings;
        settings.m_Type = kShadowHard;
        settings.m_Resolution = 0;
        light.SetShadowSettings(settings);
        // The same quarter turn as the camera's, so a spot light shines straight down on the box
        // and the plane.
        light.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
        light.UpdateTransformCache();
        return light;
    }
    // Draws the light's map; the matrices and the projection parameters it published.
    bool DrawMap(Camera& camera, Light& light, Matrix4x4f matrices[kMaxShadowCascades], Vector4f& projectionParams)
    {
        CullResults results;
        BuildPlaneAndBox(camera, light, results);
        // Uses the one light that the scene put into the results, with the plane's box as the
        // receiver bounds. A null result means no map was drawn.
        RenderTexture* const map = RenderShadowMaps(results.shadowCullData, results.activeLights.lights[0],
                                                    MinMaxAABB(scene.PlaneBounds().GetMin(), scene.PlaneBounds().GetMax()), matrices);
        // The map is unbound before it goes back to the pool, since a released buffer may be
        // handed out again.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        if (map == nullptr)
            return false;
        GetTempBufferManager().ReleaseTempBuffer(map);
        FastPropertyName name;
        name.Init("_ShadowProjectionParams");
        // Drawing the map leaves the parameters in the global properties, so they can be looked up
        // by name afterwards. They are copied out, as the pointer belongs to the global sheet.
        const Vector4f* const params = ShaderScript::GetGlobalProperties()->FindVector(name.index);
        if (params == nullptr)
            return false;
        projectionParams = *params;
        return true;
    }
};
}

// A spot light's projection runs from 0.04 of its range to its range; a point light's from
// 0.01 (or 0.01 of a range below 1) to 1.01 times its range.
TEST_F(ShadowProjectionTest, SpotAndPointShadowsTakeTheirNearAndFarPlanesFromTheRange)
{
    if (!CheckPlatformSupportsShadows())
        GTEST_SKIP() << "the driver lacks depth textures or cube targets";
    Camera& camera = MakeTopCamera();
    Matrix4x4f matrices[kMaxShadowCascades];
    Vector4f params;
    // At range 20 the spot's near plane is 0.04 x 20 = 0.8, while the point light keeps 0.01 and
    // ends at 1.01 x 20 = 20.2. At range 0.5 the near plane shrinks to 0.01 x 0.5 = 0.005 and the
    // far plane is 0.505.
    const struct
    {
        LightType type;
        float range;
        Vector4f expected;
    } cases[] = {
        {kLightSpot, 20.0f, Vector4f(0.0f, 0.8f, 20.0f, 0.0f)},
        {kLightPoint, 20.0f, Vector4f(0.0f, 0.01f, 20.2f, 0.0f)},
        {kLightPoint, 0.5f, Vector4f(0.0f, 0.005f, 0.505f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        // Each light hangs over x 1.5, the middle of the box. With a range of 0.5 it must sit at
        // 2.3, just 0.3 above the box, or the box would be out of its reach.
        Light& light = MakeShadowedLight(c.type, Vector3f(1.5f, c.range < 1.0f ? 2.3f : 6.0f, 0.0f), c.range);
        ASSERT_TRUE(DrawMap(camera, light, matrices, params)) << c.type << " " << c.range;
        EXPECT_EQ(params.x, 0.0f);
        EXPECT_NEAR(params.y, c.expected.y, 1e-6f) << c.type << " " << c.range;
        EXPECT_NEAR(params.z, c.expected.z, 1e-5f) << c.type << " " << c.range;
        EXPECT_EQ(params.w, 0.0f);
        // Switched off so that the next case doesn't run beside a light that is still enabled.
        light.SetEnabled(false);
    }
}

// On the GLES2 device a directional light draws one cascade whatever the quality asks for.
TEST_F(ShadowProjectionTest, TheGLES2DeviceDrawsOneCascade)
{
    if (!CheckPlatformSupportsShadows())
        GTEST_SKIP() << "the driver lacks depth textures or cube targets";
    // The single cascade is a rule of this device, so the test first makes sure it runs on it.
    ASSERT_EQ(GetGfxDevice().GetRenderer(), 8);
    // Asking for four is what gives the check meaning: with a setting of one, a single matrix
    // would prove nothing.
    m_Quality->m_QualitySettings[static_cast<size_t>(m_Quality->m_CurrentQuality)].shadowCascades = 4;
    Camera& camera = MakeTopCamera();
    Light& sun = MakeShadowedLight(kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), 10.0f);
    Matrix4x4f matrices[kMaxShadowCascades];
    Vector4f params;
    ASSERT_TRUE(DrawMap(camera, sun, matrices, params));
    Matrix4x4f zero;
    zero.SetZero();
    // The first matrix must have been written and the others must be zero. The comparison is by
    // bytes, so even a negative zero would count as a difference.
    EXPECT_NE(std::memcmp(matrices[0].GetPtr(), zero.GetPtr(), sizeof(float) * 16), 0);
    for (int i = 1; i < kMaxShadowCascades; ++i)
        EXPECT_EQ(std::memcmp(matrices[i].GetPtr(), zero.GetPtr(), sizeof(float) * 16), 0) << i;
}

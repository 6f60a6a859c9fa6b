/*
 * Checks a single light component from its settings to the values derived from them: cone terms,
 * attenuation, cookie matrix, shader keyword and the record sent for vertex lighting. Setters may
 * store raw values that a later consistency pass clamps, and some of them drop a cached vertex
 * record, so several tests depend on the order of calls. Other tests cover the light's place in
 * the manager's list and its serialized form, both as bytes and as a type tree. Lights come from
 * the shared fixture, while the textures, cubemaps and flares they refer to are made here.
 */
#include <cmath>
#include <cstring>
#include <functional>

#include "LightFixture.h"
#include "LogCapture.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// The makers reset each new object before using it and pass it to Track, so tests work with plain
// references.
class LightComponent : public LightFixture
{
protected:
    Texture2D& MakeTexture(int width, int height)
    {
        Texture2D& texture = static_cast<Texture2D&>(Track(*Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault)));
        texture.Reset();
        // EXPECT is used because ASSERT returns without a value and cannot be used in a function
        // that returns a reference.
        EXPECT_TRUE(texture.AllocateImage(width, height, kTexFormatRGBA32, 0, 1));
        return texture;
    }
    Cubemap& MakeCubemap(int size)
    {
        Cubemap& cubemap = static_cast<Cubemap&>(Track(*Object::Produce(ClassID(Cubemap), 0, kMemBaseObject, kCreateObjectDefault)));
        cubemap.Reset();
        // The size is passed as both width and height, since the faces of a cubemap are square.
        EXPECT_TRUE(cubemap.InitTexture(size, size, kTexFormatRGBA32, false));
        return cubemap;
    }
    Flare& MakeFlare()
    {
        Flare& flare = static_cast<Flare&>(Track(*Object::Produce(ClassID(Flare), 0, kMemBaseObject, kCreateObjectDefault)));
        flare.Reset();
        return flare;
    }
};

TEST_F(LightComponent, ResetGivesAWhitePointLightAndKeepsCookieFlareAndBakedFlag)
{
    // The settings checked below are first moved away from their defaults, so a field that Reset
    // forgets would show. The light is directional because that type accepts a 2D cookie.
    Light& light = MakeLight(kLightDirectional);
    Texture2D& cookie = MakeTexture(8, 8);
    Flare& flare = MakeFlare();
    light.SetCookie(&cookie);
    light.SetFlare(&flare);
    light.SetActuallyLightmapped(true);
    light.SetColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    light.SetIntensity(3.0f);
    light.SetRange(2.0f);
    light.SetSpotAngle(80.0f);
    light.SetCookieSize(4.0f);
    light.SetRenderMode(kLightRenderModeImportant);
    light.SetCullingMask(5);
    light.SetLightmappingMode(kLightmappingBakedOnly);
    light.SetDrawHalo(true);
    ShadowSettings shadows;
    shadows.m_Type = kShadowSoft;
    shadows.m_Resolution = 2;
    shadows.m_Strength = 0.5f;
    shadows.m_Bias = 1.0f;
    shadows.m_Softness = 2.0f;
    shadows.m_SoftnessFade = 3.0f;
    light.SetShadowSettings(shadows);

    // Reset changes the type to point but does not check the cookie again. The 2D texture stays,
    // although SetCookie would refuse it on a point light.
    light.Reset();

    EXPECT_EQ(light.GetType(), kLightPoint);
    EXPECT_EQ(light.GetColor(), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(light.GetIntensity(), 1.0f);
    EXPECT_EQ(light.GetRange(), 10.0f);
    EXPECT_EQ(light.GetSpotAngle(), 30.0f);
    EXPECT_EQ(light.GetCookieSize(), 10.0f);
    EXPECT_EQ(light.GetRenderMode(), kLightRenderModeAuto);
    EXPECT_EQ(light.GetCullingMask(), 0xFFFFFFFFu);
    // Mode 1 is the default; the baked only mode set above is 2.
    EXPECT_EQ(light.GetLightmappingMode(), 1);
    EXPECT_FALSE(light.GetDrawHalo());
    const ShadowSettings& reset = light.GetShadowSettings();
    EXPECT_EQ(reset.m_Type, kShadowNone);
    EXPECT_EQ(reset.m_Resolution, -1);
    EXPECT_EQ(reset.m_Strength, 1.0f);
    EXPECT_EQ(reset.m_Bias, 0.05f);
    EXPECT_EQ(reset.m_Softness, 4.0f);
    EXPECT_EQ(reset.m_SoftnessFade, 1.0f);
    // These three survive Reset: the references to the cookie and the flare, and the flag that
    // says the light is already in the lightmaps.
    EXPECT_EQ(light.GetCookieID(), cookie.GetInstanceID());
    EXPECT_EQ(light.GetFlareID(), flare.GetInstanceID());
    EXPECT_TRUE(light.GetActuallyLightmapped());
}

TEST_F(LightComponent, DefaultSpotAngleGivesItsConeTerms)
{
    Light& light = MakeLight(kLightSpot);
    // The default cone is 30 degrees, so the half angle is 15: cot 15 = 3.7320508 and 1 / cos 15 =
    // 1.0352762.
    EXPECT_NEAR(light.GetCotanHalfSpotAngle(), 3.7320508f, 1e-5f);
    EXPECT_NEAR(light.GetInvCosHalfSpotAngle(), 1.0352762f, 1e-6f);
}

TEST_F(LightComponent, IntensityIsClampedToZeroToEight)
{
    Light& light = MakeLight(kLightPoint);
    const struct
    {
        // The setter itself clamps, so no consistency pass is needed: 9 is stored as 8 and -1 as
        // 0. The bound 8 is allowed.
        float set, stored;
    } cases[] = {{9.0f, 8.0f}, {-1.0f, 0.0f}, {3.5f, 3.5f}, {8.0f, 8.0f}};
    for (const auto& c : cases)
    {
        light.SetIntensity(c.set);
        EXPECT_EQ(light.GetIntensity(), c.stored) << c.set;
        // The light is white, so the red channel of the final colour equals the stored intensity.
        // It must be up to date right after the setter.
        EXPECT_EQ(light.GetFinalColor().r, c.stored) << "the final colour follows";
    }
}

TEST_F(LightComponent, LoadedValuesAreBroughtIntoRange)
{
    Light& light = MakeLight(kLightSpot);
    const struct
    {
        // The first row lies below the lower limits, the second above the upper ones, and the
        // third inside them, where nothing may change. The limits are 1 to 179 degrees for the
        // angle, 0 to 10 for the bias, 1 to 8 for the softness and 0.1 to 5 for its fade. The
        // range has a lower limit of 0.
        float angle, range, bias, softness, fade;
        float angleAfter, rangeAfter, biasAfter, softnessAfter, fadeAfter;
    } cases[] = {
        {0.5f, -3.0f, -1.0f, 0.5f, 0.05f, 1.0f, 0.0f, 0.0f, 1.0f, 0.1f},
        {200.0f, 5.0f, 11.0f, 9.0f, 6.0f, 179.0f, 5.0f, 10.0f, 8.0f, 5.0f},
        {45.0f, 0.5f, 0.2f, 2.0f, 1.5f, 45.0f, 0.5f, 0.2f, 2.0f, 1.5f},
    };
    for (const auto& c : cases)
    {
        light.SetSpotAngle(c.angle);
        light.SetRange(c.range);
        ShadowSettings shadows;
        shadows.m_Bias = c.bias;
        shadows.m_Softness = c.softness;
        shadows.m_SoftnessFade = c.fade;
        light.SetShadowSettings(shadows);
        // The clamping is expected after this call. SetSpotAngle alone keeps a value such as 200,
        // which the vertex cache test relies on.
        light.CheckConsistency();
        EXPECT_EQ(light.GetSpotAngle(), c.angleAfter);
        EXPECT_EQ(light.GetRange(), c.rangeAfter);
        EXPECT_EQ(light.GetShadowSettings().m_Bias, c.biasAfter);
        EXPECT_EQ(light.GetShadowSettings().m_Softness, c.softnessAfter);
        EXPECT_EQ(light.GetShadowSettings().m_SoftnessFade, c.fadeAfter);
    }
}

TEST_F(LightComponent, ValidityToRenderNeedsARangeAndASpotCone)
{
    Light& light = MakeLight(kLightPoint);
    const struct
    {
        // The smallest valid range depends on the type: a point light passes at 1e-8, while a spot
        // light needs 0.001 and a cone that is not close to zero as well. A directional light has
        // neither limit.
        LightType type;
        float range, angle;
        bool valid;
    } cases[] = {
        {kLightPoint, 0.0f, 30.0f, false},      {kLightPoint, 1e-8f, 30.0f, true},   {kLightPoint, 1e-9f, 30.0f, false},
        {kLightSpot, 0.0009f, 30.0f, false},    {kLightSpot, 0.001f, 30.0f, true},   {kLightSpot, 5.0f, 0.0009f, false},
        {kLightDirectional, 0.0f, 0.0f, true},
    };
    for (const auto& c : cases)
    {
        // One light is reused, so type, range and angle are all set again before the check; a
        // value left from the row before would change the answer.
        light.SetType(c.type);
        light.SetRange(c.range);
        light.SetSpotAngle(c.angle);
        EXPECT_EQ(light.IsValidToRender(), c.valid) << c.type << " " << c.range << " " << c.angle;
    }
}

TEST_F(LightComponent, CookiesOfTheWrongShapeAreDropped)
{
    Texture2D& square = MakeTexture(32, 32);
    Texture2D& wide = MakeTexture(64, 32);
    Cubemap& cube = MakeCubemap(8);
    const struct
    {
        // A point light takes a cubemap, a spot light a square 2D texture and a directional light
        // a 2D texture of either shape. A refused cookie leaves the light with the ID 0.
        LightType type;
        Texture* cookie;
        bool kept;
        const char* message;
    } cases[] = {
        {kLightPoint, &square, false, ""},
        {kLightPoint, &cube, true, ""},
        {kLightSpot, &cube, false, ""},
        {kLightSpot, &wide, false, "Spotlight cookies must be square (width and height must be equal)"},
        {kLightSpot, &square, true, ""},
        {kLightDirectional, &wide, true, ""},
        {kLightDirectional, &cube, false, ""},
    };
    for (const auto& c : cases)
    {
        // A new light for each row, so that a cookie kept by one row cannot be mistaken for the
        // result of the next.
        Light& light = MakeLight(c.type);
        // The capture starts after the light is made, so the log holds what SetCookie wrote.
        const LogCapture log;
        light.SetCookie(c.cookie);
        EXPECT_EQ(light.GetCookieID() != 0, c.kept) << c.type << " " << c.cookie->GetPixelWidth();
        // A row without a message expects that nothing at all is logged.
        if (c.message[0] == '\0')
        {
            EXPECT_EQ(log.Text(), "");
        }
        else
        {
            EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        }
    }
}

TEST_F(LightComponent, LightKindKeywordAndTextureFollowTypeAndCookie)
{
    Texture2D& square = MakeTexture(16, 16);
    Cubemap& cube = MakeCubemap(8);
    const struct
    {
        LightType type;
        Texture* cookie;
        // The keyword depends on the type and, for directional and point lights, on whether there
        // is a cookie. The matrix mode differs for a directional cookie but is the same for a
        // point light with and without one.
        int keyword;
        LightMatrixMode mode;
    } cases[] = {
        {kLightSpot, nullptr, 0, kLightMatrixSpot},
        {kLightDirectional, nullptr, 1, kLightMatrixDirectional},
        {kLightDirectional, &square, 2, kLightMatrixDirectionalCookie},
        {kLightPoint, nullptr, 3, kLightMatrixPoint},
        {kLightPoint, &cube, 4, kLightMatrixPoint},
    };
    for (const auto& c : cases)
    {
        Light& light = MakeLight(c.type);
        light.SetCookie(c.cookie);
        EXPECT_EQ(light.GetLightKeyword(), c.keyword);
        EXPECT_EQ(light.GetLightMatrixMode(), c.mode);
        if (c.cookie != nullptr)
        {
            EXPECT_EQ(light.GetLightTextureID(), c.cookie->GetInstanceID());
        }
        // The keyword set is global and keeps the bit of the row before. The loop below therefore
        // checks that this call clears the other four light bits as well as setting its own.
        light.SetLightKeyword();
        const ShaderKeywordSet& keywords = GetActiveShaderKeywords();
        for (int bit = 0; bit < 5; ++bit)
            EXPECT_EQ(keywords.IsEnabled(bit), bit == c.keyword) << bit;
    }
}

TEST_F(LightComponent, DirectionalCookieMatrixTilesByCookieSize)
{
    Light& light = MakeLight(kLightDirectional, Vector3f(1.0f, 2.0f, 3.0f), AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.7f));
    Matrix4x4f matrix;
    // A scale of 7 is a recognisable start value: if the call wrote anything, even an identity,
    // the comparison would fail.
    matrix.SetScale(Vector3f(7.0f, 7.0f, 7.0f));
    const Matrix4x4f untouched = matrix;
    light.ComputeLightMatrix(light.GetWorldToLocalMatrix(), matrix);
    EXPECT_TRUE(Matrix4x4f::CompareApproximately(matrix, untouched, 1e-9f)) << "no cookie: the matrix is left alone";

    Texture2D& cookie = static_cast<Texture2D&>(Track(*Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault)));
    cookie.Reset();
    ASSERT_TRUE(cookie.AllocateImage(8, 8, kTexFormatRGBA32, 0, 1));
    light.SetCookie(&cookie);
    light.ComputeLightMatrix(light.GetWorldToLocalMatrix(), matrix);
    // A point 10 units from the light along the light's own x axis. The light is moved and rotated
    // so that a matrix that ignores either would fail.
    const Vector3f alongX = Vector3f(1.0f, 2.0f, 3.0f) + RotateVectorByQuat(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.7f), Vector3f(10.0f, 0.0f, 0.0f));
    const Vector3f uv = matrix.MultiplyPoint3(alongX);
    // The cookie size is 10 and the light sits at the centre of a tile, so u = 10 / 10 + 0.5 = 1.5
    // and v = 0 / 10 + 0.5 = 0.5. Values above 1 are in the next tile.
    EXPECT_NEAR(uv.x, 1.5f, 1e-5f);
    EXPECT_NEAR(uv.y, 0.5f, 1e-5f);
    EXPECT_NEAR(uv.z, 0.0f, 1e-6f);
}

TEST_F(LightComponent, SpotMatrixPutsTheConeEdgeAtHalfATile)
{
    // The light is 5 units up and looks straight down, so its local z axis, the cone's axis, is
    // world -y.
    Light& light = MakeLight(kLightSpot, Vector3f(0.0f, 5.0f, 0.0f), LookRotation(Vector3f(0.0f, -1.0f, 0.0f)));
    light.SetRange(4.0f);
    light.SetSpotAngle(60.0f);
    Matrix4x4f matrix;
    light.ComputeLightMatrix(light.GetWorldToLocalMatrix(), matrix);
    // Three units down the axis, the cone's edge is 3 tan 30 to the side.
    const Vector3f local(3.0f * std::tan(30.0f * 3.1415927f / 180.0f), 0.0f, 3.0f);
    const Vector3f world = Vector3f(0.0f, 5.0f, 0.0f) + RotateVectorByQuat(LookRotation(Vector3f(0.0f, -1.0f, 0.0f)), local);
    const float x = matrix.MultiplyPoint3(world).x;
    // MultiplyPoint3 gives x before the perspective division, so w is worked out here from the
    // fourth row of the matrix.
    const float w = matrix.Get(3, 0) * world.x + matrix.Get(3, 1) * world.y + matrix.Get(3, 2) * world.z + matrix.Get(3, 3);
    // With range 4 and a half angle of 30 degrees, x is 1.73205 / 4 = 0.4330 and w is 0.75 * 2 *
    // 0.57735 = 0.8660, which gives 0.5. The offset to the middle of the tile is not part of this
    // matrix.
    EXPECT_NEAR(x / w, 0.5f, 1e-5f);
    EXPECT_NEAR(w, 3.0f / 4.0f * 2.0f * std::tan(30.0f * 3.1415927f / 180.0f), 1e-5f);
}

TEST_F(LightComponent, AttenuationFalloffFadesOutAtTheRange)
{
    const struct
    {
        // The curve is 1 / (1 + 25x), multiplied from 0.64 on by a linear fade that reaches 0 at x
        // = 1. At 0.64 this gives 1 / 17. At 0.82 the fade is (1 - 0.82) / 0.36 = 0.5 and the
        // curve 1 / 21.5. Beyond 1 the result stays 0 and does not turn negative.
        float x, value;
    } cases[] = {{0.0f, 1.0f}, {0.64f, 1.0f / 17.0f}, {0.82f, 0.5f / 21.5f}, {1.0f, 0.0f}, {1.5f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(LightAttenuationFalloff(c.x), c.value, 1e-6f) << c.x;
    Light& light = MakeLight(kLightPoint);
    light.SetRange(5.0f);
    // For a range of 5 the quadratic factor is 25 / (5 * 5) = 1, so the attenuation at 1 is 1 / (1
    // + 1) = 0.5.
    EXPECT_NEAR(light.AttenuationAt(1.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(LightQuadraticAttenuation(5.0f), 1.0f, 1e-6f);
}

TEST_F(LightComponent, DisablingLeavesTheManagerAndEnablingAppends)
{
    Light& a = MakeLight(kLightPoint);
    Light& b = MakeLight(kLightPoint);
    Light& c = MakeLight(kLightPoint);
    EXPECT_EQ(ManagerLights(), (std::vector<Light*>{&a, &b, &c}));
    // Disabling takes the light out of the manager's list and closes the gap without reordering
    // the others.
    b.SetEnabled(false);
    EXPECT_EQ(ManagerLights(), (std::vector<Light*>{&a, &c}));
    dynamic_array<Light*> listed(kMemTempAlloc);
    GetLightManager().GetLights(kLightPoint, 0, listed);
    EXPECT_EQ(std::vector<Light*>(listed.begin(), listed.end()), (std::vector<Light*>{&a, &c}));
    // An enabled light goes to the end and does not return to its old place, so code must not rely
    // on creation order.
    b.SetEnabled(true);
    EXPECT_EQ(ManagerLights(), (std::vector<Light*>{&a, &c, &b}));
}

TEST_F(LightComponent, GetLightsFiltersByTypeAndLayer)
{
    Light& point = MakeLight(kLightPoint);
    Light& masked = MakeLight(kLightPoint);
    // Clears bit 3 alone, so this light still reaches the other layers but not the one asked for
    // below. The spot light is left out by its type.
    masked.SetCullingMask(~(1u << 3));
    MakeLight(kLightSpot);
    dynamic_array<Light*> listed(kMemTempAlloc);
    GetLightManager().GetLights(kLightPoint, 3, listed);
    EXPECT_EQ(std::vector<Light*>(listed.begin(), listed.end()), (std::vector<Light*>{&point}));
}

TEST_F(LightComponent, VertexLightDataByType)
{
    // The rotation turns the light's forward axis to world +x, which is what the direction checks
    // below expect.
    Light& light = MakeLight(kLightSpot, Vector3f(1.0f, 2.0f, 3.0f), LookRotation(Vector3f(1.0f, 0.0f, 0.0f)));
    light.SetRange(5.0f);
    light.SetIntensity(2.0f);
    VertexLightData data{};
    light.GetVertexLightData(data);
    EXPECT_EQ(data.type, kLightSpot);
    // A w of 1 marks a position. The quadratic term is again 25 / (5 * 5) = 1, and the angle is
    // the full cone in degrees, not half of it.
    EXPECT_EQ((std::vector<float>(data.position, data.position + 4)), (std::vector<float>{1.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_NEAR(data.spotDirection[0], 1.0f, 1e-6f);
    EXPECT_EQ(data.spotDirection[3], 0.0f);
    EXPECT_NEAR(data.quadAtten, 1.0f, 1e-6f);
    EXPECT_EQ(data.spotAngle, 30.0f);
    EXPECT_EQ(data.color[0], 2.0f);
    EXPECT_EQ(data.range, 5.0f);

    // The same record is filled again, so fields that held spot values must be overwritten. The
    // position now holds the direction in which the light shines, with w = 0, and the angle of -1
    // means that there is no cone.
    light.SetType(kLightDirectional);
    light.GetVertexLightData(data);
    EXPECT_NEAR(data.position[0], 1.0f, 1e-6f);
    EXPECT_EQ(data.position[3], 0.0f);
    EXPECT_EQ(data.quadAtten, 0.0f);
    EXPECT_EQ(data.spotAngle, -1.0f);
}

// The device's spot term (the cosine of half the cone) after the light's cached vertex record was
// sent; a setter that drops the cache makes the next send rebuild the record from the settings.
TEST_F(LightComponent, SettersThatDropTheVertexCacheResendTheClampedCone)
{
    const ScopedMesaDevice device;
    const struct
    {
        const char* name;
        std::function<void(Light&)> set;
        // Several rows set a value the light already has, for example the spot type on a spot
        // light. The cache is thus dropped by the call itself and not by a change of value.
        bool dropsCache;
    } cases[] = {
        {"type", [](Light& l) { l.SetType(kLightSpot); }, true},
        {"color", [](Light& l) { l.SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)); }, true},
        {"intensity", [](Light& l) { l.SetIntensity(1.0f); }, true},
        {"range", [](Light& l) { l.SetRange(10.0f); }, true},
        {"cookieSize", [](Light& l) { l.SetCookieSize(10.0f); }, true},
        {"renderMode", [](Light& l) { l.SetRenderMode(kLightRenderModeImportant); }, true},
        {"alreadyLightmapped", [](Light& l) { l.SetActuallyLightmapped(true); }, true},
        {"cullingMask", [](Light& l) { l.SetCullingMask(1u); }, false},
        {"shadows", [](Light& l) { l.SetShadowType(kShadowHard); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Light& light = MakeLight(kLightSpot);
        // The setter keeps 200 degrees, so the first send caches a record with a half angle of
        // 100.
        light.SetSpotAngle(200.0f);
        light.SetupVertexLight(0, 1.0f);
        EXPECT_NEAR(device.Vector("tamso_LightAtten0").x, std::cos(100.0f * 3.1415927f / 180.0f), 1e-5f);
        // The cookie setter clamps the cone without dropping the cache.
        light.SetCookie(&MakeTexture(16, 16));
        light.SetupVertexLight(0, 1.0f);
        EXPECT_NEAR(device.Vector("tamso_LightAtten0").x, std::cos(100.0f * 3.1415927f / 180.0f), 1e-5f);
        c.set(light);
        light.SetupVertexLight(0, 1.0f);
        // If the cache was dropped, the record is rebuilt from the angle now clamped to 179, half
        // of which is 89.5. Otherwise the old record with 100 degrees is sent once more.
        const float expected = c.dropsCache ? 89.5f : 100.0f;
        EXPECT_NEAR(device.Vector("tamso_LightAtten0").x, std::cos(expected * 3.1415927f / 180.0f), 1e-5f);
    }
}

TEST_F(LightComponent, UnsupportedTypeLogsAndKeepsTheGeometry)
{
    Light& light = MakeLight(kLightPoint, Vector3f(4.0f, 5.0f, 6.0f));
    VertexLightData data{};
    // The first call fills the record while the light is still a valid point light. The second
    // call gets the same record, which must still hold that geometry.
    light.GetVertexLightData(data);
    // The value 7 matches none of the supported types, and the setter does not reject it.
    light.SetType(static_cast<LightType>(7));
    light.SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    const LogCapture log;
    light.GetVertexLightData(data);
    EXPECT_TRUE(log.Contains("Unsupported light type"));
    EXPECT_EQ(data.position[0], 4.0f);
    EXPECT_EQ(data.spotAngle, -1.0f);
    // The colour is brought up to date even though the type is unknown.
    EXPECT_EQ(data.color[0], 0.5f);
}

TEST_F(LightComponent, StreamEndsWithTheAlignedFlagsAndTheTrailingSettings)
{
    Light& light = MakeLight(kLightSpot);
    light.SetDrawHalo(true);
    light.SetRenderMode(kLightRenderModeNotImportant);
    light.SetCullingMask(0x1234);
    light.SetLightmappingMode(kLightmappingBakedOnly);
    const std::vector<uint8_t> bytes = WriteObject(light);
    // The offsets below are subtracted from an unsigned size, so a stream shorter than the 24
    // bytes of the tail would wrap around. The test stops here in that case.
    ASSERT_GE(bytes.size(), 24u);
    int32_t tail[3];
    // The last three fields are 4 bytes each: render mode, culling mask and lightmapping mode.
    // Copying them avoids reading integers from a byte address that may not be aligned.
    std::memcpy(tail, bytes.data() + bytes.size() - 12, 12);
    EXPECT_EQ(tail[0], kLightRenderModeNotImportant);
    EXPECT_EQ(tail[1], 0x1234);
    EXPECT_EQ(tail[2], 2);
    // halo, lightmapped, two bytes of padding, then the flare reference
    const size_t flags = bytes.size() - 12 - 8 - 4;
    EXPECT_EQ(bytes[flags], 1);
    EXPECT_EQ(bytes[flags + 1], 0);

    // The copy starts as a point light, so the spot type read below must come from the stream.
    Light& copy = MakeLight(kLightPoint);
    ReadObject(copy, bytes);
    EXPECT_EQ(copy.GetType(), kLightSpot);
    EXPECT_TRUE(copy.GetDrawHalo());
    EXPECT_EQ(copy.GetCullingMask(), 0x1234u);
    EXPECT_EQ(copy.GetLightmappingMode(), 2);
}

TEST_F(LightComponent, TheTypeTreeNamesEveryFieldWithItsTypeAndFlags)
{
    Light& light = MakeLight(kLightPoint);
    TypeTree tree;
    BuildObjectTypeTree(light, tree);
    EXPECT_STREQ("Light", tree.m_Type.c_str());
    EXPECT_EQ(3, tree.m_Version);
    // The names are compared in order, because the order of the tree is the order of the fields in
    // the stream. A moved field fails here even if its name and type are unchanged.
    EXPECT_EQ((std::vector<std::string>{"m_GameObject", "m_Enabled", "m_Type", "m_Color", "m_Intensity", "m_Range",
                                        "m_SpotAngle", "m_CookieSize", "m_Shadows", "m_Cookie", "m_DrawHalo",
                                        "m_ActuallyLightmapped", "m_Flare", "m_RenderMode", "m_CullingMask",
                                        "m_Lightmapping"}),
              ChildNames(tree));
    constexpr uint32_t kInherited = StoredNode::kInheritedFlags;
    EXPECT_TRUE(HasNodes(tree, {{"m_Type", "int", 0x800},
                                {"m_Color", "ColorRGBA", 0x800},
                                {"m_Intensity", "float", 0},
                                {"m_Range", "float", 0x800},
                                {"m_SpotAngle", "float", 0x800},
                                {"m_CookieSize", "float", 0},
                                {"m_Shadows", "ShadowSettings", kInherited},
                                {"m_Shadows.m_Type", "int", kInherited},
                                {"m_Shadows.m_Resolution", "int", kInherited},
                                {"m_Shadows.m_SoftnessFade", "float", kInherited},
                                {"m_Cookie", "PPtr<Texture>", kInherited},
                                {"m_DrawHalo", "bool", 0x800},
                                {"m_ActuallyLightmapped", "bool", 0x800000},
                                {"m_Flare", "PPtr<Flare>", kInherited},
                                {"m_RenderMode", "int", 0},
                                {"m_CullingMask", "BitField", kInherited},
                                {"m_CullingMask.m_Bits", "unsigned int", kInherited},
                                {"m_Lightmapping", "int", 0}}));
    const TypeTree* const shadows = TypeTree::FindByPath(tree, "m_Shadows");
    const TypeTree* const shadowType = TypeTree::FindByPath(tree, "m_Shadows.m_Type");
    const TypeTree* const lightmapped = TypeTree::FindByPath(tree, "m_ActuallyLightmapped");
    // A lookup by path can come back null when a field is missing, so the pointers are checked
    // before they are used.
    ASSERT_NE(shadows, nullptr);
    ASSERT_NE(shadowType, nullptr);
    ASSERT_NE(lightmapped, nullptr);
    EXPECT_EQ((std::vector<std::string>{"m_Type", "m_Resolution", "m_Strength", "m_Bias", "m_Softness", "m_SoftnessFade"}),
              ChildNames(*shadows));
    // The two bytes of flags end on the 4-byte alignment of the stream.
    EXPECT_NE(0u, lightmapped->m_MetaFlags & kMetaFlagAlignBytes);
    // The table above lists this nested field with the inherited flags, so its exact value is
    // checked here.
    EXPECT_EQ(0x800u, shadowType->m_MetaFlags);
}
}

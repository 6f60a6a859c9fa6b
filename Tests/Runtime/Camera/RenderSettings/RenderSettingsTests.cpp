/*
 * Checks render settings from their setters through to what the device, the shader globals and the
 * lights then see. Most tests change a settings object and read back a built-in shader parameter
 * or a global texture, so they cover the publishing as well as the stored value. Others cover the
 * serialized layout, resetting, and the fallback to built-in resources. Fog state is published
 * outside the settings object, so tests that turn fog on in an object without a manager slot turn
 * it off or reset it before they end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LogCapture.h"
#include "RenderSettingsFixture.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/LightRenderSettings.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/BuiltinResourceFunction.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
TEST_F(RenderSettingsTest, FogOnWithModeZeroBehavesAsFogOff)
{
    RenderSettings& settings = Make<RenderSettings>();
    settings.SetLinearFogStart(5);
    settings.SetLinearFogEnd(50);
    settings.SetFogDensity(0.3f);
    struct Case
    {
        bool fog;
        FogMode mode;
        FogMode activeMode;
        Vector4f startEndDensity;
    };
    // Fog is active only with the flag set and a mode other than disabled. Either one missing
    // publishes start 10000, end 20000 and density 0 in place of the values set above.
    const Case cases[] = {{false, kFogLinear, kFogDisabled, {10000, 20000, 0, 0}},
                          {true, kFogDisabled, kFogDisabled, {10000, 20000, 0, 0}},
                          {true, kFogLinear, kFogLinear, {5, 50, 0.3f, 0}},
                          {true, kFogExp2, kFogExp2, {5, 50, 0.3f, 0}}};
    for (const Case& test : cases)
    {
        settings.SetFogMode(test.mode);
        settings.SetUseFog(test.fog);
        EXPECT_EQ(ShaderScript::GetSceneFogMode(), test.activeMode) << test.fog << " " << test.mode;
        // The start value fills all four components; for the end and the density one component is
        // sampled.
        EXPECT_EQ(Builtin("tamso_FogStart"), Vector4f(test.startEndDensity.x, test.startEndDensity.x,
                                                      test.startEndDensity.x, test.startEndDensity.x));
        EXPECT_EQ(Builtin("tamso_FogEnd").w, test.startEndDensity.y);
        EXPECT_EQ(Builtin("tamso_FogDensity").z, test.startEndDensity.z);
    }
    settings.SetUseFog(false);
}

TEST_F(RenderSettingsTest, TheFogFactorIgnoresTheModeAndIsZeroWithoutFog)
{
    RenderSettings& settings = Make<RenderSettings>();
    settings.SetFogDensity(0.1f);
    // The density is already 0.1, but fog is still off, so the factor is 0.
    EXPECT_EQ(settings.CalculateFogFactor(10), 0.0f);
    settings.SetUseFog(true);
    for (const FogMode mode : {kFogDisabled, kFogLinear, kFogExp, kFogExp2})
    {
        settings.SetFogMode(mode);
        // Density 0.1 times distance 10 is 1, so each mode gives 1 - e^-1, about 0.632, even
        // kFogDisabled.
        EXPECT_NEAR(settings.CalculateFogFactor(10), 1.0f - std::exp(-1.0f), 1e-6f) << mode;
    }
    // With fog still on, zero density gives 1 - e^0 = 0.
    settings.SetFogDensity(0);
    EXPECT_EQ(settings.CalculateFogFactor(10), 0.0f);
    settings.SetUseFog(false);
}

TEST_F(RenderSettingsTest, TheFogColourIsLinearizedInLinearColourSpace)
{
    RenderSettings& settings = Make<RenderSettings>();
    settings.SetFogColor(ColorRGBAf(1, 0.5f, 0.02f, 0.3f));
    EXPECT_EQ(Builtin("tamso_FogColor"), Vector4f(1, 0.5f, 0.02f, 0.3f));
    UseColorSpace(1);
    // Changing the colour space does not touch the settings object, so the colour has to be
    // published again.
    settings.ApplyFogParams();
    const Vector4f linear = Builtin("tamso_FogColor");
    EXPECT_FLOAT_EQ(linear.x, 1.0f);
    // The sRGB curve takes 0.5 to about 0.214. The value 0.02 falls on the straight part of the
    // curve near black: 0.02 / 12.92 is about 0.00155. Alpha is not converted and stays 0.3.
    EXPECT_NEAR(linear.y, 0.214f, 5e-4f);
    EXPECT_NEAR(linear.z, 0.00155f, 1e-5f);
    EXPECT_FLOAT_EQ(linear.w, 0.3f);
}

TEST_F(RenderSettingsTest, TheAmbientReachesTheDeviceHalvedOnlyThroughSetupAmbient)
{
    RenderSettings& settings = Make<RenderSettings>();
    // A marker value that the settings would not produce here, so the next check can tell that
    // SetAmbientLight left the device alone.
    device->SetAmbient(Vector4f(0.9f, 0.9f, 0.9f, 0.9f).GetPtr());
    settings.SetAmbientLight(ColorRGBAf(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(Builtin("glstate_lightmodel_ambient"), Vector4f(0.9f, 0.9f, 0.9f, 0.9f));
    settings.SetupAmbient();
    const Vector4f ambient = Builtin("glstate_lightmodel_ambient");
    // Half of 0.2 is 0.1, and alpha is halved too, from 1 to 0.5.
    EXPECT_FLOAT_EQ(ambient.x, 0.1f);
    EXPECT_FLOAT_EQ(ambient.z, 0.1f);
    EXPECT_FLOAT_EQ(ambient.w, 0.5f);
}

TEST_F(RenderSettingsTest, TheFieldsStreamInOrderAndOutOfRangeValuesAreClampedAfterLoading)
{
    // The flag is padded to 4 bytes and 21 four-byte values follow, 88 bytes in all. Density 2.5
    // and halo strength -1 are out of range on purpose.
    ByteWriter w;
    w.Bool(true).Align();
    w.Float(0.1f).Float(0.2f).Float(0.3f).Float(0.4f).Int(2).Float(2.5f).Float(1).Float(99);
    w.Float(0.5f).Float(0.6f).Float(0.7f).Float(0.8f).Int(0).Int(0);
    w.Float(-1).Float(2).Float(4).Int(0).Int(0).Int(0).Int(0);
    const std::vector<uint8_t> fixture = w.Bytes();
    RenderSettings& settings = Make<RenderSettings>();
    // The defaults differ from the stream's mode 2 and end 99, so the later checks can't pass on
    // values that were never read.
    EXPECT_EQ(settings.GetFogMode(), 3);
    EXPECT_EQ(settings.GetLinearFogEnd(), 300.0f);
    EXPECT_EQ(ReadObject(settings, fixture), fixture.size());
    // Written back before CheckConsistency, so the out-of-range values must survive loading and
    // saving unchanged.
    EXPECT_EQ(WriteObject(settings), fixture);
    EXPECT_EQ(fixture.size(), 88u);
    EXPECT_TRUE(settings.GetUseFog());
    EXPECT_EQ(settings.GetFogMode(), 2);
    EXPECT_EQ(settings.GetAmbientLight(), ColorRGBAf(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_EQ(settings.GetFlareFadeSpeed(), 4.0f);
    // Clamping happens here: density 2.5 becomes 1 and halo strength -1 becomes 0.
    settings.CheckConsistency();
    EXPECT_EQ(settings.GetFogDensity(), 1.0f);
    EXPECT_EQ(settings.GetHaloStrength(), 0.0f);

    TypeTree tree;
    BuildObjectTypeTree(settings, tree);
    EXPECT_TRUE(HasTypes(tree, {{"m_FogColor", "ColorRGBA"},
                                {"m_FogMode", "int"},
                                {"m_SkyboxMaterial", "PPtr<Material>"},
                                {"m_SpotCookie", "PPtr<Texture2D>"}}));
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_AmbientLight")->m_MetaFlags & 0x800u, 0x800u);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_HaloStrength")->m_MetaFlags & 0x800u, 0u);
    EXPECT_TRUE(IsFieldRenaming("RenderSettings", "m_Ambient", "m_AmbientLight"));
}

TEST_F(RenderSettingsTest, ResetRestoresTheValuesAndKeepsTheReferences)
{
    RenderSettings& settings = Make<RenderSettings>();
    Texture2D& halo = Make<Texture2D>();
    settings.SetHaloTexture(PPtr<Texture2D>(&halo));
    settings.SetFogDensity(0.7f);
    settings.SetUseFog(true);
    settings.Reset();
    EXPECT_FALSE(settings.GetUseFog());
    EXPECT_EQ(settings.GetFogDensity(), 0.01f);
    EXPECT_EQ(settings.GetHaloTexture().GetInstanceID(), halo.GetInstanceID());
    // Publishes the reset values, so the fog turned on above does not stay active for later tests.
    settings.ApplyFogParams();
}

Texture2D* s_Cookie = nullptr;
int s_Lookups = 0;
// Answers only for a Texture2D named "Soft.psd" and null otherwise, but counts every call, so a
// lookup under another name shows up in the count too.
Object* LookUpCookie(int classID, const char* name)
{
    ++s_Lookups;
    return classID == ClassID(Texture2D) && std::string(name) == "Soft.psd" ? s_Cookie : nullptr;
}
BuiltinResourceFunction s_CookieLookup(&LookUpCookie);

TEST_F(RenderSettingsTest, WithoutCookieTheBuiltInSoftTextureIsLookedUpOnce)
{
    RenderSettings& settings = Make<RenderSettings>();
    s_Cookie = &Make<Texture2D>();
    // Zeroed because the counter is static and would keep its value if the test ran again in the
    // same process.
    s_Lookups = 0;
    Seams::Set<IBuiltinResources>(&s_CookieLookup);
    EXPECT_EQ(settings.GetSpotCookie(), s_Cookie);
    // The second call must return the remembered texture, which leaves the count at 1.
    EXPECT_EQ(settings.GetSpotCookie(), s_Cookie);
    EXPECT_EQ(s_Lookups, 1);
    Texture2D& own = Make<Texture2D>();
    settings.SetSpotCookie(PPtr<Texture2D>(&own));
    // A cookie that was set wins over the built-in one already found.
    EXPECT_EQ(settings.GetSpotCookie(), &own);
}

// Lights, halos and flares read the settings in the render-settings slot, and the defaults while
// the slot is empty.
TEST_F(RenderSettingsTest, LightsReadTheLoadedLevelsSettingsAndTheDefaultsWithoutThem)
{
    // No manager has been placed in the slot yet, so these are the defaults.
    EXPECT_EQ(GetLightHaloStrength(), 0.5f);
    EXPECT_EQ(GetLightFlareStrength(), 1.0f);
    EXPECT_EQ(GetLightFlareFadeSpeed(), 3.0f);
    EXPECT_EQ(GetLightAmbientColor(), ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    EXPECT_EQ(GetLightSpotCookie(), nullptr);
    EXPECT_EQ(GetLightFogFactor(10.0f), 0.0f);

    // Filling the slot is what switches the light functions over; the fixture empties it again in
    // TearDown.
    RenderSettings& settings = MakeManager<RenderSettings>(kRenderSettingsSlot);
    settings.SetHaloStrength(0.25f);
    settings.SetFlareStrength(0.75f);
    settings.SetFlareFadeSpeed(2.0f);
    settings.SetAmbientLight(ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f));
    settings.SetUseFog(true);
    settings.SetFogDensity(0.1f);
    Texture2D& cookie = Make<Texture2D>();
    settings.SetSpotCookie(PPtr<Texture2D>(&cookie));
    EXPECT_EQ(GetILightRenderSettings(), &settings);
    EXPECT_EQ(GetLightHaloStrength(), 0.25f);
    EXPECT_EQ(GetLightFlareStrength(), 0.75f);
    EXPECT_EQ(GetLightFlareFadeSpeed(), 2.0f);
    EXPECT_EQ(GetLightAmbientColor(), ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f));
    // Again 0.1 times 10 gives 1 - e^-1.
    EXPECT_NEAR(GetLightFogFactor(10.0f), 1.0f - std::exp(-1.0f), 1e-6f);

    // A spot light without a cookie of its own lights through the scene's spot cookie.
    Light& light = Make<Light>();
    light.SetType(kLightSpot);
    EXPECT_EQ(light.GetLightTextureID(), cookie.GetInstanceID());
}

TEST_F(RenderSettingsTest, AwakeningPublishesTheAttenuationAndHaloTextures)
{
    // Creates the attenuation and falloff textures that awakening publishes and the checks compare
    // against.
    InitializeBuiltinTextures();
    RenderSettings& settings = Make<RenderSettings>();
    const auto global = [](const char* name) {
        FastPropertyName property;
        property.Init(name);
        const ShaderScript::TexEnv* const environment = ShaderScript::GetGlobalProperties()->GetTexEnv(property.index);
        // A global that was never assigned yields a default TextureID, so a missing texture fails
        // the comparison instead of dereferencing null.
        return environment != nullptr ? environment->GetAssignedTextureID() : TextureID();
    };
    settings.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(global("_LightTextureB0"), GetBuiltinAttenuationTexture()->GetTextureID());
    EXPECT_EQ(global("_HaloFalloff"), GetBuiltinFalloffTexture()->GetTextureID());
    Texture2D& halo = Make<Texture2D>();
    settings.SetHaloTexture(PPtr<Texture2D>(&halo));
    settings.ApplyHaloTexture();
    // The settings' own halo texture replaces the built-in falloff under the same global name.
    EXPECT_EQ(global("_HaloFalloff"), halo.GetTextureID());
}
}

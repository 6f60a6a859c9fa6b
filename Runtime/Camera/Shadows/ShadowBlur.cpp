/*
 * Softens a collected screen-space shadow texture by drawing it once as a full-screen quad into a
 * temporary texture, with eight disc offsets given to the material. The materials and the property
 * names are created on first use and kept in statics. The caller hands in a pooled texture and
 * goes on with the returned one, which is either the blurred copy or the input itself.
 */
#include "Runtime/Camera/Shadows/ShadowBlur.h"

#include <algorithm>

#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

namespace
{
constexpr int kBlurTapCount = 8;
constexpr float kPoissonTaps[kBlurTapCount][2] = {{-0.957152f, -0.387798f}, {-0.799006f, 0.953368f},
                                                  {0.940856f, 0.726248f},   {0.599230f, -0.881100f},
                                                  {-0.288248f, -0.855525f}, {0.038728f, 0.890072f},
                                                  {0.954100f, -0.130284f},  {-0.455428f, 0.317178f}};

// The two blur materials, made once and kept until shut-down.
struct BlurMaterials
{
    bool created = false;
    PPtr<Tamso::Material> plain;
    PPtr<Tamso::Material> rotated;
};

BlurMaterials& GetBlurMaterials()
{
    static BlurMaterials s_Materials;
    if (!s_Materials.created)
    {
        // Set before the lookup, so a missing mapper or shader is not looked for again; the
        // affected material then stays null for good.
        s_Materials.created = true;
        const ScriptMapper* const mapper = GetScriptMapperPtr();
        if (mapper != nullptr)
        {
            if (Shader* const shader = mapper->FindShader("Hidden/Shadow-ScreenBlur"))
                s_Materials.plain = Tamso::Material::CreateMaterial(*shader, kHideFlagHideAndDontSave);
            if (Shader* const shader = mapper->FindShader("Hidden/Shadow-ScreenBlurRotated"))
                s_Materials.rotated = Tamso::Material::CreateMaterial(*shader, kHideFlagHideAndDontSave);
        }
    }
    return s_Materials;
}

int PropertyName(FastPropertyName& name, const char* text)
{
    // The name is resolved once, on the first call; later calls only read the cached index.
    if (!name.IsValid())
        name.Init(text);
    return name.index;
}

int BlurOffsetName(int tap)
{
    static FastPropertyName s_Names[kBlurTapCount];
    static const char* const kNames[kBlurTapCount] = {"_BlurOffsets0", "_BlurOffsets1", "_BlurOffsets2",
                                                      "_BlurOffsets3", "_BlurOffsets4", "_BlurOffsets5",
                                                      "_BlurOffsets6", "_BlurOffsets7"};
    return PropertyName(s_Names[tap], kNames[tap]);
}
}

float CalculateShadowBlurScreenFactor(float windowWidth, float windowHeight)
{
    // 800 x 600 gives 1.25 * 1.25 = 1.5625, 1280 x 960 gives 4 and is capped at 2, and 320 x 240
    // gives 0.25 and is raised to 1.
    const float s = (windowWidth / 640.0f) * (windowHeight / 480.0f);
    return s >= 1.0f ? std::min(2.0f, s) : 1.0f;
}

Vector4f CalculateShadowBlurOffset(int tap, float radius, float texelWidth, float texelHeight)
{
    // The radius counts in texels. Tap 3 with radius 2 and texels of 0.001 gives about (0.0012,
    // -0.0018). The tap must be 0 to 7, as nothing checks it here.
    return Vector4f(kPoissonTaps[tap][0] * radius * texelWidth, kPoissonTaps[tap][1] * radius * texelHeight, 0.0f,
                    0.0f);
}

Vector4f CalculateShadowBlurParams(float projectionFar, float softnessFade)
{
    // The far distance must not be zero. With far = 100 and softnessFade = 1 the result starts
    // with 0.002 and 0.04.
    return Vector4f(0.2f / projectionFar, 4.0f * softnessFade / projectionFar, 0.0f, 0.0f);
}

RenderTexture* BlurScreenShadowMap(RenderTexture* collected, float projectionFar, float softness, float softnessFade)
{
    BlurMaterials& materials = GetBlurMaterials();
    Tamso::Material* material = materials.rotated;
    // The rotated shader gets a smaller spread than the plain one: softness 5 gives radius 4 here
    // and 5 in the fallback.
    float radius = softness * 0.8f;
    if (material == nullptr || !material->GetShader()->IsSupported())
    {
        material = materials.plain;
        radius = softness;
    }
    TempBufferManager* const pool = GetTempBufferManagerPtr();
    // From here on, returning the input means that it was not released, so the caller still holds
    // it.
    if (material == nullptr || collected == nullptr || pool == nullptr)
        return collected;

    static FastPropertyName s_BlurParams;
    if (ShaderScript::PropertySheet* const globals = ShaderScript::GetGlobalProperties())
        globals->SetVector(PropertyName(s_BlurParams, "tamso_ShadowBlurParams"),
                           CalculateShadowBlurParams(projectionFar, softnessFade));
    collected->SetFilterMode(kTexFilterNearest);
    collected->ApplySettings();

    RenderTexture* const blurred = pool->GetTempBuffer(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0,
                                                       kRTReadWriteLinear, 1);
    if (blurred == nullptr)
        return collected;
    RenderTexture::SetActive(blurred, 0, -1, 0xC);
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    // In wireframe mode the quad would be drawn as lines only, so the mode is switched off for the
    // blit and restored at the end.
    device.SetWireframe(false);

    const RenderManager* const manager = GetRenderManagerPtr();
    // Without a render manager the 640 x 480 default makes the screen factor exactly 1.
    const Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf(0.0f, 0.0f, 640.0f, 480.0f);
    radius *= CalculateShadowBlurScreenFactor(window.width, window.height);
    for (int tap = 0; tap < kBlurTapCount; ++tap)
    {
        const Vector4f offset =
            CalculateShadowBlurOffset(tap, radius, collected->GetTexelSizeX(), collected->GetTexelSizeY());
        material->SetColor(BlurOffsetName(tap), ColorRGBAf(offset.x, offset.y, offset.z, offset.w));
    }
    static FastPropertyName s_MainTex;
    material->SetTexture(PropertyName(s_MainTex, "_MainTex"), collected);

    {
        // The block limits the lifetime of the saved matrices, so the orthographic matrix loaded
        // below is in force for this quad only.
        const DeviceMVPMatricesState saved(device);
        const float clearColor[4] = {1.0f, 0.0f, 1.0f, 0.0f};
        device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
        LoadOrthoMatrix(device, -1.0f, 100.0f, false);
        if (material->SetPass(0) != nullptr)
        {
            device.ImmediateBegin(kPrimitiveQuads);
            // With the orthographic matrix loaded, the unit square covers the target, and each
            // corner serves as both position and texture coordinate.
            const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
            for (const auto& corner : corners)
            {
                device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
                device.ImmediateVertex(corner[0], corner[1], 0.0f);
            }
            device.ImmediateEnd();
        }
    }
    // Must follow the draw, which still samples this texture. Afterwards the caller may use only
    // the returned one.
    pool->ReleaseTempBuffer(collected);
    device.SetWireframe(wireframe);
    return blurred;
}

/*
 * Lights the scene in screen space: each visible light is drawn as a volume or quad into a light
 * buffer that shares the camera target's depth surface. RenderPrePassLighting prepares device
 * state and the shared LightFrame, then runs RenderLight on the other lights first and on the main
 * light last. RenderLight makes the buffer on first need, fills the lighting material, renders
 * shadows, and draws one or two stencil-tested passes. Shadow rendering switches target and
 * matrices in mid-frame, so SetupLightShadows must put both back before the light itself is drawn.
 * Materials and meshes outlive the frame in a process-wide cache, while light buffers and shadow
 * textures come from the temporary buffer pool.
 */
#include "Runtime/Camera/RenderLoops/PrePassLighting.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/BuiltinResources.h"
#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/BuiltinParamsByName.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightShaderParams.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PrePassShared.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Camera/Shadows/ShadowBlur.h"
#include "Runtime/Camera/Shadows/Shadows.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

namespace
{
// Side length of the buffer handed back when no light made one. It holds a single clear colour, so
// its resolution does not matter.
constexpr int kLightBufferFallbackSize = 16;

// Names the lighting step hands values under.
struct LightingNames
{
    FastPropertyName lightPos;
    FastPropertyName lightDir;
    FastPropertyName lightColor;
    FastPropertyName lightTexture0;
    FastPropertyName lightTextureB0;
    FastPropertyName lightAsQuad;
    FastPropertyName shadowMapTexture;
    FastPropertyName cameraDepthTexture;
    FastPropertyName cameraNormalsTexture;
};

const LightingNames& GetLightingNames()
{
    // Filled by the first call and shared from then on, so the names are registered when lighting
    // first runs and not during static initialisation.
    static const LightingNames names = [] {
        LightingNames n;
        n.lightPos.Init("_LightPos");
        n.lightDir.Init("_LightDir");
        n.lightColor.Init("_LightColor");
        n.lightTexture0.Init("_LightTexture0");
        n.lightTextureB0.Init("_LightTextureB0");
        n.lightAsQuad.Init("_LightAsQuad");
        n.shadowMapTexture.Init("_ShadowMapTexture");
        n.cameraDepthTexture.Init("_CameraDepthTexture");
        n.cameraNormalsTexture.Init("_CameraNormalsTexture");
        return n;
    }();
    return names;
}

// The process-wide materials and meshes of the lighting step, kept by instance ID so that an
// object destroyed with the loaded assets is made or looked up again on its next use.
struct LightingCache
{
    PPtr<Tamso::Material> lightingMaterial;
    PPtr<Tamso::Material> collectMaterial;
    // Indexed directly by LightVolumeShape, so the values of that enum that reach CachedMesh must
    // stay within 0 to 3.
    PPtr<Mesh> meshes[4];
};

LightingCache& GetLightingCache()
{
    static LightingCache cache;
    return cache;
}

// Takes the slot by reference so a newly made material is remembered there. A slot whose object
// has gone converts to null and leads to a new one; callers must still handle a null result.
Tamso::Material* CachedMaterial(PPtr<Tamso::Material>& slot, const char* shaderName)
{
    if (Tamso::Material* const material = slot)
        return material;
    Tamso::Material* const material = CreateHiddenMaterial(shaderName);
    slot = PPtr<Tamso::Material>(material);
    return material;
}

// Must not be asked for the quad, which has no mesh name; DrawLightVolume handles that shape
// without a mesh.
Mesh* CachedMesh(LightVolumeShape shape)
{
    PPtr<Mesh>& slot = GetLightingCache().meshes[shape];
    if (Mesh* const mesh = slot)
        return mesh;
    // The cast yields null when the resource is missing or is not a Mesh. DrawLightVolume then
    // skips the light's geometry, and the next request tries the lookup again.
    Mesh* const mesh = dynamic_cast<Mesh*>(FindRegisteredBuiltinResource(ClassID(Mesh), GetLightVolumeMeshName(shape)));
    slot = PPtr<Mesh>(mesh);
    return mesh;
}

// The device's world, view and projection matrices, put back on destruction.
class SavedDeviceMatrices
{
public:
    // Copies the matrices by value, so later changes on the device don't reach them. Construct it
    // before anything alters the matrices.
    SavedDeviceMatrices()
        : m_World(GetGfxDevice().GetWorldMatrix()), m_View(GetGfxDevice().GetViewMatrix()),
          m_Projection(GetGfxDevice().GetProjectionMatrix())
    {
    }
    ~SavedDeviceMatrices() { Restore(true); }
    SavedDeviceMatrices(const SavedDeviceMatrices&) = delete;
    SavedDeviceMatrices& operator=(const SavedDeviceMatrices&) = delete;

    // Passing false leaves the world matrix alone. The saved one dates from before
    // RenderPrePassLighting set identity, and bringing it back in mid-frame would shift the screen
    // quads, which are drawn without setting a world matrix of their own.
    void Restore(bool world) const
    {
        GfxDevice& device = GetGfxDevice();
        if (world)
            device.SetWorldMatrix(m_World.GetPtr());
        device.SetViewMatrix(m_View.GetPtr());
        device.SetProjectionMatrix(m_Projection);
    }

private:
    const Matrix4x4f m_World;
    const Matrix4x4f m_View;
    const Matrix4x4f m_Projection;
};

// T(0.5, 0.5, 0) x P x S(-0.5, -0.5, 1) x W with P the spot's perspective from 0 to its range.
Matrix4x4f SpotLightMatrix(const Light& light)
{
    // Turns a world position into projective cookie coordinates. With a 90 degree spot the
    // cotangent is 1; a light-space point (2, 0, 4) gets x = -0.5 * 2 + 0.5 * -4 = -3 and w = -4,
    // so x / w = 0.75. That equals 0.5 + 0.5 * 2 / 4, with the cone's axis landing on 0.5.
    const float cotangent = light.GetCotanHalfSpotAngle();
    const float nearPlane = 0.0f;
    const float farPlane = light.GetRange();
    Matrix4x4f perspective;
    perspective.SetZero();
    perspective.Get(0, 0) = cotangent;
    perspective.Get(1, 1) = cotangent;
    // With the near plane at 0 this is -range / range = -1 and the next term is 0, so depth passes
    // through linearly with its sign flipped, like w.
    perspective.Get(2, 2) = (nearPlane + farPlane) / (nearPlane - farPlane);
    perspective.Get(2, 3) = 2.0f * nearPlane * farPlane / (nearPlane - farPlane);
    perspective.Get(3, 2) = -1.0f;
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
    matrix.MultiplyInPlace(perspective);
    // The negative half scale cancels the negative w that the perspective row produces and shrinks
    // the -1 to 1 cone extent to a width of 1, which the 0.5 translation then centres.
    matrix.Scale(Vector3f(-0.5f, -0.5f, 1.0f));
    matrix.MultiplyInPlace(light.GetWorldToLocalMatrix());
    return matrix;
}

// State shared by the lights of one RenderPrePassLighting call. It mostly holds references to that
// function's locals, so it must not outlive the call.
struct LightFrame
{
    RenderLoopContext& context;
    // Refers to the copy with the enlarged receiver bounds, not to the caller's original.
    const PrePassLightingCall& call;
    ShadowQuality qualityShadows;
    LightmapsMode lightmapsMode;
    bool hdr;
    bool linear;
    // A reference to the caller's pointer: when EnsureLightBuffer makes the buffer,
    // RenderPrePassLighting sees it too and knows that no fallback is needed.
    RenderTexture*& lightBuffer;
    const DeviceStencilState* stencilOff;
    const SavedDeviceMatrices& matrices;
    // The copy of the camera's shadow culling data the shadow maps write their cascades into.
    ShadowCullData& shadowData;
};

// Takes a screen-size buffer without depth of its own, since the camera target's depth surface is
// attached beside it. Linear read/write keeps the stored lighting values free of sRGB conversion.
// Null when the pool is gone or has nothing to give.
RenderTexture* CreateLightBuffer(bool hdr)
{
    TempBufferManager* const pool = GetTempBufferManagerPtr();
    if (pool == nullptr)
        return nullptr;
    const RenderTextureFormat format = hdr ? GetGfxDevice().GetDefaultHDRRTFormat() : kRTFormatARGB32;
    RenderTexture* const buffer = pool->GetTempBuffer(-1, -1, kDepthFormatNone, format, 0, kRTReadWriteLinear, 1);
    if (buffer != nullptr)
        buffer->SetFilterMode(kTexFilterNearest);
    return buffer;
}

// Expects the camera's view and projection and an identity world matrix on the device, and leaves
// them that way. The caller must have set the pass, stencil, raster and depth states, because
// MarkLightVolume and RenderLight draw the same geometry with different ones.
void DrawLightVolume(const RenderLoopContext& context, const ActiveLight& active, const Vector3f& position,
                     const Matrix4x4f& lightMatrix, bool asQuad, const VertexChannelBindings& channels)
{
    GfxDevice& device = GetGfxDevice();
    const Light& light = *active.light;
    const LightVolumeShape shape = SelectLightVolume(active.lightType, active.screenRect.height, asQuad);
    if (shape != kLightVolumeQuad)
    {
        Mesh* const mesh = CachedMesh(shape);
        if (mesh == nullptr)
            return;
        Matrix4x4f matrix;
        if (shape == kLightVolumePyramid)
        {
            // At a distance of range the cone's half width is range * tan(half angle), which is
            // range / cotangent. A 60 degree spot with range 10 has a cotangent of about 1.732, so
            // the pyramid is scaled to about 5.77 sideways and 10 along its axis.
            const float range = light.GetRange();
            const float cotangent = light.GetCotanHalfSpotAngle();
            matrix = lightMatrix;
            matrix.Scale(Vector3f(range / cotangent, range / cotangent, range));
        }
        else
        {
            // A point light looks the same from every side, so its rotation is left out and scale
            // plus position are enough.
            matrix.SetScale(Vector3f(light.GetRange(), light.GetRange(), light.GetRange()));
            matrix.SetPosition(position);
        }
        device.SetWorldMatrix(matrix.GetPtr());
        // Submesh 0 is still drawn when the mesh reports a count of zero.
        const int subMeshes = std::max(static_cast<int>(mesh->GetSubMeshCount()), 1);
        for (int i = 0; i < subMeshes; ++i)
            DrawMeshSubmesh(channels, *mesh, i);
        // Back to identity, because a following quad relies on it and does not set the world
        // matrix itself.
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetWorldMatrix(identity.GetPtr());
        return;
    }
    const Camera& camera = context.camera;
    // Kept as copies because LoadOrthoMatrix replaces both on the device, and the next light's
    // volume needs the camera's matrices again.
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    const float nearPlane = camera.GetProjectionNear() * 1.001f;
    // The light's rectangle is in viewport units, so a corner serves both as the vertex under the
    // orthographic matrix and as the input for its camera ray. Drawing just this rectangle spares
    // the pixels the light cannot reach.
    const Rectf& r = active.screenRect;
    const float corners[4][2] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    LoadOrthoMatrix(device, 0.0f, camera.GetProjectionFar(), true);
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : corners)
    {
        // The camera-space ray through the corner travels in the normal and is interpolated across
        // the quad, giving each pixel its own view ray.
        const Vector3f ray = camera.ViewportToCameraPoint(Vector3f(corner[0], corner[1], nearPlane));
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
    device.SetViewMatrix(view.GetPtr());
    device.SetProjectionMatrix(projection);
}

// A name that is not a built-in matrix parameter is ignored, so index is used only after the
// lookup has set it.
void SetBuiltinMatrix(const char* name, const Matrix4x4f& value)
{
    int index = -1;
    if (FindBuiltinMatrixParam(name, index))
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(index, value);
}

// Collects a directional light's map into a screen-size texture: every pixel's position comes
// back from the depth texture along its far-plane ray (camera space, in the normal).
RenderTexture* CollectDirectionalShadows(LightFrame& frame, RenderTexture* map, LightShadowType shadowType)
{
    GfxDevice& device = GetGfxDevice();
    const Camera& camera = frame.context.camera;
    Tamso::Material* const collect = CachedMaterial(GetLightingCache().collectMaterial, "Hidden/Internal-PrePassCollectShadows");
    // This pass reads the cascaded map itself, so the third argument is false here.
    // SetupLightShadows sets the keywords again with true once the collected texture takes the
    // map's place.
    SetShadowsKeywords(kLightDirectional, shadowType, false, false);
    TempBufferManager* const pool = GetTempBufferManagerPtr();
    RenderTexture* const target = pool != nullptr ? pool->GetTempBuffer(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0,
                                                                        kRTReadWriteLinear, 1) : nullptr;
    if (target == nullptr)
        return nullptr;
    RenderTexture::SetActive(target, 0, -1, 0);
    // This colour is also the whole result when the collect material or its pass is unavailable,
    // since the target is returned in that case too.
    const float clearColor[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
    LoadOrthoMatrix(device, -1.0f, 100.0f, false);
    if (collect != nullptr)
    {
        collect->SetTexture(GetLightingNames().shadowMapTexture.index, map);
        if (collect->SetPass(0, 0) != nullptr)
        {
            Matrix4x4f worldToCamera;
            // The matrix without scale keeps the rays in world units; a scaled camera transform
            // would otherwise stretch the positions rebuilt from them.
            camera.GetGameObject()->GetTransform()->GetWorldToLocalMatrixNoScale(worldToCamera);
            const float farPlane = camera.GetFar();
            const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
            device.ImmediateBegin(kPrimitiveQuads);
            for (const auto& corner : corners)
            {
                // Goes from viewport corner to world space on the far plane, then into the
                // camera's space. A pixel's linear depth as a fraction of the far distance can
                // then scale the interpolated ray to reach its position.
                const Vector3f ray =
                    worldToCamera.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], farPlane)));
                device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
                device.ImmediateNormal(ray.x, ray.y, ray.z);
                device.ImmediateVertex(corner[0], corner[1], 0.1f);
            }
            device.ImmediateEnd();
        }
    }
    return target;
}

// Draws the light's shadow map and hands it to the lighting material; a directional light's map
// is collected into screen space first. Null (the light drawn unshadowed) when there is no map.
RenderTexture* SetupLightShadows(LightFrame& frame, const ActiveLight& active)
{
    GfxDevice& device = GetGfxDevice();
    const Light& light = *active.light;
    const ShadowSettings& settings = light.GetShadowSettings();
    // Hard-only quality turns soft shadows into hard ones but leaves a light without shadows as it
    // is.
    const LightShadowType shadowType =
        frame.qualityShadows == kShadowQualityHardOnly && settings.GetType() != kShadowNone ? kShadowHard : settings.GetType();
    SetShadowsKeywords(active.lightType, shadowType, false, true);
    // The light drawn before this one left its stencil test on the device. Shadow casters and the
    // collect quad must not be filtered by it.
    device.SetViewMatrix(frame.context.worldToCamera.GetPtr());
    device.SetStencilState(frame.stencilOff, 0);

    Matrix4x4f matrices[kMaxShadowCascades];
    RenderTexture* const map = RenderShadowMaps(frame.shadowData, active, frame.call.receiverBounds, matrices);
    RenderTexture* shadowTexture = map;
    if (map == nullptr)
        SetNoShadowsKeywords();
    else
    {
        // The x component is the share of light that remains in full shadow: a strength of 0.8
        // gives 0.2. RenderLight writes this vector again for its own passes, with the fade values
        // added.
        SetBuiltinVectorByName(GetGfxDevice(), "_LightShadowData", Vector4f(1.0f - settings.m_Strength, 0.0f, 0.0f, 0.0f));
        if (active.lightType == kLightSpot)
            SetBuiltinMatrix("_World2Shadow", matrices[0]);
        else if (active.lightType == kLightDirectional)
        {
            // The matrices and cascade splits have to be in place before the collect pass, which
            // uses them to find each pixel's place in the map.
            SetBuiltinMatrix("_World2Shadow", matrices[0]);
            SetCascadedShadowShaderParams(matrices, frame.shadowData.splitDistances, frame.shadowData.splitSpheres);
            RenderTexture* collected = CollectDirectionalShadows(frame, map, shadowType);
            // The map has been read into screen space by now, so it goes back to the pool here;
            // from this point the light works with the collected texture alone.
            if (TempBufferManager* const pool = GetTempBufferManagerPtr())
                pool->ReleaseTempBuffer(map);
            SetShadowsKeywords(kLightDirectional, shadowType, true, true);
            if (collected != nullptr && shadowType == kShadowSoft && AreSoftShadowsEnabled())
                collected = BlurScreenShadowMap(collected, frame.context.camera.GetFar(), settings.m_Softness,
                                                settings.m_SoftnessFade);
            shadowTexture = collected;
        }
    }
    if (shadowTexture != nullptr)
    {
        // Half a texel in each direction, giving four sample offsets around a point. A 1024 wide
        // texture gives g = 0.5 / 1024, about 0.00049. This is worked out after the collect step
        // so that it matches the texture the light will really sample.
        const float g = 0.5f / static_cast<float>(shadowTexture->GetWidth());
        const float k = 0.5f / static_cast<float>(shadowTexture->GetHeight());
        SetBuiltinVectorByName(GetGfxDevice(), "_ShadowOffsets0", Vector4f(-g, -k, 0.0f, 0.0f));
        SetBuiltinVectorByName(GetGfxDevice(), "_ShadowOffsets1", Vector4f(g, -k, 0.0f, 0.0f));
        SetBuiltinVectorByName(GetGfxDevice(), "_ShadowOffsets2", Vector4f(-g, k, 0.0f, 0.0f));
        SetBuiltinVectorByName(GetGfxDevice(), "_ShadowOffsets3", Vector4f(g, k, 0.0f, 0.0f));
        // Reads the cache slot directly, relying on RenderLight having filled it before calling
        // here.
        if (Tamso::Material* const material = GetLightingCache().lightingMaterial)
            material->SetTexture(GetLightingNames().shadowMapTexture.index, shadowTexture);
    }
    if (frame.lightBuffer != nullptr)
    {
        // Shadow rendering made other targets current. The light buffer is bound again without the
        // no-restore flag, because the light already accumulated in it must survive.
        const RenderSurfaceHandle color = frame.lightBuffer->GetColorSurface();
        RenderTexture::SetActiveBuffers(
            {.colors = &color, .depth = PrePassDepthSurface(frame.call.cameraTarget), .texture = frame.lightBuffer});
    }
    // View and projection return to the camera's state that DrawLightVolume expects for the light
    // volume.
    frame.matrices.Restore(false);
    device.SetNormalizationBackface(0, false);
    return shadowTexture;
}

// The frame's light buffer, made, made current and cleared (white, black when HDR) by the
// first light; false when none could be made.
bool EnsureLightBuffer(LightFrame& frame)
{
    if (frame.lightBuffer != nullptr)
        return true;
    frame.lightBuffer = CreateLightBuffer(frame.hdr);
    if (frame.lightBuffer == nullptr)
        return false;
    // The texture has to be created before its colour surface is asked for below.
    if (!frame.lightBuffer->IsCreated())
        frame.lightBuffer->Create();
    const RenderSurfaceHandle color = frame.lightBuffer->GetColorSurface();
    // Attaching the camera target's depth surface lets the light volumes test against the scene's
    // depth and stencil. The old colour need not be restored, as the clear below replaces it.
    RenderTexture::SetActiveBuffers({.colors = &color,
                                     .depth = PrePassDepthSurface(frame.call.cameraTarget),
                                     .texture = frame.lightBuffer,
                                     .flags = kRTActivateNoRestoreColor});
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Clears colour alone: the attached depth and stencil belong to the scene and are what the
    // light passes test against. The colours stand for no light, and the fallback buffer in
    // RenderPrePassLighting uses the same pair.
    GetGfxDevice().Clear(kGfxClearColor, frame.hdr ? black : white, 1.0f, 0);
    return true;
}

// The light's colour in the active colour space times twice its intensity.
ColorRGBAf LightColorForPrePass(const Light& light, bool linear)
{
    // In linear space a channel of 0.5 at intensity 1 becomes about 0.214 and then 0.428; in gamma
    // space it becomes 1.0. Alpha skips the conversion but is scaled like the rest.
    ColorRGBAf color = light.GetColor();
    if (linear)
        color = ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b),
                           color.a);
    const float scale = light.GetIntensity() * 2.0f;
    return ColorRGBAf(color.r * scale, color.g * scale, color.b * scale, color.a * scale);
}

// The light matrix of a spot light, and of a directional or point light with a cookie.
void SetLightCookieMatrix(GfxDevice& device, const Light& light, LightType lightType, const Texture* cookie)
{
    // A spot light needs its matrix even without a cookie of its own, because
    // SetLightMaterialProperties falls back to the default spot cookie.
    if (lightType == kLightSpot)
        SetLightShaderMatrix(device, SpotLightMatrix(light));
    else if (cookie != nullptr && lightType == kLightDirectional)
    {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        // One cookie tile spans the cookie size, centred on the light. With size 10, a light-space
        // x of 5 maps to 5 / 10 + 0.5 = 1 and -5 maps to 0. Depth along the light is flattened to
        // 0.
        matrix.Scale(Vector3f(1.0f / light.GetCookieSize(), 1.0f / light.GetCookieSize(), 0.0f));
        matrix.MultiplyInPlace(light.GetWorldToLocalMatrix());
        SetLightShaderMatrix(device, matrix);
    }
    else if (cookie != nullptr && lightType == kLightPoint)
        SetLightShaderMatrix(device, light.GetWorldToLocalMatrix());
}

// The lighting material's cookie, quad flag, position and inverse squared range, direction,
// colour and attenuation texture for the light.
void SetLightMaterialProperties(Tamso::Material& material, Light& light, const ActiveLight& active, bool linear,
                                bool asQuad)
{
    const LightingNames& names = GetLightingNames();
    Texture* const cookie = light.GetCookie();
    if (cookie != nullptr)
        material.SetTexture(names.lightTexture0.index, cookie);
    else if (active.lightType == kLightSpot)
    {
        // The render settings supply the default spot cookie, or null without settings. Point and
        // directional lights that have no cookie leave this slot untouched.
        RenderSettings* const settings = GetRenderSettingsPtr();
        material.SetTexture(names.lightTexture0.index, settings != nullptr ? settings->GetSpotCookie() : nullptr);
    }
    material.SetFloat(names.lightAsQuad.index, asQuad ? 1.0f : 0.0f);
    const float range = light.GetRange();
    const Vector3f position = light.GetWorldPosition();
    const Vector3f direction = light.GetForwardDirection();
    // The fourth component turns a squared distance into a 0 to 1 falloff coordinate: range 10
    // gives 0.01, so a point 5 units away gets 25 * 0.01 = 0.25. A range of 0 stores 0 and avoids
    // the division.
    material.SetColor(names.lightPos.index,
                      ColorRGBAf(position.x, position.y, position.z, range > 0.0f ? 1.0f / (range * range) : 0.0f));
    material.SetColor(names.lightDir.index, ColorRGBAf(direction.x, direction.y, direction.z, 0.0f));
    material.SetColor(names.lightColor.index, LightColorForPrePass(light, linear));
    material.SetTexture(names.lightTextureB0.index, GetBuiltinAttenuationTexture());
}

// Marks the pixels inside a spot or point light's volume in the stencil (inverting the volume
// bit where the volume's faces fail the depth test), with colour writes off while it draws.
void MarkLightVolume(LightFrame& frame, const ActiveLight& active, uint32_t layerBits, const Vector3f& position,
                     const Matrix4x4f& lightToWorld, bool asQuad)
{
    // If the default material offers no usable pass, nothing is marked and no device state has
    // been changed yet.
    Tamso::Material* const marker = Tamso::Material::GetDefaultMaterial();
    const VertexChannelBindings* const channels = marker != nullptr ? marker->SetPass(0, 0) : nullptr;
    if (channels == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const GfxBlendState blend{kBlendOne, kBlendZero, kBlendOne, kBlendZero, kBlendOpAdd, kBlendOpAdd, 0, kFuncDisabled, 0};
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
    // Both faces must be drawn, because the marking counts them. A surface behind the volume lets
    // both pass and inverts nothing, one in front fails both and inverts twice, back to 0. A
    // surface inside fails just the back face, so its bit ends up set.
    device.SetRasterState(device.CreateRasterState(GfxRasterState{kCullOff, 0, 0.0f}));
    // Depth writes stay off, since the depth surface belongs to the scene and later lights still
    // test against it.
    device.SetDepthState(device.CreateDepthState(GfxDepthState{0, kFuncLEqual}));
    GfxStencilState stencil{};
    stencil.stencilEnable = 1;
    stencil.readMask = 0xFF;
    // Keeps the inversion away from the object and layer bits that share this stencil byte and are
    // read by other light passes.
    stencil.writeMask = kPrePassStencilVolume;
    stencil.stencilFuncFront = stencil.stencilFuncBack = layerBits == 0 ? kFuncAlways : kFuncNotEqual;
    stencil.stencilPassOpFront = stencil.stencilPassOpBack = kStencilOpKeep;
    stencil.stencilFailOpFront = stencil.stencilFailOpBack = kStencilOpKeep;
    stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = kStencilOpInvert;
    device.SetStencilState(device.CreateStencilState(stencil), static_cast<int>(layerBits | 0xC0));
    DrawLightVolume(frame.context, active, position, lightToWorld, asQuad, *channels);
    // Write mask 15 turns the four colour channels back on after marking.
    const GfxBlendState all{kBlendOne, kBlendZero, kBlendOne, kBlendZero, kBlendOpAdd, kBlendOpAdd, 15, kFuncDisabled, 0};
    device.SetBlendState(device.CreateBlendState(all), 0.0f);
}

// Draws one light from start to finish. The main light's shadow texture is returned for use after
// the lighting step; for another light the texture goes back to the pool here and the result is
// null.
RenderTexture* RenderLight(LightFrame& frame, const ActiveLight& active, bool isMain)
{
    GfxDevice& device = GetGfxDevice();
    const LightingNames& names = GetLightingNames();
    Light& light = *active.light;
    const PrePassLightClass lightClass = GetPrePassLightClass(light);
    const Vector3f position = light.GetWorldPosition();
    Matrix4x4f lightToWorld;
    Matrix4x4f::InvertAffine(light.GetWorldToLocalMatrix(), lightToWorld);

    // Comes before the rest because the marking and light passes draw into whatever target is
    // current. Without a buffer the light is skipped.
    if (!EnsureLightBuffer(frame))
        return nullptr;
    light.SetLightKeyword();
    SetLightCookieMatrix(device, light, active.lightType, light.GetCookie());

    Tamso::Material* const material = CachedMaterial(GetLightingCache().lightingMaterial, "Hidden/Internal-PrePassLighting");
    // When the volume is cut by both the near and the far plane, neither its front nor its back
    // faces cover it reliably, so the light's screen rectangle is drawn instead.
    const bool asQuad = active.lightType == kLightDirectional || (active.nearClipped && active.farClipped);
    if (material != nullptr)
        SetLightMaterialProperties(*material, light, active, frame.linear, asQuad);

    RenderTexture* shadowTexture = nullptr;
    const float shadowStrength = light.GetShadowSettings().m_Strength;
    // Shadows need a casting light, at least one receiver (valid bounds) and a quality level that
    // allows them. The keywords must be reset otherwise, or the previous light's shadow variant
    // would stay selected.
    if (!PrePassLightCastsShadows(active) || !frame.call.receiverBounds.IsValid() || frame.qualityShadows == kShadowQualityDisable)
        SetNoShadowsKeywords();
    else
        shadowTexture = SetupLightShadows(frame, active);

    const uint32_t layerBits = GetLightLayerStencilBits(light.GetCullingMask(), *frame.call.layerTable);
    const bool dual = frame.lightmapsMode == kDualLightmaps;
    const PrePassLightPasses passes = GetPrePassLightPasses(lightClass, dual);
    const bool spotOrPoint = active.lightType == kLightSpot || active.lightType == kLightPoint;
    // Marking relies on a closed volume: where the far plane cuts the back face away, nothing
    // would invert the bit of a pixel that lies inside. It is also limited to realtime lights,
    // which draw a single pass, so that pass may clear the bit again.
    const bool volumeMarked =
        !active.nearClipped && !active.farClipped && lightClass == kPrePassLightRealtime && spotOrPoint;

    if (volumeMarked)
        MarkLightVolume(frame, active, layerBits, position, lightToWorld, asQuad);

    const Vector4f& fade = frame.call.fade;
    const LightVolumeRaster raster = GetLightVolumeRaster(active.lightType, active.nearClipped, active.farClipped);
    for (int p = 0; p < passes.count; ++p)
    {
        const bool first = p == 0 || lightClass == kPrePassLightRealtime;
        // The z and w fade terms go to exactly one of the two vectors. The first pass gives them
        // to the shadow data and zeroes them in the lightmap fade; the second pass of a
        // lightmapped light does the reverse.
        SetBuiltinVectorByName(GetGfxDevice(), "tamso_LightmapFade", first ? Vector4f(fade.x, fade.y, 0.0f, 0.0f) : fade);
        SetBuiltinVectorByName(GetGfxDevice(), "_LightShadowData",
                               first ? Vector4f(1.0f - shadowStrength, fade.y, fade.z, fade.w)
                                     : Vector4f(1.0f - shadowStrength, fade.y, 0.0f, 0.0f));
        if (material == nullptr)
            continue;
        if (const ShaderScript::PropertySheet* const properties = material->GetProperties())
        {
            // Pulls cookie sampling towards the sharpest mips: a level of 5 chosen from screen
            // derivatives becomes -3 and is clamped to 0. This hides the blurry picks that occur
            // where cookie coordinates jump between neighbouring pixels at depth edges.
            if (ShaderScript::TexEnv* const env = properties->GetTexEnv(names.lightTexture0.index))
                env->SetMipBias(-8.0f);
        }
        // HDR uses the second pass when the material has one; otherwise the first pass serves both
        // cases.
        const int pass = frame.hdr && material->GetPassCount() >= 2 ? 1 : 0;
        const VertexChannelBindings* const channels = material->SetPass(pass, 0);
        if (channels == nullptr)
            continue;
        // The states are set after SetPass so that they replace those the pass applied. Blending
        // is left as the pass has it.
        device.SetStencilState(device.CreateStencilState(GetPrePassLightStencil(lightClass, p, layerBits, volumeMarked)),
                               GetPrePassLightStencilReference(passes, p, volumeMarked));
        device.SetRasterState(device.CreateRasterState(GfxRasterState{raster.cullMode, 0, 0.0f}));
        device.SetDepthState(device.CreateDepthState(GfxDepthState{0, raster.depthFunc}));
        DrawLightVolume(frame.context, active, position, lightToWorld, asQuad, *channels);
    }

    // The draws that sample this texture have been issued, so the pool may hand the same buffer to
    // the next light.
    if (shadowTexture != nullptr && !isMain)
    {
        if (TempBufferManager* const pool = GetTempBufferManagerPtr())
            pool->ReleaseTempBuffer(shadowTexture);
        shadowTexture = nullptr;
    }
    return isMain ? shadowTexture : nullptr;
}
}

// The quad request wins over the light type. A point light that is low on screen gets the simpler
// icosahedron, where the coarse outline costs few extra pixels; taller ones get the closer-fitting
// icosphere.
LightVolumeShape SelectLightVolume(LightType lightType, float screenRectHeight, bool asQuad)
{
    if (asQuad)
        return kLightVolumeQuad;
    if (lightType == kLightPoint)
        return screenRectHeight <= kLightVolumeCoarseHeight ? kLightVolumeIcosahedron : kLightVolumeIcosphere;
    if (lightType == kLightSpot)
        return kLightVolumePyramid;
    return kLightVolumeQuad;
}

// These strings are lookup keys for the built-in resources and must match the registered names.
// The quad has none and yields null.
const char* GetLightVolumeMeshName(LightVolumeShape shape)
{
    switch (shape)
    {
    case kLightVolumeIcosahedron:
        return "icosahedron.fbx";
    case kLightVolumeIcosphere:
        return "icosphere.fbx";
    case kLightVolumePyramid:
        return "pyramid.fbx";
    default:
        return nullptr;
    }
}

// By default the front faces are drawn where they lie in front of the scene. With the near plane
// inside the volume those may be cut away, so the back faces are drawn where they lie behind the
// scene: a back face at depth 0.9 lights a surface at 0.6 but not one at 0.95.
LightVolumeRaster GetLightVolumeRaster(LightType lightType, bool nearClipped, bool farClipped)
{
    const bool spotOrPoint = lightType == kLightSpot || lightType == kLightPoint;
    if (spotOrPoint && nearClipped && !farClipped)
        return {kCullFront, kFuncGreater};
    return {kCullBack, kFuncLEqual};
}

PrePassLightClass GetPrePassLightClass(const Light& light)
{
    if (light.GetType() == kLightArea)
        return kPrePassLightBaked;
    if (!light.GetActuallyLightmapped())
        return kPrePassLightRealtime;
    // The cast requires PrePassLightClass and the light's lightmapping mode to agree in their
    // numeric values; changing one enum means changing the other.
    return static_cast<PrePassLightClass>(light.GetLightmappingMode());
}

// Chooses how many passes a light takes and which dynamic bit value each one requires. A realtime
// light takes one pass, and GetPrePassLightStencil leaves the dynamic bit out of its comparison,
// so lightmapped and dynamic objects are both lit. An auto light without dual lightmaps lights
// dynamic objects alone; the remaining cases add a second pass for pixels without the dynamic bit.
PrePassLightPasses GetPrePassLightPasses(PrePassLightClass lightClass, bool dualLightmaps)
{
    if (lightClass == kPrePassLightRealtime)
        return {1, {0x00, 0x00}};
    if (lightClass == kPrePassLightLightmappedAuto && !dualLightmaps)
        return {1, {kPrePassStencilDynamic, 0x00}};
    return {2, {kPrePassStencilDynamic, 0x00}};
}

// Collects the stencil bits of the layers the light must not touch. If the mask leaves out layer 8
// and the table gives that layer bit 2, the result is 0x04. Layers with a negative index have no
// stencil bit and add nothing. Indices must stay below 8, as the result is narrowed to a stencil
// byte.
uint32_t GetLightLayerStencilBits(uint32_t cullingMask, const LayerStencilTable& table)
{
    if (cullingMask == 0xFFFFFFFFu)
        return 0;
    uint32_t bits = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        if ((cullingMask & (1u << layer)) == 0 && table.bitIndex[layer] >= 0)
            bits |= 1u << table.bitIndex[layer];
    }
    return bits;
}

GfxStencilState GetPrePassLightStencil(PrePassLightClass lightClass, int pass, uint32_t layerBits, bool volumeMarked)
{
    GfxStencilState stencil{};
    stencil.stencilEnable = 1;
    const uint32_t dynamicBit = lightClass != kPrePassLightRealtime ? kPrePassStencilDynamic : 0u;
    // The test is for equality, so a bit that is read here but absent from the reference rejects
    // the pixel. That is how excluded layers are skipped, and how the second pass leaves out
    // pixels beyond the shadow distance. The object bit is in both, so pixels where no object was
    // drawn stay unlit.
    stencil.readMask = static_cast<uint8_t>(kPrePassStencilObject | dynamicBit |
                                            (pass == 1 ? kPrePassStencilBeyondShadows : 0u) | layerBits);
    // For a marked volume the bit is zeroed whichever way the stencil and depth tests turn out, so
    // the next light's inversions start from 0 there. Otherwise the stencil is left unchanged.
    const int op = volumeMarked ? kStencilOpZero : kStencilOpKeep;
    stencil.writeMask = static_cast<uint8_t>(volumeMarked ? kPrePassStencilVolume : 0xFFu);
    stencil.stencilFuncFront = stencil.stencilFuncBack = kFuncEqual;
    stencil.stencilPassOpFront = stencil.stencilPassOpBack = op;
    stencil.stencilFailOpFront = stencil.stencilFailOpBack = op;
    stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = op;
    return stencil;
}

int GetPrePassLightStencilReference(const PrePassLightPasses& passes, int pass, bool volumeMarked)
{
    // The parts are added and not combined with OR, so their bits must not overlap. The pass index
    // must be below passes.count.
    return static_cast<int>(passes.reference[pass] + kPrePassStencilObject + (volumeMarked ? kPrePassStencilVolume : 0u));
}

// Returns the light buffer, or null if the pool could not supply one. The buffer is not registered
// with the context here, so releasing it is up to the caller, whereas the main shadow map is
// registered.
RenderTexture* RenderPrePassLighting(RenderLoopContext& context, const PrePassLightingCall& call,
                                     RenderTexture*& mainShadowMap)
{
    mainShadowMap = nullptr;
    GfxDevice& device = GetGfxDevice();
    const QualitySetting* const quality = GetCurrentQualitySetting();
    const LightmapSettings* const lightmaps = GetLightmapSettings();
    PrePassLightingCall grown = call;
    if (grown.receiverBounds.IsValid())
    {
        // Widens the bounds by 0.01 on both sides of each axis so that flat receivers still have
        // volume: a floor at y = 0 spans -0.01 to 0.01. Invalid bounds are left alone, because
        // RenderLight uses their invalidity to skip shadows.
        grown.receiverBounds.Encapsulate(call.receiverBounds.GetMin() - Vector3f(0.01f, 0.01f, 0.01f));
        grown.receiverBounds.Encapsulate(call.receiverBounds.GetMax() + Vector3f(0.01f, 0.01f, 0.01f));
    }

    const LightingNames& names = GetLightingNames();
    // Fills both cache slots before any light is drawn; the returned pointers are not needed here.
    CachedMaterial(GetLightingCache().lightingMaterial, "Hidden/Internal-PrePassLighting");
    CachedMaterial(GetLightingCache().collectMaterial, "Hidden/Internal-PrePassCollectShadows");
    if (ShaderScript::PropertySheet* const globals = ShaderScript::GetGlobalProperties())
    {
        const RenderTexture* const target = call.cameraTarget;
        // The depth texture is published with the size of the normals texture. When a condition
        // fails, the global keeps whatever it held before, while the normals are set in either
        // case.
        if (GetGraphicsCaps().hasNativeDepthTexture && target != nullptr && call.normals != nullptr)
            globals->SetTextureID(names.cameraDepthTexture.index, target->GetDepthTextureID(), target->GetUVScaleX(),
                                  target->GetUVScaleY(), target->GetTexelSizeX(), target->GetTexelSizeY(),
                                  static_cast<float>(call.normals->GetWidth()),
                                  static_cast<float>(call.normals->GetHeight()));
        globals->SetTexture(names.cameraNormalsTexture.index, call.normals);
    }

    // Light volumes and full-screen quads must be filled to cover their pixels, so wireframe is
    // suspended and put back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetNormalizationBackface(0, false);
    // Value initialisation leaves stencilEnable at 0, so this state switches the test off; the
    // masks and functions are set to values that let everything through.
    GfxStencilState off{};
    off.readMask = off.writeMask = 0xFF;
    off.stencilFuncFront = off.stencilFuncBack = kFuncAlways;
    const DeviceStencilState* const stencilOff = device.CreateStencilState(off);
    RenderTexture* lightBuffer = nullptr;
    {
        // Must come before the identity is set below. Its destructor puts back the three matrices
        // when this block ends, whichever path was taken through it.
        const SavedDeviceMatrices matrices;
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetWorldMatrix(identity.GetPtr());

        // Starts from the culling results when there are some and stays default-constructed
        // otherwise. Being a copy, it can take the cascade splits without changing the context's
        // own data.
        ShadowCullData shadowData;
        if (context.cullResults != nullptr)
            shadowData = context.cullResults->shadowCullData;
        LightFrame frame{context,
                         grown,
                         quality != nullptr ? quality->GetShadows() : kShadowQualityDisable,
                         lightmaps != nullptr ? lightmaps->GetLightmapsMode() : kSingleLightmaps,
                         context.camera.GetUsesHDR(),
                         GetActiveColorSpace() == kLinearColorSpace,
                         lightBuffer,
                         stencilOff,
                         matrices,
                         shadowData};
        const ActiveLights& lights = *call.visibleLights;
        // The main light, when there is one, sits at index 0. The loop steps over it because it is
        // drawn after the others, which leaves its shadow matrices and cascade parameters as the
        // last ones set.
        const size_t first = lights.hasMainLight ? 1 : 0;
        for (size_t i = first; i < lights.lights.size(); ++i)
        {
            const ActiveLight& active = lights.lights[i];
            if (active.light != nullptr && !active.isOffscreen)
                RenderLight(frame, active, false);
        }
        if (const ActiveLight* const main = lights.GetMainLight(); main != nullptr && main->light != nullptr)
        {
            if (RenderTexture* const shadow = RenderLight(frame, *main, true))
            {
                // The map outlives this function for the caller's use, so it is handed to the
                // context and not released to the pool.
                context.RegisterTempTexture(shadow);
                mainShadowMap = shadow;
            }
        }

        // Draws that follow must not inherit the shadow keywords of the last light.
        SetNoShadowsKeywords();
        const Vector4f& fade = call.fade;
        // Replaces the per-pass fade left by the lights. Without dual lightmaps z and w are both
        // 1, so the fade no longer depends on the call's distance terms.
        SetBuiltinVectorByName(GetGfxDevice(), "tamso_LightmapFade",
                               frame.lightmapsMode == kDualLightmaps ? fade : Vector4f(fade.x, fade.y, 1.0f, 1.0f));
        device.SetStencilState(stencilOff, 0);

        // No light was drawn, yet the caller still needs a buffer to sample. A small one cleared
        // to the no-light colour gives the same result as a screen-size one.
        if (lightBuffer == nullptr)
        {
            TempBufferManager* const pool = GetTempBufferManagerPtr();
            lightBuffer = pool != nullptr ? pool->GetTempBuffer(kLightBufferFallbackSize, kLightBufferFallbackSize,
                                                                kDepthFormatNone, kRTFormatARGB32, 0,
                                                                kRTReadWriteLinear, 1)
                                          : nullptr;
            if (lightBuffer != nullptr)
            {
                RenderTexture::SetActive(lightBuffer, 0, -1, 0);
                const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                device.Clear(kGfxClearColor, frame.hdr ? black : white, 1.0f, 0);
                // On this path the camera's depth surface was not bound together with a light
                // buffer, so it is marked for resolve explicitly.
                device.MarkSurfaceForResolve(PrePassDepthSurface(call.cameraTarget));
            }
        }
    }
    device.SetWireframe(wireframe);
    return lightBuffer;
}

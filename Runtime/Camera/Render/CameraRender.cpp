/*
 * Draws a camera's frame and looks after the device state around it. RenderFromScript culls, opens
 * a device frame when none is open and calls Camera::Render. Render makes the depth textures, lets
 * SetupRender choose the target and upload matrices and shader values, runs the render loop in
 * DoRender, and then adds layers, image effects and GUI. The current target texture, kept as an
 * ID, ties these steps together: SetupRender sets it, and the clears take their rectangle from it.
 * The m_IsCulling and m_IsRendering marks stop a camera from being rendered inside its own pass.
 */
#include "Runtime/Camera/Render/CameraRender.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraGUIHook.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Render/CameraRenderSupport.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Effects/FlareManager.h"
#include "Runtime/Camera/Effects/LensFlare.h"
#include "Runtime/Camera/RenderLoops/PrePassShared.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Effects/Skybox.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/HostTicks.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr const char* kRenderingAlreadyWarning =
    "Attempting to render from a camera that is currently rendering. Create a copy of the camera (Camear.CopyFrom) if "
    "you wish to do this.";

constexpr float kPi = 3.1415927f;
constexpr float kMinShaderDeltaTime = 0.005f;
constexpr float kMaxShaderDeltaTime = 0.2f;
// 0.5260664 ^ 2.4: the grey whose linear value is a half in gamma space.
constexpr float kLinearGrey = 0.214041f;

// Indices of the built-in values the camera writes.
enum CameraVectorParam
{
    kVecWorldSpaceCameraPos = 35,
    kVecProjectionParams = 36,
    kVecScreenParams = 37,
    kVecZBufferParams = 38,
    kVecTime = 63,
    kVecSinTime = 64,
    kVecCosTime = 65,
    kVecPiTime = 66,
    kVecDeltaTime = 67,
    kVecColorSpaceGrey = 77
};
enum CameraMatrixParam
{
    kMatWorldToCamera = 3,
    kMatCameraToWorld = 4
};

// Without quality settings this is 0, which callers testing for more than 1 take as no
// anti-aliasing.
int QualityAntiAliasing()
{
    const QualitySetting* const quality = GetCurrentQualitySetting();
    return quality != nullptr ? quality->antiAliasing : 0;
}

bool SupportsMultisampledTargets()
{
    return GetGraphicsCaps().hasMultiSample;
}

// Keeps the delta time and its reciprocal within bounds for shaders: 0 becomes 0.005 (reciprocal
// 200), 1 becomes 0.2 (reciprocal 5), and 0.016 stays as it is.
float ClampShaderDeltaTime(float value)
{
    return value < kMinShaderDeltaTime ? kMinShaderDeltaTime : std::min(value, kMaxShaderDeltaTime);
}

// Null without render-texture support or target; otherwise the texture, created when needed,
// when it then has a surface.
RenderTexture* EnsureCreated(RenderTexture* texture)
{
    if (!RenderTexturesSupported() || texture == nullptr)
        return nullptr;
    if (!texture->IsCreated())
        texture->Create();
    return texture->IsCreated() ? texture : nullptr;
}

// ID 0 stands for no texture, and an ID that belongs to some other kind of object gives null as
// well.
RenderTexture* ResolveRenderTexture(int instanceID)
{
    return instanceID != 0 ? dynamic_cast<RenderTexture*>(PPtrToObject(instanceID)) : nullptr;
}

void SetGlobalKeyword(int keyword, bool on)
{
    if (on)
        GetActiveShaderKeywords().Enable(keyword);
    else
        GetActiveShaderKeywords().Disable(keyword);
}

int SoftParticlesKeyword()
{
    return GetOrCreateShaderKeyword("SOFTPARTICLES_ON");
}

// Takes the pointer by reference and clears it, so releasing the same slot twice does nothing the
// second time.
void ReleaseTemporary(RenderTexture*& texture)
{
    if (texture != nullptr && GetTempBufferManagerPtr() != nullptr)
        GetTempBufferManager().ReleaseTempBuffer(texture);
    texture = nullptr;
}
}

// ---- the frame ----

void SetCurrentCamera(Camera* camera)
{
    if (RenderManager* const manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(camera);
}

// When this returns true, began tells the caller whether the frame is its own to end. When it
// returns false, a frame opened here has already been ended and began is false, so the caller has
// nothing to close. Frames opened by someone further out are left open either way.
bool BeginFrameIfNeeded(GfxDevice& device, bool& began)
{
    began = false;
    if (!device.IsInsideFrame())
    {
        device.BeginFrame();
        began = true;
    }
    if (device.IsReadyToRender())
        return true;
    if (began)
        device.EndFrame();
    began = false;
    return false;
}

void Camera::Render(CullResults& results, int renderFlags)
{
    if (!IsValidToRender())
        return;
    if (m_IsRendering)
    {
        WarningStringObject(kRenderingAlreadyWarning, this);
        return;
    }
    m_IsRendering = true;
    const Vector3f position = GetPosition();
    const TimeManager* const time = GetTimeManagerPtr();
    const float invDeltaTime = time != nullptr ? CalcInvDeltaTime(time->GetDeltaTime()) : 1.0f;
    // Measured from the last render, not the last frame. A move of 0.5 with an inverse delta time
    // of 50 gives 25 units a second, while a second render from the same place gives zero. Without
    // a time manager the velocity is the bare movement.
    m_Velocity = (position - m_LastPosition) * invDeltaTime;
    m_LastPosition = position;
    SetCurrentCamera(this);

    // Comes before the main setup because drawing a depth texture changes the active target and
    // runs SetupRender itself; the call below then sets up the target for the scene.
    UpdateDepthTextures(results);
    SetupRender(renderFlags | kRenderFlagPrepareImageFilters);
    DoRender(results, nullptr, renderFlags);
    // A disabled camera draws its layers and effects only when it is rendered explicitly.
    const bool drawsLayers = (renderFlags & kRenderFlagExplicit) != 0 || GetEnabled();
    if (drawsLayers)
    {
        // A replacement shader leaves out flares and render callbacks, but image effects still
        // run.
        if (results.replacementShader == nullptr)
            DoRenderPostLayers();
        GetRenderLoop().DoImageEffects(GetTargetTexture(), false);
    }
    // The filters are done with their own targets, so the current target becomes the camera's own
    // again before the GUI is drawn.
    SetCurrentTargetTexture(GetTargetTexture());
    // Cleared before the GUI layer, so this mark no longer refuses a render asked for from there.
    m_IsRendering = false;
    if (drawsLayers && results.replacementShader == nullptr)
        RenderCameraGUILayer(*this);

    // The culling parameters in the results point into these renderers, so they can go only after
    // all drawing is done.
    m_IntermediateRenderers.Clear();
    GetRenderLoop().ReleaseTempTextures();
    ReleaseDepthTextures();
}

// Made on first use. Const code such as NeedsIntermediateForOpaque can't call this and takes a
// null loop to mean that there are no filters.
RenderLoopContext& Camera::GetRenderLoop()
{
    if (m_RenderLoop == nullptr)
        m_RenderLoop = TAMSO_NEW_OWNED(RenderLoopContext, kMemRenderer)(*this);
    return *m_RenderLoop;
}

RenderTexture* Camera::GetCurrentTargetTexture() const
{
    return ResolveRenderTexture(m_CurrentTargetTextureID);
}

void Camera::SetCurrentTargetTexture(RenderTexture* texture)
{
    m_CurrentTargetTextureID = texture != nullptr ? texture->GetInstanceID() : 0;
}

void Camera::ReleaseDepthTextures()
{
    ReleaseTemporary(m_DepthTexture);
    ReleaseTemporary(m_DepthNormalsTexture);
}

// The flags choose how much happens. With 0, as RenderDepthTexture and RestoreRenderState call it,
// only the current target, the viewport record, the matrices and the shader values change.
// Preparing the image filters and binding the target with its viewport each need their own flag.
void Camera::SetupRender(int renderFlags)
{
    const bool hdr = GetUsesHDR();
    const bool needsIntermediate = NeedsIntermediateForOpaque();
    const int antiAliasing = GetIntermediateAntiAliasing();
    ImageFilters& filters = GetRenderLoop().imageFilters;
    if ((renderFlags & kRenderFlagPrepareImageFilters) != 0)
        filters.Prepare(needsIntermediate, hdr, antiAliasing);

    RenderTexture* target = nullptr;
    // A null target stands for the camera's own buffers. When the scene must be drawn straight
    // into the back buffer it stays null; otherwise a filter's target goes before the camera's
    // texture.
    if (!NeedsBackBufferGrab(needsIntermediate))
    {
        target = (renderFlags & kRenderFlagSavedFilterTarget) != 0 ? filters.GetCurrentTarget() : filters.GetFirstTarget();
        if (target == nullptr)
            target = GetTargetTexture();
    }
    SetCurrentTargetTexture(target);

    const RectInt viewport = RectfToRectInt(GetPixelRect(false));
    if (RenderManager* const manager = GetRenderManagerPtr())
        manager->SetCurrentViewport(viewport);
    if (!IsGfxDeviceAvailable())
        return;
    GfxDevice& device = GetGfxDevice();
    if ((renderFlags & kRenderFlagSetTargetAndViewport) != 0)
    {
        // Null when there is no target or it could not be created. The buffers assigned to the
        // camera are bound in that case, and the current target is changed to match them.
        RenderTexture* const created = EnsureCreated(target);
        if (created != nullptr)
        {
            const RenderSurfaceHandle color = created->GetColorSurface();
            const int face = created->GetDimension() == kCubeDimension ? m_CurrentCubeFace : -1;
            RenderTexture::SetActiveBuffers({.colors = &color,
                                             .depth = created->GetDepthSurface(),
                                             .texture = created,
                                             .face = face,
                                             .flags = kRTActivateNoViewport});
        }
        else
        {
            RenderTexture* const buffersTexture = ResolveRenderTexture(m_TargetBuffersTextureID);
            RenderTexture::SetActiveBuffers({.colorCount = m_TargetColorBufferCount,
                                             .colors = m_TargetColorBuffer,
                                             .depth = m_TargetDepthBuffer,
                                             .texture = buffersTexture,
                                             .flags = kRTActivateNoViewport});
            SetCurrentTargetTexture(buffersTexture);
        }
        const RenderSurfaceHandle active = device.GetActiveRenderColorSurface();
        const bool backBuffer = !active.IsValid() || active.object->backBuffer;
        // The device is asked what is really bound, because the fallback above may have bound a
        // texture or the back buffer. GetRenderRectangle depends on the current target texture, so
        // that has to be settled by now.
        RectInt rect = backBuffer ? viewport : RectfToRectInt(GetRenderRectangle());
        FlipRectForBackBuffer(device, rect);
        device.SetViewport(rect.x, rect.y, rect.width, rect.height);
    }
    // Both matrices go to the device before the shader values, whose last step updates the world
    // clip planes.
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix().GetPtr());
    SetCameraShaderProps();
}

// Needs a game object with a transform; neither is checked here.
void Camera::SetCameraShaderProps()
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& params = device.GetBuiltinParamValues();
    const Transform& transform = *GetGameObject()->GetTransform();
    const Vector3f position = transform.GetPosition();
    params.SetVectorParam(kVecWorldSpaceCameraPos, Vector4f(position.x, position.y, position.z, 0.0f));

    Matrix4x4f worldToCamera;
    // Both matrices come from the transform without its scale, not from m_WorldToCameraMatrix, so
    // a view set by hand or a cube face does not show in them.
    transform.GetWorldToLocalMatrixNoScale(worldToCamera);
    params.SetMatrixParam(kMatWorldToCamera, worldToCamera);
    Matrix4x4f cameraToWorld;
    transform.GetLocalToWorldMatrixNoScale(cameraToWorld);
    params.SetMatrixParam(kMatCameraToWorld, cameraToWorld);
    if (ShaderScript::PropertySheet* const globals = ShaderScript::GetGlobalProperties())
    {
        Matrix4x4f reflection = cameraToWorld;
        // Only the rotation is wanted, as this matrix turns directions; the position is dropped
        // and y is mirrored.
        reflection.Get(0, 3) = 0.0f;
        reflection.Get(1, 3) = 0.0f;
        reflection.Get(2, 3) = 0.0f;
        reflection.Scale(Vector3f(1.0f, -1.0f, 1.0f));
        FastPropertyName name;
        name.Init("_Reflection");
        globals->SetArray(name.index, 16, reflection.GetPtr());
    }

    const TimeManager* const time = GetTimeManagerPtr();
    const float t = time != nullptr ? static_cast<float>(time->GetTimeSinceLevelLoad()) : 0.0f;
    // At t = 40 this is (2, 40, 80, 120).
    params.SetVectorParam(kVecTime, Vector4f(t / 20.0f, t, t * 2.0f, t * 3.0f));
    params.SetVectorParam(kVecSinTime, Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    params.SetVectorParam(kVecCosTime, Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    // Wrapping at pi keeps the values small however long the level runs: t = 4 gives about 0.858
    // in x.
    params.SetVectorParam(kVecPiTime, Vector4f(std::fmod(t, kPi), std::fmod(2.0f * t, kPi), std::fmod(3.0f * t, kPi),
                                               std::fmod(4.0f * t, kPi)));
    const float d = ClampShaderDeltaTime(time != nullptr ? time->GetDeltaTime() : 0.0f);
    const float s = ClampShaderDeltaTime(time != nullptr ? time->GetSmoothDeltaTime() : 0.0f);
    params.SetVectorParam(kVecDeltaTime, Vector4f(d, 1.0f / d, s, 1.0f / s));

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    params.SetVectorParam(kVecProjectionParams, Vector4f(device.GetSurfaceHint() != 0 ? -1.0f : 1.0f, nearPlane,
                                                         farPlane, 1.0f / farPlane));
    const Rectf screen = GetPixelRect(true);
    // The last two values are 1 plus the size of one pixel: a width of 800 gives 1.00125.
    params.SetVectorParam(kVecScreenParams, Vector4f(screen.width, screen.height, 1.0f + 1.0f / screen.width,
                                                     1.0f + 1.0f / screen.height));
    // Lets a shader turn a depth value d into a fraction of the far plane with 1 / (x * d + y).
    // With near 0.5 and far 100 the vector is (-199, 200, -1.99, 2): d = 0 gives 0.005, which is
    // near / far, and d = 1 gives 1. The last two values are divided by far and give the distance
    // itself.
    const float ratio = farPlane / nearPlane;
    params.SetVectorParam(kVecZBufferParams, Vector4f(1.0f - ratio, ratio, (1.0f - ratio) / farPlane, ratio / farPlane));
    const float grey = GetActiveColorSpace() == kLinearColorSpace ? kLinearGrey : 0.5f;
    params.SetVectorParam(kVecColorSpaceGrey, Vector4f(grey, grey, grey, 0.5f));
    UpdateCameraWorldClipPlanes(device);
}

void Camera::DoRender(CullResults& results, CustomRenderFunction custom, int renderFlags)
{
    if (!IsValidToRender())
        return;
    // A render with a replacement shader sends neither the pre-render nor the post-render message.
    const bool messages = (renderFlags & kRenderFlagReplacementShader) == 0;
    if (messages)
    {
        MessageData data;
        SendMessageToGameObject(kOnPreRender, data);
    }
    // Without a device the messages still go out; nothing is drawn.
    const bool device = IsGfxDeviceAvailable();
    // A custom function takes the place of the whole render loop and is called even without a
    // device.
    if (custom != nullptr)
        custom(*this, GetRenderLoop(), results);
    else if (device)
        DoRenderLoop(GetRenderLoop(), results.renderPath, results, false);
    if (messages)
    {
        MessageData data;
        SendMessageToGameObject(kOnPostRender, data);
    }
    if (device)
        GetGfxDevice().SetNormalizationBackface(0, false);
}

// ---- depth textures ----

void Camera::UpdateDepthTextures(CullResults& results)
{
    const int softParticles = SoftParticlesKeyword();
    // The keyword is global, so it is switched off first; otherwise the setting of the camera
    // rendered before would carry over. It comes on again only for the pre-pass path, or once a
    // depth texture is wanted and known to be supported.
    SetGlobalKeyword(softParticles, false);
    const QualitySetting* const quality = GetCurrentQualitySetting();
    const bool soft = quality != nullptr && quality->softParticles;
    const RenderingPath path = GetRenderingPath();
    if (soft && path == kRenderPathPrePass)
        SetGlobalKeyword(softParticles, true);

    const GraphicsCaps& caps = GetGraphicsCaps();
    // A copy, so that what the pre-pass adds or removes does not change the camera's own setting.
    int mode = m_DepthTextureMode;
    if (path == kRenderPathPrePass)
    {
        // The pre-pass makes the depth texture itself where it can keep the stencil with it,
        // and always the depth-normals texture.
        if (caps.hasStencilInDepthTexture)
            mode &= ~kDepthTextureDepth;
        else
            mode |= kDepthTextureDepth;
        mode &= ~kDepthTextureDepthNormals;
    }
    if (mode == 0)
        return;
    if (!RenderTexturesSupported() || caps.shaderCaps < 20 || !caps.supportsRenderTextureFormat[kRTFormatDepth])
        return;
    if (soft && (mode & kDepthTextureDepth) != 0)
        SetGlobalKeyword(softParticles, true);
    if (!IsValidToRender())
        return;
    // Cleared to white, that is depth 1, so pixels that no object covers read as the far end.
    if ((mode & kDepthTextureDepth) != 0)
        RenderDepthTexture(results, m_DepthTexture, kRTFormatDepth, FindSupportedShader("Hidden/Camera-DepthTexture"),
                           ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), "_CameraDepthTexture");
    if ((mode & kDepthTextureDepthNormals) != 0)
        RenderDepthTexture(results, m_DepthNormalsTexture, kRTFormatARGB32,
                           FindSupportedShader("Hidden/Camera-DepthNormalTexture"), ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f),
                           "_CameraDepthNormalsTexture");
    // RenderDepthTexture leaves its own texture active; on this renderer the current target is
    // made active again at once.
    if (GetGfxDevice().GetRenderer() == kGfxRendererOpenGLES20)
        RenderTexture::SetActive(GetCurrentTargetTexture(), 0, -1, 0);
}

void Camera::RenderDepthTexture(CullResults& results, RenderTexture*& slot, RenderTextureFormat format, Shader* shader,
                                const ColorRGBAf& clearColor, const char* property)
{
    if (shader == nullptr)
        return;
    // The old texture goes back to the pool first, so that a slot never holds more than one. The
    // new one stays until ReleaseDepthTextures at the end of Render.
    ReleaseTemporary(slot);
    TempBufferManager* const pool = GetTempBufferManagerPtr();
    slot = pool != nullptr ? pool->GetTempBuffer(-1, -1, kDepthFormat16, format, 0, kRTReadWriteLinear, 1) : nullptr;
    if (slot == nullptr)
        return;
    RenderTexture::SetActive(slot, 0, -1, 0);
    GfxDevice& device = GetGfxDevice();
    const float color[4] = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    device.Clear(kGfxClearAll, color, 1.0f, 0);
    // Without flags this loads the camera's matrices and shader values but binds nothing, so the
    // texture activated above keeps receiving the drawing.
    SetupRender(0);
    RenderSceneShaderReplacement(results.nodes.data(), results.nodes.size(), *shader, EngineString("RenderType"));
    device.SetNormalizationBackface(0, false);
    slot->SetGlobalShaderProperty(property);
}

// ---- targets ----

Rectf Camera::GetRenderRectangle() const
{
    const RenderTexture* const current = GetCurrentTargetTexture();
    // An intermediate target belongs to this camera alone and is filled completely; the camera's
    // own target or the back buffer is used only within its pixel rectangle.
    if (current != nullptr && current != GetTargetTexture())
        return Rectf(0.0f, 0.0f, static_cast<float>(current->GetWidth()), static_cast<float>(current->GetHeight()));
    return GetPixelRect(false);
}

// The pre-pass always needs an intermediate. On the other paths quality anti-aliasing above 1
// rules it out, and without that it is needed only when there are opaque filters.
bool Camera::NeedsIntermediateForOpaque() const
{
    if (GetRenderingPath() == kRenderPathPrePass)
        return true;
    if (SupportsMultisampledTargets() && QualityAntiAliasing() > 1)
        return false;
    return m_RenderLoop != nullptr && !m_RenderLoop->imageFilters.GetOpaqueFilters().empty();
}

// True when the scene has to be drawn into the back buffer itself, which can only be so without an
// intermediate or a target texture. One reason is quality anti-aliasing above 1.
bool Camera::NeedsBackBufferGrab(bool needsIntermediate) const
{
    if (needsIntermediate || GetTargetTexture() != nullptr)
        return false;
    const RenderSurfaceHandle first = m_TargetColorBuffer[0];
    if (!first.IsValid() || !first.object->backBuffer)
        return false;
    if (SupportsMultisampledTargets() && QualityAntiAliasing() > 1)
        return true;
    // A camera that clears only depth, or nothing, draws over what is already in the back buffer,
    // and a separate target would not contain that picture.
    return m_ClearFlags != kClearSkybox && m_ClearFlags != kClearSolidColor;
}

// Only a target texture of the camera's own passes its sample count on, and not on the pre-pass
// path; everything else gets 1.
int Camera::GetIntermediateAntiAliasing() const
{
    const RenderTexture* const target = GetTargetTexture();
    if (target != nullptr && SupportsMultisampledTargets() && GetRenderingPath() != kRenderPathPrePass)
        return target->GetAntiAliasing();
    return 1;
}

// ---- clearing ----

void ClearRect(uint32_t clearBits, const Rectf& rect, const ColorRGBAf& color)
{
    GfxDevice& device = GetGfxDevice();
    RectInt r = RectfToRectInt(rect);
    FlipRectForBackBuffer(device, r);
    // The scissor is what limits the clear to the rectangle. It is set after the flip, so it uses
    // the device's own coordinates, and is taken off again so that later drawing is not cut.
    device.SetScissorRect(r.x, r.y, r.width, r.height);
    const int64_t start = GetHostTicks();
    const float values[4] = {color.r, color.g, color.b, color.a};
    device.Clear(clearBits, values, 1.0f, 0);
    device.GetFrameStats().counters.clearTime += GetHostTicks() - start;
    device.DisableScissor();
}

void Camera::Clear()
{
    const Tamso::Material* const sky = GetSkyboxMaterial();
    if (m_ClearFlags != kClearNothing)
    {
        uint32_t bits = kGfxClearDepth | kGfxClearStencil;
        // Colour is left alone when a skybox is going to cover it. In skybox mode without a
        // material, the background colour is cleared instead, so old pixels don't show.
        if (m_ClearFlags != kClearDepthOnly && !(m_ClearFlags == kClearSkybox && sky != nullptr))
            bits |= kGfxClearColor;
        ClearRect(bits, GetRenderRectangle(), m_BackGroundColor);
    }
    RenderSkybox();
}

void Camera::ClearNoSkybox(bool colorOnly)
{
    // Skybox mode clears to the background colour here, since no sky is drawn. With colorOnly, a
    // depth-only camera ends up with no bits and nothing is cleared.
    uint32_t bits = kGfxClearAll;
    if (m_ClearFlags == kClearDepthOnly)
        bits = kGfxClearDepth | kGfxClearStencil;
    else if (m_ClearFlags == kClearNothing)
        bits = 0;
    if (colorOnly)
        bits &= kGfxClearColor;
    if (bits == 0)
        return;
    ColorRGBAf color = m_BackGroundColor;
    // The background colour is kept in gamma space, so it is converted for linear rendering; alpha
    // is not a colour and stays as it is.
    if (GetActiveColorSpace() == kLinearColorSpace)
        color = ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
    ClearRect(bits, GetRenderRectangle(), color);
}

// ---- sky ----

Tamso::Material* Camera::GetSkyboxMaterial() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    const Skybox* const own =
        gameObject != nullptr ? static_cast<const Skybox*>(gameObject->QueryComponentDerivedFrom(ClassID(Skybox))) : nullptr;
    // The camera's own skybox comes first, but only when it is enabled and has a material;
    // otherwise the render settings decide.
    if (own != nullptr && own->GetEnabled())
    {
        if (Tamso::Material* const material = own->GetMaterial())
            return material;
    }
    const RenderSettings* const settings = GetRenderSettingsPtr();
    return settings != nullptr ? static_cast<Tamso::Material*>(settings->GetSkyboxMaterial()) : nullptr;
}

void Camera::RenderSkybox()
{
    if (m_ClearFlags != kClearSkybox)
        return;
    ::RenderSkybox(GetSkyboxMaterial(), *this);
}

void ClearWithSkybox(bool clearDepth, Camera& camera)
{
    Tamso::Material* const sky = camera.GetSkyboxMaterial();
    // Without a sky material nothing happens at all, not even the depth clear.
    if (sky == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(camera.GetProjectionMatrix());
    device.SetViewMatrix(camera.GetWorldToCameraMatrix().GetPtr());
    UpdateCameraWorldClipPlanes(device);
    if (clearDepth)
    {
        const float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        device.Clear(kGfxClearDepth | kGfxClearStencil, color, 1.0f, 0);
    }
    // Calls the free function, so unlike Camera::RenderSkybox this draws the sky whatever the
    // camera's clear flags are.
    RenderSkybox(sky, camera);
}

// ---- layers ----

void Camera::DoRenderPostLayers()
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    const Behaviour* const flareLayer =
        gameObject != nullptr ? static_cast<const Behaviour*>(gameObject->QueryComponentDerivedFrom(ClassID(FlareLayer))) : nullptr;
    if (flareLayer != nullptr && flareLayer->GetEnabled())
        FlareManager::Get().RenderFlares();
    if (RenderManager* const manager = GetRenderManagerPtr())
        manager->InvokeOnRenderObjectCallbacks();
}

// ---- script rendering ----

void SaveRenderState(SavedRenderState& state)
{
    GfxDevice& device = GetGfxDevice();
    device.GetViewport(state.viewport);
    const RenderTexture* const active = RenderTexture::GetActive();
    // Texture and camera are stored as IDs and looked up again on restore, because scripts may run
    // in between; 0 stands for none.
    state.renderTextureID = active != nullptr ? active->GetInstanceID() : 0;
    const RenderManager* const manager = GetRenderManagerPtr();
    const Camera* const camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    state.cameraID = camera != nullptr ? camera->GetInstanceID() : 0;
    state.world = device.GetWorldMatrix();
    state.view = device.GetViewMatrix();
    state.projection = device.GetProjectionMatrix();
}

void RestoreRenderState(const SavedRenderState& state)
{
    Camera* const camera = PPtr<Camera>(state.cameraID);
    SetCurrentCamera(camera);
    // Brings back the shader values of the former camera. It also overwrites the view and
    // projection, so the saved matrices must be set after it.
    if (camera != nullptr)
        camera->SetupRender(0);
    // Set before the viewport, as activating a target may change the viewport.
    RenderTexture::SetActive(ResolveRenderTexture(state.renderTextureID), 0, -1, 0);
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]);
    device.SetViewMatrix(state.view.GetPtr());
    device.SetWorldMatrix(state.world.GetPtr());
    device.SetProjectionMatrix(state.projection);
    UpdateCameraWorldClipPlanes(device);
}

bool Camera::RefusesToRenderInItsPass() const
{
    if (!m_IsCulling && !m_IsRendering)
        return false;
    WarningStringObject(kRenderingAlreadyWarning, this);
    return true;
}

// Does a whole render on a script's request. Culling comes before the device frame is opened, and
// the saved state goes back while that frame is still open. With kRenderFlagKeepRenderState
// nothing is saved or restored, and the device stays as the camera left it.
void Camera::RenderFromScript(int renderFlags, Shader* replacementShader, const char* replacementTag)
{
    if (RefusesToRenderInItsPass())
        return;
    // The culling results and the render queues hold pointers into the scene: what the camera's
    // scripts destroy meanwhile goes when the outermost pass ends.
    const DestructionDeferral pass;
    UpdateAllRenderers();
    const bool keepState = (renderFlags & kRenderFlagKeepRenderState) != 0;
    SavedRenderState saved;
    if (!keepState)
        SaveRenderState(saved);
    SetCurrentCamera(this);
    // Must come before culling, since the frustum depends on the aspect.
    if (m_ImplicitAspect)
        ResetAspect();
    CullResults results;
    Cull(replacementShader, replacementTag, results);
    GfxDevice& device = GetGfxDevice();
    bool began = false;
    if (!BeginFrameIfNeeded(device, began))
        return;
    // The explicit flag makes Render draw layers and effects even for a disabled camera; the
    // replacement flag makes DoRender leave out its messages.
    int flags = renderFlags | kRenderFlagExplicit;
    if (replacementShader != nullptr)
        flags |= kRenderFlagReplacementShader;
    Render(results, flags);
    if (!keepState)
        RestoreRenderState(saved);
    if (began)
        device.EndFrame();
}

// Binds the camera's target and loads its matrices, but draws nothing and saves nothing: the
// device keeps this state for what the script does next.
void Camera::SetupFromScript()
{
    SetCurrentCamera(this);
    SetupRender(kRenderFlagExplicit | kRenderFlagSetTargetAndViewport);
}

// ---- filters ----

void Camera::AddImageFilter(const ImageFilter& filter)
{
    GetRenderLoop().imageFilters.AddImageFilter(filter);
}

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    GetRenderLoop().imageFilters.RemoveImageFilter(filter);
}

void Camera::WindowSizeHasChanged()
{
    // An aspect set by hand is kept when the window changes size.
    if (m_ImplicitAspect)
        ResetAspect();
}

/*
 * Holds a camera's settings, viewport, aspect and render target, and works out from them whether
 * and how it can render. Setters whose values shape the projection raise dirty flags on the cached
 * matrices instead of rebuilding them. A new depth or target takes a registered camera out of the
 * render manager and adds it again. The adapters at the top answer for the image filters of
 * scripts, for grab passes and for render textures; InitializeClass hands them to their seams, so
 * it has to run before those users ask. The render manager, the screen manager and the settings
 * are reached through pointers that may be null, and the code falls back to a default or does
 * nothing then.
 */
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoopContext.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Mono/ScriptComponents/ScriptComponentHooks.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureServices.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Limits that CheckConsistency applies: the nearest near plane of a perspective camera, and the
// smallest gap between the near and far planes.
constexpr float kMinimumNearClip = 0.01f;
constexpr float kMinimumClipRange = 0.01f;

const ColorRGBAf kDefaultBackgroundColor(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);

RenderSurfaceHandle BackBufferColor()
{
    return IsGfxDeviceAvailable() ? GetGfxDevice().GetBackBufferColorSurface() : RenderSurfaceHandle();
}

RenderSurfaceHandle BackBufferDepth()
{
    return IsGfxDeviceAvailable() ? GetGfxDevice().GetBackBufferDepthSurface() : RenderSurfaceHandle();
}

// An invalid handle counts as the screen, because BackBufferColor and BackBufferDepth return one
// while there is no device.
bool IsScreenSurface(RenderSurfaceHandle surface)
{
    return !surface.IsValid() || surface.object->backBuffer;
}

// A surface's size; the screen's for the back buffer.
void GetSurfaceSize(RenderSurfaceHandle surface, int& width, int& height)
{
    if (!IsScreenSurface(surface))
    {
        width = surface.object->width;
        height = surface.object->height;
        return;
    }
    // Without a screen manager the size is 0 x 0. Screen surfaces still agree with each other
    // then, so the size check in SetTargetBuffers does not refuse them.
    const ScreenManager* const screen = Seams::Get<ScreenManager>();
    width = screen != nullptr ? screen->GetWidth() : 0;
    height = screen != nullptr ? screen->GetHeight() : 0;
}

bool SupportsDefaultHDRFormat()
{
    // The device has to be tested first, since the format in question is the device's own default.
    if (!IsGfxDeviceAvailable())
        return false;
    return GetGraphicsCaps().SupportsRenderTextureFormat(GetGfxDevice().GetDefaultHDRRTFormat());
}

// The script components' image filters on their cameras.
class ScriptImageFilters final : public IScriptImageFilters
{
public:
    void AddImageFilter(Tamso::Component& camera, Object& component, ImageFilter filter, bool transformsToLDR,
                        bool opaque) override
    {
        static_cast<Camera&>(camera).AddImageFilter({&component, filter, transformsToLDR, opaque});
    }
    void RemoveImageFilter(Tamso::Component& camera, Object& component, ImageFilter filter) override
    {
        // Removal is not told the two flags given on adding and passes false for both, so finding
        // the filter must not depend on them.
        static_cast<Camera&>(camera).RemoveImageFilter({&component, filter, false, false});
    }
};

// Static like the other two adapters, because InitializeClass gives the seams its plain address.
ScriptImageFilters s_ScriptImageFilters;

// What grab passes need of the current camera and the temporary render-texture pool: the frame
// buffer's pixels under the camera's rectangle, copied into a pooled texture.
class CameraGrabPassServices final : public ShaderScript::GrabPassServices
{
public:
    bool GetCurrentCamera(ShaderScript::GrabCamera& grab) const override
    {
        const RenderManager* const manager = GetRenderManagerPtr();
        const Camera* const camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        // false keeps the window's offset, so the rectangle is placed in the frame buffer. For a
        // texture target the origin is 0 either way.
        const Rectf rect = camera->GetPixelRect(false);
        grab.pixelX = rect.x;
        grab.pixelY = rect.y;
        grab.pixelWidth = rect.width;
        grab.pixelHeight = rect.height;
        grab.hdr = camera->GetUsesHDR();
        grab.projection = camera->GetProjectionMatrix();
        return true;
    }
    bool GetActiveRenderTextureSize(int& width, int& height) const override
    {
        const RenderTexture* const active = RenderTexture::GetActive();
        if (active == nullptr)
            return false;
        width = active->GetWidth();
        height = active->GetHeight();
        return true;
    }
    Texture* GetTemporaryTexture(int width, int height, int format) override
    {
        TempBufferManager* const pool = GetTempBufferManagerPtr();
        if (pool == nullptr)
            return nullptr;
        // The int has to be a RenderTextureFormat value already; the cast does not check it.
        return pool->GetTempBuffer(width, height, kDepthFormat24, static_cast<RenderTextureFormat>(format), 0,
                                   kRTReadWriteDefault, 1);
    }
    void ReleaseTemporaryTexture(Texture* texture) override
    {
        // The downcast is unchecked, so the texture must be one that GetTemporaryTexture returned.
        // Without a pool nothing is released.
        if (TempBufferManager* const pool = GetTempBufferManagerPtr())
            pool->ReleaseTempBuffer(static_cast<RenderTexture*>(texture));
    }
    void GrabPixels(Texture* texture, int x, int y, int width, int height) override
    {
        static_cast<RenderTexture*>(texture)->GrabPixels(x, y, width, height);
    }

private:
};

CameraGrabPassServices s_GrabPassServices;

// What render textures and their pool read of the render manager and its current camera.
class RenderTextureCameras final : public IRenderTextureCameras
{
public:
    bool GetWindowRect(Rectf& rect) override
    {
        const RenderManager* const manager = GetRenderManagerPtr();
        if (manager == nullptr)
            return false;
        rect = manager->GetWindowRect();
        return true;
    }
    bool GetCurrentCameraPixelSize(int& width, int& height) override
    {
        const RenderManager* const manager = GetRenderManagerPtr();
        const Camera* const camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        // Measured from a zero origin, unlike the grab rectangle, since only the size is wanted
        // here.
        const RectInt rect = RectfToRectInt(camera->GetPixelRect());
        width = rect.width;
        height = rect.height;
        return true;
    }
};

RenderTextureCameras s_RenderTextureCameras;
}

RenderTexture* Camera::GetTargetTexture() const
{
    // The target is kept as an instance ID and looked up on each call. The dynamic cast also turns
    // an object of another class into null.
    return dynamic_cast<RenderTexture*>(PPtrToObject(m_TargetTexture.GetInstanceID()));
}

Camera::Camera(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_BackGroundColor(kDefaultBackgroundColor)
{
    // Identity only gives the matrices defined values; their dirty flags start out set.
    m_WorldToCameraMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldToClipMatrix.SetIdentity();
    m_TargetColorBuffer[0] = BackBufferColor();
    m_TargetDepthBuffer = BackBufferDepth();
}

Camera::~Camera() = default;

void Camera::InitializeClass()
{
    RegisterFieldRenaming("Camera", "is ortho graphic", "orthographic");
    RegisterMessageCallback(kClassID, kOnTransformChanged, &Camera::OnTransformChanged, kMessageParamInt);
    Seams::Set<IRenderTextureCameras>(&s_RenderTextureCameras);
    Seams::Set<IScriptImageFilters>(&s_ScriptImageFilters);
    Seams::Set<ShaderScript::GrabPassServices>(&s_GrabPassServices);
}

void Camera::OnTransformChanged(Object* receiver, int, MessageData&)
{
    // The cast holds because the callback is registered for this class's ID. The projection stays
    // clean, as it does not depend on where the camera stands.
    Camera& camera = static_cast<Camera&>(*receiver);
    camera.m_DirtyWorldToCameraMatrix = true;
    camera.m_DirtyWorldToClipMatrix = true;
}

template<class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    // The strings are the stored field names. Changing one loses the value in existing data unless
    // a renaming is registered, as InitializeClass does for "orthographic".
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kMetaFlagEditableSetting);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kMetaFlagEditableSetting);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kMetaFlagEditableSetting);
    transfer.Transfer(m_Orthographic, "orthographic");
    // The bool before this takes a single byte, so the data is padded before the float that
    // follows. Moving or dropping this call changes the layout.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
}

IMPLEMENT_OBJECT_SERIALIZE(Camera)

void Camera::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Values can be transferred into a camera that is already registered. Adding it again lets the
    // manager place it by its new depth and target; a camera just read from disk skips this.
    if ((awakeMode & kDidLoadFromDisk) == 0 && IsAddedToManager())
    {
        if (RenderManager* const manager = GetRenderManagerPtr())
        {
            manager->RemoveCamera(*this);
            manager->AddCamera(*this);
        }
    }
    // The transfer writes the fields directly and not through the setters, so no dirty flag has
    // been raised for them yet.
    MarkMatricesDirty();
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        CheckHDRSupport();
}

void Camera::CheckHDRSupport() const
{
    // Only warns: m_HDR stays as set, and GetUsesHDR decides on each call whether HDR is really
    // used. Both warnings can appear for one camera.
    const QualitySetting* const quality = GetCurrentQualitySetting();
    if (quality != nullptr && quality->antiAliasing > 0 && GetRenderingPath() == kRenderPathForward)
        TAMSO_LOG_ENTRY("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera "
                            "will render without HDR buffers. Disable Antialiasing in the Quality settings if you want "
                            "to use HDR.", kScriptingWarning, GetInstanceID());
    if (!SupportsDefaultHDRFormat())
        TAMSO_LOG_ENTRY("HDR RenderTexture format is not supported on this platform. This camera will render "
                            "without HDR buffers.", kScriptingWarning, GetInstanceID());
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, static_cast<int>(kRenderPathUsePlayerSettings),
                                 static_cast<int>(kRenderPathPrePass));
    // The near plane is settled first because the far limit is built on it: a perspective camera
    // with near 0 and far 0 ends with 0.01 and 0.02. An orthographic camera keeps a zero or
    // negative near plane, so near -5 and far -10 give a far plane of -4.99.
    if (!m_Orthographic && m_NearClip < kMinimumNearClip)
        m_NearClip = kMinimumNearClip;
    if (m_FarClip < m_NearClip + kMinimumClipRange)
        m_FarClip = m_NearClip + kMinimumClipRange;
}

void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kClearSkybox;
    m_BackGroundColor = kDefaultBackgroundColor;
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_OrthographicSize = 5.0f;
    m_Orthographic = false;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    // A plain starting value; AddToManager and AwakeAfterLoad work out the real ratio while the
    // aspect is implicit.
    m_Aspect = 1.0f;
    m_TransparencySortMode = kSortByProjection;
    m_HDR = false;
    MarkMatricesDirty();
}

void Camera::AddToManager()
{
    if (RenderManager* const manager = GetRenderManagerPtr())
        manager->AddCamera(*this);
    // The window or the target may have changed size while the camera was not registered.
    if (m_ImplicitAspect)
        ResetAspect();
    // Starting from the present position keeps a move made while unregistered from counting as
    // speed. SetDepth passes through here too, so it also sets the velocity of an active camera to
    // 0.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
}

void Camera::RemoveFromManager()
{
    if (RenderManager* const manager = GetRenderManagerPtr())
        manager->RemoveCamera(*this);
}

void Camera::MarkMatricesDirty()
{
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

// ---- viewport and aspect ----

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    // The viewport's shape sets the aspect: on an 800 x 600 target a normalized width of 0.5 at
    // full height gives 400 / 600, about 0.67.
    if (m_ImplicitAspect)
        ResetAspect();
}

Rectf Camera::GetTargetRect(bool zeroOrigin) const
{
    // The sources are tried in order: the target texture, then the first colour buffer if it is
    // off screen, then the window. Only the window can have an origin other than 0, so zeroOrigin
    // matters for it alone.
    if (const Texture* const texture = GetTargetTexture())
        return Rectf(0.0f, 0.0f, static_cast<float>(texture->GetPixelWidth()), static_cast<float>(texture->GetPixelHeight()));
    const RenderSurfaceHandle first = m_TargetColorBuffer[0];
    if (!IsScreenSurface(first))
        return Rectf(0.0f, 0.0f, static_cast<float>(first.object->width), static_cast<float>(first.object->height));
    const RenderManager* const manager = GetRenderManagerPtr();
    // Without a manager the rectangle is empty, which SetPixelRect and ResetAspect both guard
    // against.
    Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    if (zeroOrigin)
        window.x = window.y = 0.0f;
    return window;
}

Rectf Camera::GetPixelRect(bool zeroOrigin) const
{
    const Rectf target = GetTargetRect(zeroOrigin);
    const Rectf& n = m_NormalizedViewPortRect;
    const Rectf r(n.x * target.width + target.x, n.y * target.height + target.y, n.width * target.width,
                  n.height * target.height);
    // Clips the scaled viewport to the target. On an 800 x 600 target a normalized (0.5, 0, 1, 1)
    // scales to x 400 and width 800; the right edge is cut from 1200 to 800, leaving a width of
    // 400. A viewport wholly outside would give a negative size, which the last line turns into 0.
    const float x = std::max(r.x, target.x);
    const float y = std::max(r.y, target.y);
    const float right = std::min(r.GetXMax(), target.GetXMax());
    const float top = std::min(r.GetYMax(), target.GetYMax());
    return Rectf(x, y, std::max(0.0f, right - x), std::max(0.0f, top - y));
}

void Camera::SetPixelRect(const Rectf& rect)
{
    // The rectangle is taken relative to the target's own corner, without the window's offset. On
    // 800 x 600, (200, 150, 400, 300) is stored as (0.25, 0.25, 0.5, 0.5). It is not clipped here;
    // GetPixelRect does that on reading.
    const Rectf target = GetTargetRect(true);
    // An empty target would mean dividing by 0. The zero viewport stored instead makes
    // IsValidToRender return false until another viewport is set.
    if (target.width <= 0.0f || target.height <= 0.0f)
        m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    else
        m_NormalizedViewPortRect = Rectf(rect.x / target.width, rect.y / target.height, rect.width / target.width,
                                         rect.height / target.height);
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::ResetAspect()
{
    // Uses the clipped pixel rectangle, so parts of the viewport beyond the target do not count. A
    // height of 0 gives 1 instead of a division by 0.
    const Rectf pixels = GetPixelRect(true);
    m_Aspect = pixels.height != 0.0f ? pixels.width / pixels.height : 1.0f;
    SetProjectionDirty();
    // This makes the aspect implicit again, so a caller that only wants to refresh it must test
    // m_ImplicitAspect first, or an aspect set by SetAspect is lost.
    m_ImplicitAspect = true;
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    SetProjectionDirty();
    // From here on, changes of viewport leave the aspect alone until ResetAspect is called.
    m_ImplicitAspect = false;
}

// ---- settings ----

void Camera::SetNear(float nearPlane)
{
    // Stored as given: the limits of CheckConsistency are not applied here, and IsValidToRender
    // refuses a near plane at or beyond the far one.
    m_NearClip = nearPlane;
    SetProjectionDirty();
}

void Camera::SetFar(float farPlane)
{
    m_FarClip = farPlane;
    SetProjectionDirty();
}

void Camera::SetFov(float fieldOfView)
{
    m_FieldOfView = fieldOfView;
    SetProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    SetProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    SetProjectionDirty();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    // A disabled camera, or one on an inactive object, only stores the depth; AddToManager
    // registers it with that value later.
    if (GetEnabled() && GetGameObject() != nullptr && GetGameObject()->IsActive())
    {
        RemoveFromManager();
        AddToManager();
    }
}

void Camera::SetLayerCullDistances(const float distances[kCameraLayerCount])
{
    // The array size in the parameter is not enforced by the language, so the caller must really
    // supply kCameraLayerCount floats.
    std::copy(distances, distances + kCameraLayerCount, m_LayerCullDistances);
}

void Camera::SetReplacementShader(const Object* shader, const char* tag)
{
    // Keeping the ID and not the pointer means a shader destroyed later leaves no dangling pointer
    // here. 0 stands for no replacement.
    m_ReplacementShaderID = shader != nullptr ? shader->GetInstanceID() : 0;
    m_ReplacementTag = tag != nullptr ? tag : "";
}

void Camera::ResetReplacementShader()
{
    m_ReplacementShaderID = 0;
    m_ReplacementTag.clear();
}

// ---- target ----

void Camera::SetTargetTexture(RenderTexture* texture, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    // Surfaces passed along with a null texture are ignored in favour of the back buffer.
    if (texture == nullptr)
    {
        color = BackBufferColor();
        depth = BackBufferDepth();
    }
    SetTargetBuffersImpl(texture != nullptr ? texture->GetInstanceID() : 0, 1, &color, depth, 0);
}

void Camera::SetTargetBuffers(int count, const CameraRenderBuffer* colorBuffers, const CameraRenderBuffer& depthBuffer)
{
    // Buffers beyond the maximum are dropped without an error. A count of 0 or less becomes 1, so
    // colorBuffers must hold at least one entry in any case.
    count = std::clamp(count, 1, static_cast<int>(kMaxCameraColorBuffers));
    // A texture ID of 0 marks a screen buffer. Comparing the others with the first is enough to
    // find a mix, and all checks come before the first change, so a refused call leaves the old
    // target whole.
    const bool firstFromTexture = colorBuffers[0].renderTextureID != 0;
    for (int i = 1; i < count; ++i)
    {
        if ((colorBuffers[i].renderTextureID != 0) != firstFromTexture)
        {
            TAMSO_LOG_ENTRY("You're trying to mix color buffers from RenderTexture and from screen.", kError, GetInstanceID());
            return;
        }
    }
    if ((depthBuffer.renderTextureID != 0) != firstFromTexture)
    {
        TAMSO_LOG_ENTRY("You're trying to mix color and depth buffers from RenderTexture and from screen.", kError, GetInstanceID());
        return;
    }
    int width = 0, height = 0;
    GetSurfaceSize(colorBuffers[0].surface, width, height);
    // Runs one step past the colour buffers, and that step checks the depth buffer: with count 2,
    // steps 0 and 1 are colours and step 2 is depth.
    for (int i = 0; i <= count; ++i)
    {
        int otherWidth = 0, otherHeight = 0;
        GetSurfaceSize(i < count ? colorBuffers[i].surface : depthBuffer.surface, otherWidth, otherHeight);
        if (otherWidth != width || otherHeight != height)
        {
            TAMSO_LOG_ENTRY("Camera.SetTargetBuffers can only accept RenderBuffers with same size.", kError, GetInstanceID());
            return;
        }
    }
    RenderSurfaceHandle colors[kMaxCameraColorBuffers];
    for (int i = 0; i < count; ++i)
        colors[i] = colorBuffers[i].surface.IsValid() ? colorBuffers[i].surface : BackBufferColor();
    const RenderSurfaceHandle depth = depthBuffer.surface.IsValid() ? depthBuffer.surface : BackBufferDepth();
    // The target texture's ID is 0 here because the camera is given loose surfaces. The ID of the
    // texture behind the first one travels separately, so the target can still be told from the
    // screen.
    SetTargetBuffersImpl(0, count, colors, depth, colorBuffers[0].renderTextureID);
}

void Camera::SetTargetBuffersImpl(int textureID, int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                  int buffersTextureID)
{
    if (textureID == m_TargetTexture.GetInstanceID())
    {
        // A non-zero ID alone identifies a texture target. ID 0 covers both the screen and loose
        // buffers, so there the count and the surfaces have to be compared as well.
        bool same = textureID != 0;
        if (!same)
        {
            same = count == m_TargetColorBufferCount && depth == m_TargetDepthBuffer;
            for (int i = 0; same && i < count; ++i)
                same = colors[i] == m_TargetColorBuffer[i];
        }
        if (same)
            return;
    }

    RenderManager* const manager = GetRenderManagerPtr();
    // Both flags describe the state before the change, so they must be read before the target
    // fields are overwritten and the camera leaves the manager.
    const bool wasCurrent = manager != nullptr && manager->GetCurrentCamera() == this;
    const bool targetedScreen = m_TargetTexture.GetInstanceID() == 0 && m_TargetBuffersTextureID == 0;

    m_TargetTexture = PPtr<RenderTexture>(textureID);
    // Slots past the count are reset to invalid handles, so no surface of the former target stays
    // behind.
    for (int i = 0; i < kMaxCameraColorBuffers; ++i)
        m_TargetColorBuffer[i] = i < count ? colors[i] : RenderSurfaceHandle();
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depth;
    m_TargetBuffersTextureID = buffersTextureID;

    if (manager != nullptr && IsAddedToManager())
    {
        manager->RemoveCamera(*this);
        manager->AddCamera(*this);
        // The camera is made current again only when both the old and the new target are off
        // screen. After a switch to or from the screen, the current camera stays as the
        // re-registration left it.
        if (wasCurrent && !targetedScreen && (textureID != 0 || buffersTextureID != 0))
            manager->SetCurrentCamera(this);
    }
}

// ---- rendering decisions ----

bool Camera::IsValidToRender() const
{
    const Rectf& r = m_NormalizedViewPortRect;
    // Also catches negative sizes, which SetNormalizedViewportRect stores unchecked.
    if (r.width <= 0.00001f || r.height <= 0.00001f)
        return false;
    // A viewport that merely touches an edge of the target counts as outside, for example x = 1,
    // or x = -0.5 with width 0.5.
    if (r.x >= 1.0f || r.x + r.width <= 0.0f || r.y >= 1.0f || r.y + r.height <= 0.0f)
        return false;
    if (m_NearClip >= m_FarClip)
        return false;
    // Size and field of view may be negative and are refused only near 0, where the projection
    // would collapse. The near plane must be positive for perspective alone.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 0.000001f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 0.000001f;
}

RenderingPath Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings)
    {
        const PlayerSettings* const settings = GetPlayerSettingsPtr();
        path = settings != nullptr ? settings->GetMobileRenderingPath() : kRenderPathForward;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The order of the two fallbacks matters, since the first can lead into the second: pre-pass
    // on an orthographic camera becomes forward, and with shaderCaps below 20 that becomes vertex
    // lit.
    if (path == kRenderPathPrePass && (!caps.hasPrePassRenderLoop || m_Orthographic || !caps.hasRenderToTexture))
        path = kRenderPathForward;
    if (path == kRenderPathForward && caps.shaderCaps < 20)
        path = kRenderPathVertex;
    return static_cast<RenderingPath>(path);
}

bool Camera::GetUsesHDR() const
{
    if (!m_HDR || !SupportsDefaultHDRFormat())
        return false;
    const QualitySetting* const quality = GetCurrentQualitySetting();
    // Tests the path after its fallbacks, not the stored one. With antialiasing on, an
    // orthographic camera set to pre-pass resolves to forward or vertex lit and so gets no HDR.
    return quality == nullptr || quality->antiAliasing == 0 || GetRenderingPath() == kRenderPathPrePass;
}

Vector3f Camera::GetPosition() const
{
    // The camera must be attached to a game object with a transform; neither pointer is tested.
    return GetGameObject()->GetTransform()->GetPosition();
}

void Camera::CopyFrom(const Camera& other)
{
    Transform& transform = *GetGameObject()->GetTransform();
    const Transform& otherTransform = *other.GetGameObject()->GetTransform();
    // The transform goes first, because moving it can raise this camera's dirty flags through
    // OnTransformChanged; the flags copied further down then have the last word. Scale is copied
    // as the local value, position and rotation through the other pair of accessors.
    transform.SetLocalScale(otherTransform.GetLocalScale());
    transform.SetPosition(otherTransform.GetPosition());
    transform.SetRotation(Normalize(otherTransform.GetRotation()));
    GetGameObject()->SetLayer(static_cast<int>(other.GetGameObject()->GetLayer()));

    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_FieldOfView = other.m_FieldOfView;
    m_Orthographic = other.m_Orthographic;
    m_OrthographicSize = other.m_OrthographicSize;
    m_Depth = other.m_Depth;
    m_CullingMask = other.m_CullingMask;
    m_RenderingPath = other.m_RenderingPath;
    m_TargetTexture = other.m_TargetTexture;
    m_OcclusionCulling = other.m_OcclusionCulling;
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
    // Copies all slots, not just those in use, so the unused ones match the other camera's too.
    std::copy(other.m_TargetColorBuffer, other.m_TargetColorBuffer + kMaxCameraColorBuffers, m_TargetColorBuffer);
    m_TargetColorBufferCount = other.m_TargetColorBufferCount;
    m_TargetDepthBuffer = other.m_TargetDepthBuffer;
    m_TargetBuffersTextureID = other.m_TargetBuffersTextureID;
    m_ReplacementShaderID = other.m_ReplacementShaderID;
    m_ReplacementTag = other.m_ReplacementTag;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_EventMask = other.m_EventMask;
    std::copy(other.m_LayerCullDistances, other.m_LayerCullDistances + kCameraLayerCount, m_LayerCullDistances);
    m_Aspect = other.m_Aspect;
    m_TransparencySortMode = other.m_TransparencySortMode;
    m_DepthTextureMode = other.m_DepthTextureMode;
    // The dirty flags have to travel with the matrices copied above: a clean flag beside an old
    // matrix would pass it off as current. The implicit flags likewise keep a custom matrix or
    // aspect custom in the copy.
    m_DirtyWorldToCameraMatrix = other.m_DirtyWorldToCameraMatrix;
    m_DirtyProjectionMatrix = other.m_DirtyProjectionMatrix;
    m_DirtyWorldToClipMatrix = other.m_DirtyWorldToClipMatrix;
    m_ImplicitWorldToCameraMatrix = other.m_ImplicitWorldToCameraMatrix;
    m_ImplicitProjectionMatrix = other.m_ImplicitProjectionMatrix;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_ClearStencilAfterLightingPass = other.m_ClearStencilAfterLightingPass;
}

void RegisterCameraClass()
{
    RegisterClassImplementation<Camera>(&Camera::InitializeClass);
}

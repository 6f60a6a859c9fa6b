// A camera's drawing into the faces of a cubemap: into a cubemap render texture, or into a
// cubemap texture through a temporary target whose pixels are read back face by face.
#include "Runtime/Camera/Camera.h"

#include "Runtime/Camera/Render/CameraRender.h"
#include "Runtime/Camera/Render/CameraRenderSupport.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kCubeFaceCount = 6;

// Rows of the view rotation of each cube face.
constexpr float kCubeFaceBases[kCubeFaceCount][3][3] = {
    {{0.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
    {{0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
    {{-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
}

// Draws each face whose bit is set in faceMask with its own cull and render. With a null cubemap,
// every face of faceTarget is made active in turn. Otherwise the caller has already made one flat
// target active, and its pixels must be read out before the next face draws over them. The view
// matrix is left at the last face, so the caller has to hand it back to the transform.
void Camera::RenderCubemapFaces(int faceMask, RenderTexture* faceTarget, Cubemap* cubemap)
{
    // The culling results and the render queues hold pointers into the scene: what the camera's
    // scripts destroy meanwhile goes when the outermost pass ends.
    const DestructionDeferral pass;
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f toOrigin;
    toOrigin.SetTranslate(-GetPosition());
    for (int face = 0; face < kCubeFaceCount; ++face)
    {
        // A mask of 5 (binary 101) draws faces 0 and 2 and skips the rest.
        if ((faceMask & (1 << face)) == 0)
            continue;
        // SetupRender reads this field when it binds a target of cube dimension, so it has to be
        // set before Render.
        m_CurrentCubeFace = face;
        if (cubemap == nullptr)
        {
            RenderTexture::SetActive(faceTarget, 0, face, 0);
            device.SetUserBackfaceMode(true);
        }
        Matrix4x4f basis;
        basis.SetIdentity();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                basis.Get(row, column) = kCubeFaceBases[face][row][column];
        // The view is the face rotation applied after moving the camera to the origin. The
        // transform's own rotation plays no part, so the faces line up with the world axes. With
        // the camera at (2, 0, 0), the point (2, 0, 5) moves to (0, 0, 5) and face 4 turns it to z
        // = -5, which is straight ahead.
        m_WorldToCameraMatrix = basis;
        m_WorldToCameraMatrix.MultiplyInPlace(toOrigin);
        // Marks the view matrix as set by hand, so that it is not taken from the transform; the
        // clip matrix built from the old view is out of date too.
        m_ImplicitWorldToCameraMatrix = false;
        m_DirtyWorldToClipMatrix = true;
        CullResults results;
        Cull(nullptr, "", results);
        Render(results, kRenderFlagExplicit);
        if (cubemap != nullptr)
        {
            const int size = cubemap->GetPixelWidth();
            // All faces share one target in this mode, so the copy has to happen inside the loop.
            cubemap->ReadPixels({.region = {.width = size, .height = size},
                                 .image = face,
                                 .flipRows = device.GetSurfaceHint() != 0});
        }
    }
}

bool Camera::RenderToCubemap(RenderTexture* texture, int faceMask)
{
    if (texture == nullptr || texture->GetDimension() != kCubeDimension)
    {
        ErrorString("Render texture must be a cubemap");
        return false;
    }
    if (!RenderTexturesSupported() || !GetGraphicsCaps().hasRenderToCubemap)
        return false;
    return RenderToCubeTarget(texture, nullptr, faceMask);
}

bool Camera::RenderToCubemapTexture(Cubemap* cubemap, int faceMask)
{
    if (cubemap == nullptr)
    {
        ErrorString("Cubemap is null");
        return false;
    }
    const int format = cubemap->GetTextureFormat();
    if (format != kTexFormatRGB24 && format != kTexFormatARGB32)
    {
        ErrorString("Unsupported cubemap format - needs to be ARGB32 or RGB24");
        return false;
    }
    if (!RenderTexturesSupported())
        return false;
    UpdateAllRenderers();
    const int size = cubemap->GetPixelWidth();
    TempBufferManager* const pool = GetTempBufferManagerPtr();
    RenderTexture* const target =
        pool != nullptr ? pool->GetTempBuffer(size, size, kDepthFormat16, kRTFormatARGB32, 0, kRTReadWriteDefault,
                                              1) : nullptr;
    if (target == nullptr)
    {
        ErrorString("Error while rendering to cubemap - failed to get temporary render texture");
        return false;
    }
    const bool rendered = RenderToCubeTarget(target, cubemap, faceMask);
    // Given back before the result is looked at, so a refused or failed render returns the buffer
    // as well.
    pool->ReleaseTempBuffer(target);
    if (rendered)
    {
        cubemap->SetStoredColorSpace(1);
        cubemap->UpdateImageAndMipmaps();
    }
    return rendered;
}

bool Camera::RenderToCubeTarget(RenderTexture* target, Cubemap* cubemap, int faceMask)
{
    if (RefusesToRenderInItsPass())
        return false;
    SavedRenderState saved;
    SaveRenderState(saved);
    SetCurrentCamera(this);
    // The target is remembered by ID and resolved again when it is put back, so no pointer is held
    // across the scripts that run while rendering.
    const int savedTargetID = m_TargetTexture.GetInstanceID();
    const int savedPath = m_RenderingPath;
    const float savedFov = m_FieldOfView;
    const float savedAspect = m_Aspect;
    const bool savedImplicitAspect = m_ImplicitAspect;
    m_TargetTexture = PPtr<RenderTexture>(target->GetInstanceID());
    // Six square views of 90 degrees meet edge to edge and cover every direction: at distance 1
    // the half width is tan(45) = 1.
    m_FieldOfView = 90.0f;
    m_Aspect = 1.0f;
    m_ImplicitAspect = false;
    SetProjectionDirty();
    if (GetRenderingPath() == kRenderPathPrePass)
        m_RenderingPath = kRenderPathForward;

    GfxDevice& device = GetGfxDevice();
    bool began = false;
    const bool ready = BeginFrameIfNeeded(device, began);
    if (ready)
    {
        if (cubemap != nullptr)
        {
            RenderTexture::SetActive(target, 0, -1, 0);
            device.SetUserBackfaceMode(true);
        }
        RenderCubemapFaces(faceMask, target, cubemap);
        m_ImplicitWorldToCameraMatrix = true;
        m_DirtyWorldToCameraMatrix = true;
    }
    // Put back on both roads: a device that was not ready must not leave the camera changed.
    m_RenderingPath = savedPath;
    m_FieldOfView = savedFov;
    m_Aspect = savedAspect;
    m_ImplicitAspect = savedImplicitAspect;
    SetProjectionDirty();
    m_TargetTexture = PPtr<RenderTexture>(savedTargetID);
    // Comes after the camera's fields are back, because it calls SetupRender on the formerly
    // current camera, which may be this one.
    RestoreRenderState(saved);
    device.SetUserBackfaceMode(false);
    if (began)
        device.EndFrame();
    return ready;
}

/*
 * Backs the camera and screen-size calls of scripts. Queries go through the render manager or
 * screen manager and fall back to an empty, null or zero result when that manager does not exist.
 * Calls that change a camera check their arguments first, so a rejected call leaves the camera as
 * it was. Rejection takes two forms: layer distances raise a managed exception, while cubemap,
 * buffer and copy calls log an error and return.
 */
#include "Bindings/Graphics/Cameras/CameraCalls.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

// The managed RenderBuffer record: the render texture's instance ID, then the surface pointer.
static_assert(sizeof(CameraRenderBuffer) == sizeof(void*) * 2 && offsetof(CameraRenderBuffer, surface) == sizeof(void*));

namespace
{
void AppendCameras(const RenderManager::CameraList& list, dynamic_array<Camera*>& cameras)
{
    for (const int id : list)
    {
        // The lists hold instance IDs; one that no longer resolves to a camera is skipped, so the
        // result can be shorter than the lists.
        if (Camera* const camera = PPtr<Camera>(id))
            cameras.push_back(camera);
    }
}
}

dynamic_array<Camera*> AllCamerasForScripts()
{
    dynamic_array<Camera*> cameras(kMemTempAlloc);
    if (const RenderManager* const manager = GetRenderManagerPtr())
    {
        AppendCameras(manager->GetOnscreenCameras(), cameras);
        AppendCameras(manager->GetOffscreenCameras(), cameras);
    }
    return cameras;
}

Camera* CurrentCameraForScripts()
{
    const RenderManager* const manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
}

void SetupCurrentCameraForScripts(Camera* camera)
{
    // Without a device there is no target to set up: the camera only becomes current.
    const bool device = IsGfxDeviceAvailable();
    // With both a camera and a device the camera does its own setup and the function ends here.
    // What remains is a null camera, a missing device, or both.
    if (camera != nullptr && device)
    {
        camera->SetupFromScript();
        return;
    }
    if (RenderManager* const manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(camera);
    // Reached with a null camera after the current one has been cleared; resetting the target
    // needs a device, so it is skipped without one.
    if (camera == nullptr && device)
        RenderTexture::SetActive(nullptr, 0, -1, 0);
}

Vector2f ScreenSizeForScripts()
{
    const ScreenManager* const screen = Seams::Get<ScreenManager>();
    if (screen == nullptr)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(static_cast<float>(screen->GetWidth()), static_cast<float>(screen->GetHeight()));
}

std::span<const float> CameraLayerCullDistances(const Camera& camera)
{
    // The span views the camera's own array without copying, so it must not outlive the camera.
    return std::span<const float>(camera.GetLayerCullDistances(), kCameraLayerCount);
}

void SetCameraLayerCullDistances(Camera& camera, const ScriptingArrayArg<float>& distances)
{
    if (distances.IsNull())
        RaiseArgumentNullException("value");
    // The setter takes a bare pointer with no length, so the exact count has to be established
    // here; 31 or 33 distances both raise.
    if (distances.size() != kCameraLayerCount)
        RaiseTamsoExceptionMessage(" Array needs to contain exactly 32 floats for layerCullDistances.");
    camera.SetLayerCullDistances(distances.data());
}

bool RenderCameraToCubemapTarget(Camera& camera, RenderTexture* cubemap, int faceMask)
{
    if (cubemap == nullptr)
    {
        ErrorString("Cubemap must not be null");
        // False tells the script that nothing was rendered, the same as in the texture variant
        // below.
        return false;
    }
    return camera.RenderToCubemap(cubemap, faceMask);
}

bool RenderCameraToCubemapTexture(Camera& camera, Cubemap* cubemap, int faceMask)
{
    if (cubemap == nullptr)
    {
        ErrorString("Cubemap must not be null");
        return false;
    }
    return camera.RenderToCubemapTexture(cubemap, faceMask);
}

void SetCameraTargetBuffer(Camera& camera, CameraRenderBuffer& color, CameraRenderBuffer& depth)
{
    // A single colour buffer is passed as an array of one, which lets both target calls share one
    // camera function.
    camera.SetTargetBuffers(1, &color, depth);
}

void SetCameraTargetBuffers(Camera& camera, const ScriptingArrayArg<CameraRenderBuffer>& colors, CameraRenderBuffer& depth)
{
    // Checked before the pointer and count are handed over: with a limit of four, an empty array
    // or one of five leaves the current target in place.
    if (colors.size() < 1 || colors.size() > kMaxCameraColorBuffers)
    {
        ErrorString("Invalid color buffer count for SetTargetBuffers");
        return;
    }
    camera.SetTargetBuffers(static_cast<int>(colors.size()), colors.data(), depth);
}

void CopyCameraFrom(Camera& camera, const Camera* other)
{
    if (other == nullptr)
    {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    camera.CopyFrom(*other);
}

bool CameraIsFiltered(Camera&, const ScriptingObjectArg<Tamso::GameObject>&)
{
    return true;
}

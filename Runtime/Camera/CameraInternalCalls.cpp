/*
 * Collects the render manager's cameras into one temporary array for scripts, resolving each
 * listed instance ID to a pointer.
 */
#include "Runtime/Camera/CameraInternalCalls.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
void AppendCameras(const RenderManager::CameraList& list, dynamic_array<Camera*>& cameras)
{
    for (const int id : list)
    {
        // An ID that resolves to no camera is skipped, so the result may be shorter than the
        // lists.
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

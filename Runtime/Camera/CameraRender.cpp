/*
 * Runs one camera's frame around the messages its game object gets. Render makes the camera
 * current, sends kOnPreRender, sets the viewport and clears when the target is the screen, then
 * sends kOnPostRender, runs the render-object callbacks and ends with the GUI layer.
 * WindowSizeHasChanged refreshes an aspect ratio that was not set explicitly.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraGUIHook.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/CullingTypes.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageIdentifier.h"

namespace
{
constexpr int kRenderFlagSetupTargetAndViewport = 2;

uint32_t GfxClearFlagsFor(uint32_t cameraClearFlags)
{
    switch (cameraClearFlags)
    {
    case kClearSkybox:
    case kClearSolidColor:
        return kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
    case kClearDepthOnly:
        return kGfxClearDepth | kGfxClearStencil;
    // kClearNothing and unknown numbers end here; the 0 makes Render skip the clear altogether.
    default:
        return 0;
    }
}
}

void Camera::Render(CullResults& results, int renderFlags)
{
    if (IRenderManager* const cameras = GetIRenderManager())
        cameras->SetCurrentCamera(this);
    RenderManager* const manager = GetRenderManagerPtr();
    m_IsRendering = true;
    {
        MessageData data;
        SendMessageToGameObject(kOnPreRender, data);
    }
    // The screen is drawn here; a target texture is bound by the render-texture code.
    if (IsGfxDeviceAvailable() && GetTargetTexture() == nullptr)
    {
        GfxDevice& device = GetGfxDevice();
        if ((renderFlags & kRenderFlagSetupTargetAndViewport) != 0)
        {
            RectInt viewport = RectfToRectInt(GetPixelRect(false));
            if (manager != nullptr)
                manager->SetCurrentViewport(viewport);
            // The manager has already taken the unflipped rectangle, since the flip changes
            // viewport in place and only the device needs the flipped one.
            FlipRectForBackBuffer(device, viewport);
            device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
        const uint32_t clearFlags = GfxClearFlagsFor(m_ClearFlags);
        if (clearFlags != 0)
        {
            const float color[4] = {m_BackGroundColor.r, m_BackGroundColor.g, m_BackGroundColor.b, m_BackGroundColor.a};
            device.Clear(clearFlags, color, 1.0f, 0);
        }
    }
    {
        MessageData data;
        SendMessageToGameObject(kOnPostRender, data);
    }
    // A cull made with a replacement shader skips these callbacks, while the GUI layer below is
    // still drawn.
    if (manager != nullptr && results.replacementShader == nullptr)
        manager->InvokeOnRenderObjectCallbacks();
    RenderCameraGUILayer(*this);
    m_IsRendering = false;
}

void Camera::WindowSizeHasChanged()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

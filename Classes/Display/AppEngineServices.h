#pragma once

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/EngineString.h"

class RenderPluginDelegate;
class Screen;
class TamsoView;
class View;
struct LowerResBlitTexture;

// What the display, surface and orientation code needs from the rest of the player: the
// application controller, the player loop, the player and quality settings, the render manager,
// cameras, scripts and the bundle's property list. The player installs its own; until then the
// defaults below answer as a player without those parts would. Main thread only.
class AppEngineServices
{
public:
    virtual ~AppEngineServices() = default;

    // Player and quality settings.
    virtual bool Use32BitDisplayBuffer() { return true; }
    virtual bool Use24BitDepthBuffer() { return true; }
    virtual bool UseOSAutorotation() { return true; }
    virtual int GetActivityIndicatorStyleSetting() { return -1; }
    // The current quality level's anti-aliasing value, or the default without quality settings.
    virtual int GetQualityAntiAliasing(int defaultLevel) { return defaultLevel; }
    virtual bool SystemVersionAtLeast(int, int) { return true; }

    // The player.
    virtual bool IsEngineStarted() { return false; }
    virtual void PlayerStep() {}
    virtual bool IsScreenshotRequested() { return false; }
    // Reads the bound framebuffer into the pending screenshot request.
    virtual void CaptureRequestedScreenshot() {}

    // The render manager's window rectangle and current viewport.
    virtual Rectf GetWindowRect() { return m_WindowRect; }
    virtual void SetWindowRect(const Rectf& rect) { m_WindowRect = rect; }
    virtual void SetCurrentViewport(const int viewport[4]);
    const int* GetCurrentViewport() const { return m_Viewport; }
    // Draws the texture over the whole back buffer; the default draws a textured quad.
    virtual void BlitToBackBuffer(const LowerResBlitTexture& texture);

    // Cameras rendering into a display's buffers go back to the device's back buffers.
    virtual void ResetCamerasTargetingBuffers(RenderSurfaceHandle, RenderSurfaceHandle) {}
    // The scripts' display list (Display.RecreateDisplayList) and its updated event.
    virtual void RecreateDisplayList(Screen* const*, int) {}
    virtual void RaiseDisplaysUpdatedEvent() {}

    // The application controller.
    virtual OwnedPtr<TamsoView, kMemDefault> InitTamsoView();
    virtual void ShouldAttachRenderDelegate() {}
    virtual RenderPluginDelegate* GetRenderDelegate() { return nullptr; }
    // The view turns its content to the orientation; the default turns the main TamsoView.
    virtual void OnForcedOrientation(int orientation);
    // Posts a named notification of the application layer ("kTamsoViewWillRotate", ...).
    virtual void PostNotification(const char*, const void*) {}
    virtual void SetInputRootView(View*) {}
    virtual void KeyboardStartReorientation() {}
    virtual void KeyboardFinishReorientation() {}

    // The bundle's property list: whether the key exists, and its value as text, boolean or list.
    virtual bool HasInfoKey(const char*) { return false; }
    virtual EngineString GetInfoString(const char*) { return EngineString(); }
    virtual bool GetInfoBool(const char*) { return false; }
    virtual bool InfoArrayContains(const char*, const char*) { return false; }
    virtual int GetInfoArrayCount(const char*) { return 0; }
    // The path of a resource of the bundle, empty when there is none.
    virtual EngineString PathForResource(const char*, const char*) { return EngineString(); }

private:
    Rectf m_WindowRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    int m_Viewport[4] = {0, 0, 0, 0};
};

AppEngineServices& GetAppEngineServices();

// The quality level's anti-aliasing (or the default) clamped to 0..4: the main surface's samples.
int GetAntiAliasingLevel(int defaultLevel);
// Installs the player's services (null: the defaults); returns the previous ones.
AppEngineServices* SetAppEngineServices(AppEngineServices* services);

#pragma once

#include "Classes/Display/AppEngineServices.h"

// The player's answers to the display, surface and orientation code: the player and quality
// settings, the player's state and frames, the render manager's window and viewport, the application controller's views and render
// delegate, the scripts' display list and the default notification centre. There is no
// property list: its keys are absent.
class PlayerAppServices : public AppEngineServices
{
public:
    bool Use32BitDisplayBuffer() override;
    bool Use24BitDepthBuffer() override;
    bool UseOSAutorotation() override;
    int GetActivityIndicatorStyleSetting() override;
    int GetQualityAntiAliasing(int defaultLevel) override;
    bool SystemVersionAtLeast(int major, int minor) override;

    bool IsEngineStarted() override;
    void PlayerStep() override;
    // The scripts' screenshot request, captured from the bound framebuffer.
    bool IsScreenshotRequested() override;
    void CaptureRequestedScreenshot() override;

    // The render manager's, once it exists.
    Rectf GetWindowRect() override;
    void SetWindowRect(const Rectf& rect) override;
    void SetCurrentViewport(const int viewport[4]) override;

    void RecreateDisplayList(Screen* const* screens, int count) override;
    void RaiseDisplaysUpdatedEvent() override;

    OwnedPtr<TamsoView, kMemDefault> InitTamsoView() override;
    void ShouldAttachRenderDelegate() override;
    RenderPluginDelegate* GetRenderDelegate() override;
    void OnForcedOrientation(int orientation) override;
    void PostNotification(const char* name, const void* object) override;
    void SetInputRootView(View* view) override;
    void KeyboardStartReorientation() override;
    void KeyboardFinishReorientation() override;
};

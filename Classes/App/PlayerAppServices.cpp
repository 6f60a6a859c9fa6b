/*
 * Answers the display code's questions and requests from the running player. Most methods pass
 * straight on to a free function, the application controller or the keyboard. Where the render
 * manager or the controller may not exist yet, the method falls back to the base class, gives null
 * or does nothing, so the display code can call at any stage of the start.
 */
#include "Classes/App/PlayerAppServices.h"

#include "Classes/Base/AppEngineInterface.h"
#include "Classes/Device/DeviceInfo.h"
#include "Classes/App/AppStartup.h"
#include "Classes/App/FrameDriver.h"
#include "Classes/Base/FrameState.h"
#include "Classes/Input/Keyboard.h"
#include "Classes/App/TamsoAppController.h"
#include "Classes/Input/iPhoneInput.h"
#include "Platform/Application/NotificationCenter.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Player/ScreenshotCapture.h"
#include "Runtime/Loading/Services/ScreenshotRequest.h"

bool PlayerAppServices::Use32BitDisplayBuffer()
{
    // The :: is needed here and in the methods below that share a name with their free function;
    // without it they would recurse without end.
    return ::Use32BitDisplayBuffer();
}

bool PlayerAppServices::Use24BitDepthBuffer()
{
    return ::Use24BitDepthBuffer();
}

bool PlayerAppServices::UseOSAutorotation()
{
    return ::UseOSAutorotation();
}

int PlayerAppServices::GetActivityIndicatorStyleSetting()
{
    return ::GetActivityIndicatorStyleSetting();
}

int PlayerAppServices::GetQualityAntiAliasing(int defaultLevel)
{
    return GetQualityAntiAliasingSetting(defaultLevel);
}

bool PlayerAppServices::SystemVersionAtLeast(int major, int minor)
{
    return ::SystemVersionAtLeast(major, minor);
}

bool PlayerAppServices::IsEngineStarted()
{
    return ::IsEngineStarted();
}

void PlayerAppServices::PlayerStep()
{
    ::PlayerStep();
}

bool PlayerAppServices::IsScreenshotRequested()
{
    return IsScreenshotPending();
}

void PlayerAppServices::CaptureRequestedScreenshot()
{
    CaptureScreenshotNow();
}

Rectf PlayerAppServices::GetWindowRect()
{
    const RenderManager* const manager = GetRenderManagerPtr();
    // Before the render manager exists the base class answers.
    return manager != nullptr ? manager->GetWindowRect() : AppEngineServices::GetWindowRect();
}

void PlayerAppServices::SetWindowRect(const Rectf& rect)
{
    // The base class is given the rectangle whether or not there is a manager, because
    // GetWindowRect turns to it when there is none.
    AppEngineServices::SetWindowRect(rect);
    if (RenderManager* const manager = GetRenderManagerPtr())
        manager->SetWindowRect(rect);
}

void PlayerAppServices::SetCurrentViewport(const int viewport[4])
{
    AppEngineServices::SetCurrentViewport(viewport);
    // Reads four elements, so the array must hold that many; they go to RectInt in the same order.
    if (RenderManager* const manager = GetRenderManagerPtr())
        manager->SetCurrentViewport(RectInt{viewport[0], viewport[1], viewport[2], viewport[3]});
}

void PlayerAppServices::RecreateDisplayList(Screen* const* screens, int count)
{
    RecreateDisplayListInScripts(screens, count);
}

void PlayerAppServices::RaiseDisplaysUpdatedEvent()
{
    ::RaiseDisplaysUpdatedEvent();
}

OwnedPtr<TamsoView, kMemDefault> PlayerAppServices::InitTamsoView()
{
    TamsoAppController* const controller = TamsoAppController::GetShared();
    // The controller may supply its own view; without a controller the base class makes it. Either
    // way the caller owns the result.
    return controller != nullptr ? controller->InitTamsoView() : AppEngineServices::InitTamsoView();
}

void PlayerAppServices::ShouldAttachRenderDelegate()
{
    if (TamsoAppController* const controller = TamsoAppController::GetShared())
        controller->ShouldAttachRenderDelegate();
}

RenderPluginDelegate* PlayerAppServices::GetRenderDelegate()
{
    const TamsoAppController* const controller = TamsoAppController::GetShared();
    // Null means there is no controller or the controller has no delegate, so callers must test
    // it.
    return controller != nullptr ? controller->GetRenderDelegate() : nullptr;
}

void PlayerAppServices::OnForcedOrientation(int orientation)
{
    TamsoAppController* const controller = TamsoAppController::GetShared();
    // A controller alone is not enough: until it has its view, the base class handles the
    // orientation.
    if (controller != nullptr && controller->GetTamsoView() != nullptr)
        controller->OnForcedOrientation(orientation);
    else
        AppEngineServices::OnForcedOrientation(orientation);
}

void PlayerAppServices::PostNotification(const char* name, const void* object)
{
    // The object travels as an untyped pointer and observers cast it back. For
    // "kTamsoViewDidRotate" the banner expects a TamsoViewControllerBase or null, so a different
    // type here would be misread there.
    NotificationCenter::GetDefault().Post(name, object);
}

void PlayerAppServices::SetInputRootView(View* view)
{
    ::SetInputRootView(view);
}

void PlayerAppServices::KeyboardStartReorientation()
{
    KeyboardDelegate::StartReorientation();
}

void PlayerAppServices::KeyboardFinishReorientation()
{
    KeyboardDelegate::FinishReorientation();
}

/*
 * Connects the player loop's subsystem tables to the graphics device, the screen manager and the
 * frame services through plain function pointers. The functions look up the device or screen
 * manager on each call instead of keeping it, so either may appear or go away after installation.
 * Each has a fixed answer for when its target is absent.
 */
#include "Classes/AppPlayerSubsystems.h"

#include "Classes/AppEngineInterface.h"
#include "Classes/DeviceInfo.h"
#include "Classes/FrameDriver.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/SendMessageQueue.h"
#include "Classes/TouchTable.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerSubsystems.h"

namespace
{
bool IsDeviceValid()
{
    // Without a device the state counts as valid, ready and recovered, so a caller that waits for
    // these answers is not held up. IsDeviceInsideFrame answers false instead, as no frame can be
    // open.
    return !IsGfxDeviceAvailable() || GetGfxDevice().IsValidState();
}

bool IsDeviceReady()
{
    return !IsGfxDeviceAvailable() || GetGfxDevice().IsReadyToRender();
}

bool RecoverDevice()
{
    return !IsGfxDeviceAvailable() || GetGfxDevice().HandleInvalidState();
}

bool IsDeviceInsideFrame()
{
    return IsGfxDeviceAvailable() && GetGfxDevice().IsInsideFrame();
}

// Runs the device's operation when there is a device.
template<void (GfxDevice::*Operation)()>
void OnDevice()
{
    // The operation is a template argument, so each instantiation is an ordinary function without
    // stored state and fits the table's pointers.
    if (IsGfxDeviceAvailable())
        (GetGfxDevice().*Operation)();
}

void CreateScreenManager()
{
    // A repeated call keeps the existing manager and the size it holds.
    if (GetScreenManagerIPhone() != nullptr)
        return;
    ScreenManagerIPhone* const screen = TAMSO_NEW(ScreenManagerIPhone, kMemManager)();
    // The DPI is set before the manager is published, so code that gets it through
    // GetScreenManagerIPhone finds the value in place.
    screen->SetDPI(GetDeviceDPI());
    SetScreenManagerIPhone(screen);
}

void DestroyScreenManager()
{
    ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    // The shared pointer is cleared before the delete, so a lookup made during destruction gets
    // null and not a dying object. The memory label must match the one in CreateScreenManager.
    SetScreenManagerIPhone(nullptr);
    TAMSO_DELETE(screen, kMemManager);
}

int ScreenWidth()
{
    const ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    // The width reads 0 before the manager is created and after it is destroyed, and so does the
    // height.
    return screen != nullptr ? screen->GetWidth() : 0;
}

int ScreenHeight()
{
    const ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    return screen != nullptr ? screen->GetHeight() : 0;
}

void ApplyRequestedResolution()
{
    if (ScreenManagerIPhone* const screen = GetScreenManagerIPhone())
        screen->ApplyRequestedResolution();
}
}

// Only stores pointers: no device, screen manager or queue is needed yet.
void InstallApplicationSubsystems()
{
    PlayerSubsystems& subsystems = GetPlayerSubsystems();
    GraphicsSubsystem& graphics = subsystems.graphics;
    graphics.isGfxDevice = &IsGfxDeviceAvailable;
    graphics.isValidState = &IsDeviceValid;
    graphics.isReadyToRender = &IsDeviceReady;
    graphics.handleInvalidState = &RecoverDevice;
    graphics.isInsideFrame = &IsDeviceInsideFrame;
    graphics.beginFrame = &OnDevice<&GfxDevice::BeginFrame>;
    graphics.endFrame = &OnDevice<&GfxDevice::EndFrame>;
    graphics.presentFrame = &OnDevice<&GfxDevice::PresentFrame>;
    graphics.resetFrameStats = &OnDevice<&GfxDevice::ResetFrameStats>;
    graphics.finishRendering = &OnDevice<&GfxDevice::FinishRendering>;
    graphics.initializeScreenManager = &CreateScreenManager;
    graphics.cleanupScreenManager = &DestroyScreenManager;
    graphics.getScreenWidth = &ScreenWidth;
    graphics.getScreenHeight = &ScreenHeight;
    graphics.applyRequestedResolution = &ApplyRequestedResolution;

    ApplicationSubsystem& application = subsystems.application;
    application.firePendingAppEvents = &FirePendingAppEvents;
    // The lambda captures nothing, so it converts to a plain function pointer; the queue is looked
    // up at each drain.
    application.drainSendMessageQueue = [] { DrainSendMessageQueue(GetSendMessageQueue()); };
    application.resetTouchesAndSensors = &ResetTouchInput;
    application.applyTargetFrameRate = &SetDisplayLinkFrameRate;
}

/*
 * Connects the engine to the application layer by registering one service object whose methods
 * forward to the layer's free functions. It also creates the platform's screen manager when none
 * is registered.
 */
#include "Classes/App/AppLayerServices.h"

#include "Classes/Base/AppEngineInterface.h"
#include "Classes/Device/DeviceInfo.h"
#include "Classes/App/FrameDriver.h"
#include "Classes/Device/HardwareReport.h"
#include "Classes/Input/Keyboard.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Classes/Base/SendMessageQueue.h"
#include "Classes/Input/TouchTable.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Loading/Services/ApplicationLayerServices.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
class AppLayerServices : public ApplicationLayerServices
{
public:
    // The leading :: picks the free function; without it the method would call itself.
    void FirePendingAppEvents() override { ::FirePendingAppEvents(); }
    void DrainSendMessageQueue() override { ::DrainSendMessageQueue(GetSendMessageQueue()); }
    void HideKeyboard() override { HideKeyboardOnLevelLoad(); }
    void ResetTouchesAndSensors() override { ResetTouchInput(); }
    void SendHardwareStatistics() override { SendHardwareReport(); }
    void ReleaseHardwareStatistics() override { ReleaseHardwareReport(); }
    void ApplyTargetFrameRate(int rate) override { SetDisplayLinkFrameRate(rate); }
    SystemLanguage GetSystemLanguage() override { return ::GetSystemLanguage(); }
    NetworkReachability GetInternetReachability() override { return ::GetInternetReachability(); }
};

// Registered by address, so it has static storage and outlives any use by the engine.
AppLayerServices s_LayerServices;
}

void InstallApplicationLayerServices()
{
    Seams::Set<ApplicationLayerServices>(&s_LayerServices);
}

void CreateScreenManagerIPhone()
{
    // Makes a second call harmless: the existing manager is kept and nothing is allocated.
    if (Seams::Get<ScreenManager>() != nullptr)
        return;
    ScreenManagerIPhone* const screen = TAMSO_NEW(ScreenManagerIPhone, kMemManager)();
    // The resolution is set before the manager is handed over, so nobody gets it from there
    // without one.
    screen->SetDPI(GetDeviceDPI());
    SetScreenManagerIPhone(screen);
}

void UninstallApplicationLayerServices()
{
    Seams::Set<ApplicationLayerServices>(nullptr);
}

#include "Classes/App/FrameDriver.h"

#include <cstdlib>

#include "Classes/Advertising/Advertising.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Input/TouchTable.h"
#include "Platform/Application/DisplayLink.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/FramePresenter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/Player/Player.h"
#include "Runtime/Misc/Player/PlayerLoop.h"
#include "Runtime/Settings/PlayerPrefs.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr double kRefreshRate = 60.0;

bool s_AppResigned = false;
bool s_EngineStarted = false;
DisplayLink* s_DisplayLink = nullptr;
constinit Seam<IPlayerQuitObserver> s_QuitObserver{"IPlayerQuitObserver", SeamNeed::kOptional};
const SeamListing s_QuitObserverListing{s_QuitObserver};

bool IsQuitRequested()
{
    const InputManager* input = static_cast<const InputManager*>(GetManagerPtrFromContext(kInputManagerSlot));
    return input != nullptr && input->m_ShouldQuit;
}
}

void PlayerStep()
{
    UpdateAdvertising();
    if (GetPlayerPause() != kPlayerRunning)
        return;
    PlayerLoop(false, true, nullptr);
    if (!IsQuitRequested())
        return;
    IPlayerQuitObserver* const observer = s_QuitObserver.Get();
    const int status = observer != nullptr ? observer->WillQuit() : 0;
    PlayerCleanup(true, true);
    PlayerStaticCleanup();
    std::exit(status);
}

void PlayerUpdateInput()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    PollMotionSensors();
    TouchFrameAdvance();
}

void SetPause(bool paused)
{
    SetPlayerPause(paused ? kPlayerPausedInBackground : kPlayerRunning);
    PlayerPrefs::Sync();
}

void PlayerTerminate()
{
    PlayerCleanup(true, true);
    PlayerStaticCleanup();
}

void PresentMainDisplay()
{
    if (IsMainPresentSuppressed() || s_AppResigned)
        return;
    DisplayManager* const manager = DisplayManager::GetInstanceIfCreated();
    if (DisplayConnection* const main = manager != nullptr ? manager->GetMainDisplay() : nullptr)
        main->Present(!IsGfxDeviceAvailable() || GetGfxDevice().HasDrawnSincePresent());
}

namespace
{
class MainDisplayPresenter final : public IFramePresenter
{
public:
    void PresentFrame() override { PresentMainDisplay(); }
};

constinit MainDisplayPresenter s_MainDisplayPresenter;
}

IFramePresenter& GetMainDisplayPresenter()
{
    return s_MainDisplayPresenter;
}

void SetMainDisplayLink(DisplayLink* link)
{
    s_DisplayLink = link;
}

DisplayLink* GetMainDisplayLink()
{
    return s_DisplayLink;
}

int DisplayLinkIntervalForTargetRate(int rate)
{
    if (rate < 1)
        return 1;
    const int interval = static_cast<int>(kRefreshRate / static_cast<double>(rate));
    return interval < 1 ? 1 : interval;
}

void SetDisplayLinkFrameRate(int rate)
{
    if (s_DisplayLink != nullptr)
        s_DisplayLink->SetFrameInterval(DisplayLinkIntervalForTargetRate(rate));
}

int GetStartupTargetFrameRate()
{
    const int rate = GetTargetFrameRate();
    if (rate < 1)
        return 30;
    return rate > 60 ? 60 : rate;
}

int StartupDisplayLinkInterval(int rate)
{
    return static_cast<int>(kRefreshRate / static_cast<double>(static_cast<float>(rate)));
}

bool IsAppResigned()
{
    return s_AppResigned;
}

void SetAppResigned(bool resigned)
{
    s_AppResigned = resigned;
}

bool IsEngineStarted()
{
    return s_EngineStarted;
}

void SetEngineStarted(bool started)
{
    s_EngineStarted = started;
}

void SetPlayerQuitObserver(IPlayerQuitObserver* observer)
{
    s_QuitObserver.Set(observer);
}

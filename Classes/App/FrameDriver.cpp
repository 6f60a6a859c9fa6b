/*
 * Runs the engine frame by frame and sets its pace. PlayerUpdateInput and PlayerStep share the
 * pause state and do no engine work while it is set, and a quit asked for by scripts is carried
 * out at the end of the frame that sees it. The remaining functions turn frame rates into display
 * link intervals.
 */
#include "Classes/App/FrameDriver.h"

#include <cstdlib>

#include "Classes/Advertising/Advertising.h"
#include "Classes/App/TamsoAppController.h"
#include "Classes/Base/FrameState.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Input/TouchTable.h"
#include "Platform/Application/DisplayLink.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
constexpr double kRefreshRate = 60.0;


bool IsQuitRequested()
{
    const InputManager* input = static_cast<const InputManager*>(GetManagerPtrFromContext(kInputManagerSlot));
    return input != nullptr && input->m_ShouldQuit;
}
}

void PlayerStep()
{
    // Comes before the pause test, so advertising work goes on while the engine is paused.
    UpdateAdvertising();
    if (GetPlayerPause() != kPlayerRunning)
        return;
    PlayerLoop(false, true, nullptr);
    if (!IsQuitRequested())
        return;
    TamsoAppController* const controller = TamsoAppController::GetShared();
    // The controller is told while the player still exists; after the cleanup only its status is
    // used.
    const int status = controller != nullptr ? controller->WillQuit() : 0;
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

void PlayerTerminate()
{
    PlayerCleanup(true, true);
    PlayerStaticCleanup();
}

int DisplayLinkIntervalForTargetRate(int rate)
{
    if (rate < 1)
        return 1;
    // Truncates, so the real rate can be higher than asked: 25 gives 2.4, thus 2, or 30 frames a
    // second. A rate of 120 gives 0, which is raised to 1.
    const int interval = static_cast<int>(kRefreshRate / static_cast<double>(rate));
    return interval < 1 ? 1 : interval;
}

void SetDisplayLinkFrameRate(int rate)
{
    if (DisplayLink* const link = GetMainDisplayLink())
        link->SetFrameInterval(DisplayLinkIntervalForTargetRate(rate));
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
    // Has no guards of its own and expects a rate from 1 to 60, as GetStartupTargetFrameRate
    // gives: 30 gives 2 and 45 gives 1.
    return static_cast<int>(kRefreshRate / static_cast<double>(static_cast<float>(rate)));
}

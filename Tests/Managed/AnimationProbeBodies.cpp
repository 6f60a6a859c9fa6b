/*
 * Lets a probe read and clear the running table's log, doing nothing harmful when no capture is
 * set, and step legacy animation by one frame.
 */
#include "AnimationProbeBodies.h"

#include "Runtime/Animation/Legacy/AnimationManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Settings/TimeManager.h"

LogCapture*& RunningAnimationTableLog()
{
    static LogCapture* capture = nullptr;
    return capture;
}

std::string AnimationLoggedText()
{
    return RunningAnimationTableLog() != nullptr ? RunningAnimationTableLog()->Text() : std::string();
}

void ClearAnimationLoggedText()
{
    if (RunningAnimationTableLog() != nullptr)
        RunningAnimationTableLog()->Clear();
}

void StepAnimationFrame(int framesPerSecond)
{
    TimeManager& time = GetTimeManager();
    // The rate must be set before the clock advances, and animations update last.
    time.SetCaptureFramerate(framesPerSecond);
    time.Update();
    UpdateLegacyAnimations();
}

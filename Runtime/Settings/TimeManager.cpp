/*
 * Advances game time from real time and hands out fixed steps. Update moves the frame clock once
 * per frame, by real time scaled and limited or by a set step after a reset, level load or resume.
 * StepFixedTime is then called until it returns false, letting the fixed clock catch up with the
 * frame clock. Both copy the clock they moved into m_ActiveTime, which the getters for current
 * time and delta read. m_ZeroTime ties real time to game time and is moved whenever the two
 * advance by different amounts.
 */
#include "Runtime/Settings/TimeManager.h"

#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GameClock.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/Files/StoredValueWarning.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

// The seam is optional: RealtimeNow falls back to GetTimeSinceStartup while no clock is installed.
template<> constinit Seam<IRealtimeClock> Seams::Slot<IRealtimeClock>{"IRealtimeClock", SeamNeed::kOptional};

namespace
{
constexpr double kResumeStep = 0.02;
constexpr double kMinimumStep = 0.00001;
constexpr float kMinimumFixedDelta = 0.0001F;
constexpr float kMaximumFixedDelta = 10.0F;
constexpr float kMaximumTimeScale = 100.0F;
constexpr float kDefaultTimeScale = 1.0F;

const SeamListing s_RealtimeClockListing{Seams::Slot<IRealtimeClock>};

double RealtimeNow()
{
    IRealtimeClock* const clock = Seams::Get<IRealtimeClock>();
    return clock != nullptr ? clock->GetRealtime() : GetTimeSinceStartup();
}

// NaN is out of range too.
bool IsTimeScaleInRange(float scale)
{
    return scale >= 0.0F && scale <= kMaximumTimeScale;
}

// The result is at least 0.0001, so callers can divide by it; the inverse is at most about 10000.
float ClampFixedDelta(float delta)
{
    // NaN fails both tests and becomes the minimum.
    if (!(delta >= kMinimumFixedDelta))
        return kMinimumFixedDelta;
    return delta > kMaximumFixedDelta ? kMaximumFixedDelta : delta;
}

// The loaded time manager's clock; zeros while none is loaded.
class TimeManagerClock final : public IGameClock
{
public:
    // The manager is looked up on each call, so this one static object stays usable when the
    // manager in the slot comes or goes.
    double GetCurTime() override
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetCurTime() : 0.0;
    }
    int GetFrameCount() override
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFrameCount() : 0;
    }
    float GetDeltaTime() override
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDeltaTime() : 0.0F;
    }
};

TimeManagerClock s_Clock;
}

// The fallback avoids dividing by zero, for instance when a time scale of 0 makes the frame step
// 0. A step of 0.02 gives 50.
float CalcInvDeltaTime(float delta)
{
    return delta > 0.00001F ? 1.0F / delta : 1.0F;
}

TimeManager::TimeManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // Set before ResetTime, which divides by the fixed step; the field starts at 0.
    m_FixedTime.m_DeltaTime = 0.02F;
    ResetTime();
}

template<class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.m_DeltaTime, "Fixed Timestep", kMetaFlagEditableSetting);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kMetaFlagEditableSetting);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kMetaFlagEditableSetting);
}

IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

void TimeManager::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The inverse and the smoothed step are not stored, so they are derived again from the loaded
    // fixed step.
    m_FixedTime.m_InvDeltaTime = 1.0F / m_FixedTime.m_DeltaTime;
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    const StoredValueCheck check = StoredValueCheck::Reporting(*this);
    // The fixed step is corrected first because the maximum timestep is then compared with it.
    check.Keep(m_FixedTime.m_DeltaTime, ClampFixedDelta(m_FixedTime.m_DeltaTime), "Fixed Timestep");
    m_FixedTime.m_InvDeltaTime = 1.0F / m_FixedTime.m_DeltaTime;
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
    // NaN is raised too.
    check.Keep(m_MaximumTimestep, m_MaximumTimestep >= m_FixedTime.m_DeltaTime ? m_MaximumTimestep : m_FixedTime.m_DeltaTime,
               "Maximum Allowed Timestep");
    check.Keep(m_TimeScale, IsTimeScaleInRange(m_TimeScale) ? m_TimeScale : kDefaultTimeScale, "m_TimeScale");
}

void TimeManager::MoveDynamicClock(double time)
{
    TimeHolder& clock = m_DynamicTime;
    clock.m_LastFrameTime = clock.m_CurFrameTime;
    clock.m_CurFrameTime = time;
    clock.m_DeltaTime = static_cast<float>(clock.m_CurFrameTime - clock.m_LastFrameTime);
    clock.m_InvDeltaTime = CalcInvDeltaTime(clock.m_DeltaTime);
    // The weight grows from 0 towards 1, so the share of the newest step falls from 1 towards 0.2.
    // After a weight of 0 the first step is taken whole (0.2 / 0.2), the next counts for about
    // 0.56 (0.2 / 0.36). Old smoothed values thus have no influence right after a restart.
    clock.m_SmoothingWeight = clock.m_SmoothingWeight * 0.8F + 0.2F;
    const float share = 0.2F / clock.m_SmoothingWeight;
    clock.m_SmoothDeltaTime = clock.m_DeltaTime * share + (1.0F - share) * clock.m_SmoothDeltaTime;
    m_ActiveTime = clock;
}

// Moves the clock to a time that need not match real time, then shifts m_ZeroTime so that real
// time minus m_ZeroTime equals the new game time. Without the shift the next Update would count
// the difference as elapsed time.
void TimeManager::SetTime(double time)
{
    MoveDynamicClock(time);
    m_ZeroTime = RealtimeNow() - m_DynamicTime.m_CurFrameTime;
}

void TimeManager::Update()
{
    m_FixedStepsThisFrame = 0;
    ++m_FrameCount;
    ++m_RenderedFrameCount;
    const double current = m_DynamicTime.m_CurFrameTime;

    // Capturing ignores real time: at rate 25 and scale 1 each frame advances 0.04 s. The
    // first-frame and resume flags stay set until capturing ends.
    if (m_CaptureFramerate >= 1)
    {
        SetTime(current + (1.0 / m_CaptureFramerate) * m_TimeScale);
        return;
    }
    // Leaves the clock where it is. After a reset or level load m_Resumed is set as well, so the
    // following update takes the set step and the real time spent meanwhile is not counted.
    if (m_FirstFrame)
    {
        m_FirstFrame = false;
        return;
    }
    if (m_Resumed)
    {
        m_Resumed = false;
        SetTime(current + kResumeStep * m_TimeScale);
        // SetTime has already copied the clock, so both copies need the weight cleared. The next
        // frame's step then replaces the smoothed one entirely.
        m_DynamicTime.m_SmoothingWeight = 0.0F;
        m_ActiveTime.m_SmoothingWeight = 0.0F;
        return;
    }

    const double real = RealtimeNow() - m_ZeroTime;
    // Unscaled real seconds since the last frame, because m_ZeroTime was matched to the current
    // game time.
    const double elapsed = real - current;
    // The limit applies before scaling: at scale 2 and a maximum of 1/3 s, a 0.5 s frame advances
    // about 0.67 s, and the remaining real time is dropped. At scale 1 the clock takes the real
    // reading itself, so m_ZeroTime can stay as it is.
    if (elapsed > m_MaximumTimestep)
        SetTime(current + static_cast<double>(m_MaximumTimestep) * m_TimeScale);
    else if (elapsed < kMinimumStep)
        SetTime(current + m_TimeScale * kMinimumStep);
    else if (std::fabs(m_TimeScale - 1.0F) < 0.000001F)
        MoveDynamicClock(real);
    else
        SetTime(current + elapsed * m_TimeScale);
}

// Meant to be called in a loop after Update. With a 0.02 step, the fixed clock at 0.02 and the
// frame at 0.05, one call steps to 0.04 and the next returns false, as 0.06 lies past the frame.
// The remaining 0.01 s carries over to the next frame.
bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime.m_CurFrameTime + m_FixedTime.m_DeltaTime;
    const bool due = m_FirstFixedStep || !(next > m_DynamicTime.m_CurFrameTime);
    if (!due || m_FixedStepsThisFrame == kMaximumFixedStepsPerFrame)
    {
        // The steps a frame cannot take are dropped: the fixed clock catches up with the frame.
        if (due)
        {
            m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
            m_FixedTime.m_CurFrameTime = m_DynamicTime.m_CurFrameTime;
        }
        // Ends the loop by making the frame clock active again, so code after the fixed steps sees
        // frame time.
        m_ActiveTime = m_DynamicTime;
        m_InFixedStep = false;
        return false;
    }
    ++m_FixedStepsThisFrame;
    m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
    // The first step after a reset runs at the current fixed time without advancing, so fixed
    // stepping starts at time 0.
    if (!m_FirstFixedStep)
        m_FixedTime.m_CurFrameTime = next;
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    m_FirstFixedStep = false;
    return true;
}

// Restarts the clocks and counters but keeps the settings: fixed step, maximum timestep and time
// scale. The fixed step must already be nonzero.
void TimeManager::ResetTime()
{
    m_DynamicTime.m_CurFrameTime = 0.0;
    m_DynamicTime.m_LastFrameTime = 0.0;
    m_DynamicTime.m_DeltaTime = 0.02F;
    m_DynamicTime.m_InvDeltaTime = 50.0F;
    m_DynamicTime.m_SmoothDeltaTime = 0.0F;
    m_DynamicTime.m_SmoothingWeight = 0.0F;

    m_FixedTime.m_CurFrameTime = 0.0;
    m_FixedTime.m_LastFrameTime = 0.0;
    m_FixedTime.m_InvDeltaTime = 1.0F / m_FixedTime.m_DeltaTime;

    m_ActiveTime = m_DynamicTime;

    m_FirstFrame = true;
    m_Resumed = true;
    m_FirstFixedStep = true;
    m_FixedStepsThisFrame = 0;
    m_FrameCount = 0;
    m_RenderedFrameCount = 0;

    // One reading serves both origins. m_ZeroTime later shifts with game time, while
    // m_RealtimeStart stays put for GetRealtime.
    m_ZeroTime = RealtimeNow();
    m_RealtimeStart = m_ZeroTime;
    m_CaptureFramerate = 0;
    m_LevelLoadOffset = 0.0;
}

// Game time runs on across the load. The negative offset makes GetTimeSinceLevelLoad start at 0:
// loaded at 12.5, a clock at 14 gives 1.5. The flags keep the loading time itself out of the frame
// step.
void TimeManager::DidFinishLoadingLevel()
{
    m_LevelLoadOffset = -m_DynamicTime.m_CurFrameTime;
    m_FirstFrame = true;
    m_Resumed = true;
}

void TimeManager::SetTimeScale(float scale)
{
    if (IsTimeScaleInRange(scale))
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

// Raising the maximum keeps it at or above the fixed step: a delta of 0.5 with a maximum of 1/3
// sets both to 0.5.
void TimeManager::SetFixedDeltaTime(float delta)
{
    delta = ClampFixedDelta(delta);
    m_FixedTime.m_DeltaTime = delta;
    m_FixedTime.m_SmoothDeltaTime = delta;
    m_FixedTime.m_InvDeltaTime = 1.0F / delta;
    if (delta > m_MaximumTimestep)
        m_MaximumTimestep = delta;
}

// With a fixed step of 0.02, a request of 0.01 stores 0.02.
void TimeManager::SetMaximumDeltaTime(float delta)
{
    // NaN keeps the fixed timestep.
    m_MaximumTimestep = delta > m_FixedTime.m_DeltaTime ? delta : m_FixedTime.m_DeltaTime;
}

// Unaffected by time scale, frame limits and capturing, since m_RealtimeStart changes only in
// ResetTime.
double TimeManager::GetRealtime() const
{
    return RealtimeNow() - m_RealtimeStart;
}

// Dereferences the slot's manager unchecked, so one must be loaded; GetTimeManagerPtr suits
// callers that test for null.
TimeManager& GetTimeManager()
{
    return *static_cast<TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(GetManagerPtrFromContext(kTimeManagerSlot));
}

void RegisterTimeManagerClass()
{
    RegisterClassImplementation<TimeManager>();
    // s_Clock is static, so the pointer stays valid independently of any manager instance.
    Seams::Set<IGameClock>(&s_Clock);
}

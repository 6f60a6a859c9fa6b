#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Threads/RealtimeClock.h"

// One clock: its time and the frame step that led to it.
struct TimeHolder
{
    double m_CurFrameTime = 0.0;
    double m_LastFrameTime = 0.0;
    float m_DeltaTime = 0.0F;
    float m_SmoothDeltaTime = 0.0F;
    float m_SmoothingWeight = 0.0F;
    float m_InvDeltaTime = 0.0F;
};

// Game time (class 5, manager-context slot 7): the frame clock that advances once per frame, the
// fixed clock that advances in whole fixed steps, the scale from real to game time and the frame
// counters. Readers see the active clock: the fixed clock inside a fixed step, the frame clock
// otherwise. Main thread only.
class TimeManager : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(TimeManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    // A frame never takes more fixed steps than this, whatever the settings: far more than the
    // 3,334 a 0.0001 s fixed timestep needs for the default 1/3 s longest frame at time scale 1.
    static constexpr int kMaximumFixedStepsPerFrame = 10000;

    TimeManager(MemLabelId label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Brings stored settings into range: the fixed timestep to 0.0001 .. 10, the maximum
    // timestep to at least the fixed one, a time scale outside 0 .. 100 (NaN too) to 1, logged.
    void CheckConsistency() override;

    // Once per frame, from the player loop.
    void Update();
    // True when one more fixed step is due; it is then the active clock until the next call.
    // After kMaximumFixedStepsPerFrame steps in a frame the remaining ones are dropped.
    bool StepFixedTime();
    // Back to game time 0: the next update keeps it, the one after advances one 0.02 s step.
    void ResetTime();
    // The next update advances exactly one 0.02 s step times the time scale.
    void SetResumed() { m_Resumed = true; }
    void DidFinishLoadingLevel();

    // 0 to 100; anything else (NaN too) is logged and ignored.
    void SetTimeScale(float scale);
    // Clamped to 0.0001 .. 10; raises the maximum timestep to it.
    void SetFixedDeltaTime(float delta);
    // Never below the fixed timestep.
    void SetMaximumDeltaTime(float delta);
    void SetCaptureFramerate(int rate) { m_CaptureFramerate = rate; }

    double GetCurTime() const { return m_ActiveTime.m_CurFrameTime; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.m_CurFrameTime + m_LevelLoadOffset; }
    float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.m_InvDeltaTime; }
    double GetFixedTime() const { return m_FixedTime.m_CurFrameTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.m_DeltaTime; }
    float GetMaximumDeltaTime() const { return m_MaximumTimestep; }
    float GetTimeScale() const { return m_TimeScale; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderedFrameCount() const { return m_RenderedFrameCount; }
    int GetCaptureFramerate() const { return m_CaptureFramerate; }
    bool IsUsingFixedTimeStep() const { return m_InFixedStep; }
    const TimeHolder& GetDynamicTime() const { return m_DynamicTime; }
    // Real seconds since the last reset.
    double GetRealtime() const;

private:
    // Moves the frame clock to the time and makes it the active clock.
    void MoveDynamicClock(double time);
    void SetTime(double time);

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrame = true;
    bool m_Resumed = true;
    bool m_FirstFixedStep = true;
    int m_FixedStepsThisFrame = 0;
    int m_FrameCount = 0;
    int m_RenderedFrameCount = 0;
    int m_CaptureFramerate = 0;
    double m_ZeroTime = 0.0;
    double m_RealtimeStart = 0.0;
    double m_LevelLoadOffset = 0.0;
    bool m_InFixedStep = false;
    float m_TimeScale = 1.0F;
    float m_MaximumTimestep = 1.0F / 3.0F;
};

// 1 / delta when delta > 0.00001, else 1.
float CalcInvDeltaTime(float delta);

TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();

// Supplies the class to the engine's class list; the input axes and the delayed calls read their
// time from the manager in context slot 7 from then on.
void RegisterTimeManagerClass();

#pragma once

#include <cstdint>
#include <functional>

#include "Platform/Application/RunLoop.h"

// Calls its target on the run loop once every frameInterval refreshes of a 60 Hz screen. The
// refreshes lie on a fixed grid of run-loop time; a fire that comes late skips the refreshes it
// missed. Main thread only.
class DisplayLink : public RunLoopTimer
{
public:
    static constexpr double kRefreshPeriod = 1.0 / 60.0;

    explicit DisplayLink(std::function<void()> target);
    ~DisplayLink() override;
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // Refreshes between two calls; below 1 gives 1. Takes effect from the next call.
    void SetFrameInterval(int interval);
    int GetFrameInterval() const { return m_FrameInterval; }
    // The first call comes frameInterval refreshes later.
    void AddToRunLoop(RunLoop& runLoop);
    // Leaves the run loop for good.
    void Invalidate();
    bool IsValid() const { return !m_Invalidated; }

    // The refresh time of the call under way or last made.
    double GetTimestamp() const { return static_cast<double>(m_LastRefresh) * kRefreshPeriod; }
    int64_t GetCallCount() const { return m_CallCount; }

    double GetNextFireTime() const override { return static_cast<double>(m_NextRefresh) * kRefreshPeriod; }
    void Fire(double now) override;

private:
    std::function<void()> m_Target;
    RunLoop* m_RunLoop = nullptr;
    int m_FrameInterval = 1;
    int64_t m_LastRefresh = 0;
    int64_t m_NextRefresh = 0;
    int64_t m_CallCount = 0;
    bool m_Invalidated = false;
};

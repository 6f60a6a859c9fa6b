#pragma once

#include "Runtime/BaseClasses/GameClock.h"

namespace TestSupport
{
// A game clock read from a test's own time and frame functions; its delta time is 0. A test
// registers it with Seams::Set<IGameClock> and removes it when done.
class FunctionGameClock final : public IGameClock
{
public:
    FunctionGameClock(double (*curTime)(), int (*frameCount)()) : m_CurTime(curTime), m_FrameCount(frameCount) {}

    double GetCurTime() override { return m_CurTime(); }
    int GetFrameCount() override { return m_FrameCount(); }
    float GetDeltaTime() override { return 0.0F; }

private:
    double (*m_CurTime)();
    int (*m_FrameCount)();
};
}

#include "Platform/Application/DisplayLink.h"

#include <algorithm>
#include <cmath>

namespace
{
// The refresh at or before the time; times computed from a refresh number land on it exactly.
int64_t RefreshAt(double time)
{
    return static_cast<int64_t>(std::floor(time / DisplayLink::kRefreshPeriod + 1e-6));
}
}

DisplayLink::DisplayLink(std::function<void()> target) : m_Target(std::move(target))
{
}

DisplayLink::~DisplayLink()
{
    Invalidate();
}

void DisplayLink::SetFrameInterval(int interval)
{
    m_FrameInterval = std::max(interval, 1);
}

void DisplayLink::AddToRunLoop(RunLoop& runLoop)
{
    if (m_Invalidated || m_RunLoop != nullptr)
        return;
    m_RunLoop = &runLoop;
    m_LastRefresh = RefreshAt(runLoop.Now());
    m_NextRefresh = m_LastRefresh + m_FrameInterval;
    runLoop.AddTimer(this);
}

void DisplayLink::Invalidate()
{
    if (m_RunLoop != nullptr)
        m_RunLoop->RemoveTimer(this);
    m_RunLoop = nullptr;
    m_Invalidated = true;
}

void DisplayLink::Fire(double now)
{
    m_LastRefresh = std::max(RefreshAt(now), m_NextRefresh);
    ++m_CallCount;
    m_Target();
    m_NextRefresh = m_LastRefresh + m_FrameInterval;
}

#pragma once

#include "Runtime/Scene/DelayedCallManager.h"
#include "Support/FunctionGameClock.h"

namespace TestSupport
{
// For the life of a test: a delayed-call manager in the manager context on the test's clock. When
// it goes, every component and asset goes with it, then the manager and the clock.
class SceneObjectsScope
{
public:
    explicit SceneObjectsScope(const FunctionGameClock& clock);
    ~SceneObjectsScope();
    SceneObjectsScope(const SceneObjectsScope&) = delete;
    SceneObjectsScope& operator=(const SceneObjectsScope&) = delete;

    DelayedCallManager& DelayedCalls() const { return *m_DelayedCalls; }

private:
    FunctionGameClock m_Clock;
    DelayedCallManager* m_DelayedCalls;
};
}

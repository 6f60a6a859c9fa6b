/*
 * Counts nested passes in one shared depth and queues callbacks while it is above zero. The
 * outermost destructor drains the queue, in the order the calls were first asked for.
 */
#include "Runtime/Camera/CameraPass.h"

#include <algorithm>

#include "Runtime/Utilities/dynamic_array.h"

namespace
{
struct AfterPassCall
{
    void (*action)(int key);
    int key;

    bool operator==(const AfterPassCall& other) const { return action == other.action && key == other.key; }
};

int s_PassDepth = 0;

dynamic_array<AfterPassCall>& AfterPassCalls()
{
    static dynamic_array<AfterPassCall> s_Calls(kMemRenderer);
    return s_Calls;
}
}

CameraPass::CameraPass()
{
    ++s_PassDepth;
}

CameraPass::~CameraPass()
{
    // The depth is already 0 while the actions run, and m_Deferral, being a member, is released
    // only after this body has finished.
    if (--s_PassDepth != 0)
        return;
    // An action may render a camera itself; what that pass asks for it runs at its own end.
    dynamic_array<AfterPassCall> due(kMemRenderer);
    // Swapping empties the shared list first, so a nested pass cannot change the array being
    // walked.
    due.swap(AfterPassCalls());
    for (const AfterPassCall& call : due)
        call.action(call.key);
}

bool CameraPass::IsRunning()
{
    return s_PassDepth > 0;
}

void CameraPass::CallAfterPass(void (*action)(int key), int key)
{
    if (s_PassDepth == 0)
    {
        action(key);
        return;
    }
    dynamic_array<AfterPassCall>& calls = AfterPassCalls();
    const AfterPassCall call{action, key};
    if (std::find(calls.begin(), calls.end(), call) == calls.end())
        calls.push_back(call);
}

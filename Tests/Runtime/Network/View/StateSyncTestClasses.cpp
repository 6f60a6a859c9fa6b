#include "StateSyncTestClasses.h"

#include <algorithm>

#include "Runtime/BaseClasses/EngineClassList.h"

void StateSyncPhysics::SetRigidbodyState(Tamso::Component& rigidbody, const RigidbodyState& state)
{
    TestRigidbody& body = static_cast<TestRigidbody&>(rigidbody);
    body.state = state;
    // Lets a test count applied states, even when one equals the last.
    ++body.applied;
}

void StateSyncPhysics::GetRigidbodyState(const Tamso::Component& rigidbody, RigidbodyState& state)
{
    state = static_cast<const TestRigidbody&>(rigidbody).state;
}

int StateSyncAnimationProvider::GetNetworkAnimationStateCount(Tamso::Component& animation)
{
    return static_cast<int>(static_cast<TestAnimation&>(animation).states.size());
}

void StateSyncAnimationProvider::GetNetworkAnimationStates(Tamso::Component& animation, NetworkAnimationState* states,
                                                           int count)
{
    const std::vector<NetworkAnimationState>& own = static_cast<TestAnimation&>(animation).states;
    std::copy_n(own.begin(), std::min<size_t>(count, own.size()), states);
}

void StateSyncAnimationProvider::SetNetworkAnimationStates(Tamso::Component& animation,
                                                           const NetworkAnimationState* states, int count)
{
    std::vector<NetworkAnimationState>& own = static_cast<TestAnimation&>(animation).states;
    // The vector keeps its size: 2 records for 4 states replace the first two, and 2 for a single
    // state replace that one.
    std::copy_n(states, std::min<size_t>(count, own.size()), own.begin());
}

void RegisterStateSyncTestClasses()
{
    RegisterClassImplementation<TestRigidbody>();
    RegisterClassImplementation<TestAnimation>();
}

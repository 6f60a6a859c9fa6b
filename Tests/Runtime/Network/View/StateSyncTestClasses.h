#pragma once

#include <vector>

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/Component.h"
#include "Support/NullPhysics.h"

// Registered as Rigidbody (54): a body whose state the test physics reads and writes.
class TestRigidbody : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(Rigidbody);
    using Tamso::Component::Component;
    int GetClassIDVirtual() const override { return kClassID; }

    RigidbodyState state{};
    int applied = 0;
};

// Registered as Animation (111): its states as the network provider sees them.
class TestAnimation : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int kClassID = ClassID(Animation);
    using Behaviour::Behaviour;
    int GetClassIDVirtual() const override { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    std::vector<NetworkAnimationState> states;
};

// The physics module as far as state synchronization reaches it: the stand-in body's state.
class StateSyncPhysics final : public NullPhysics
{
public:
    void SetRigidbodyState(Tamso::Component& rigidbody, const RigidbodyState& state) override;
    void GetRigidbodyState(const Tamso::Component& rigidbody, RigidbodyState& state) override;
};

// The legacy animation's states of the stand-in.
class StateSyncAnimationProvider final : public IAnimationStateNetworkProvider
{
public:
    int GetNetworkAnimationStateCount(Tamso::Component& animation) override;
    void GetNetworkAnimationStates(Tamso::Component& animation, NetworkAnimationState* states, int count) override;
    void SetNetworkAnimationStates(Tamso::Component& animation, const NetworkAnimationState* states, int count) override;
};

void RegisterStateSyncTestClasses();

#pragma once

#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Scene/Behaviour.h"

// Calls the behaviours of one per-frame phase once per pass, in ascending execution order and,
// within one order, in the order they were added. Behaviours may be added, removed, enabled or
// disabled from inside the calls: one removed before its turn is not called; one added during a
// pass is first called in the next pass.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    // Unlinks every node still in the lists; the behaviours stay.
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // Runs the phase.
    virtual void Update() = 0;

    // Appends to the pending list of the execution order; a linked node is unlinked first.
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    // Unlinks the node from whatever list it is in; nothing when it is in none.
    void RemoveBehaviour(BehaviourListNode& node);

protected:
    typedef void (Behaviour::*PhaseMethod)();
    void RunPass(PhaseMethod method);

private:
    typedef List<Behaviour> BehaviourList;
    // Buckets are created once per execution order and kept.
    struct Bucket
    {
        BehaviourList live;     // run in the pass
        BehaviourList pending;  // added since the last pass
    };
    std::map<int, Bucket, std::less<int>, stl_allocator<std::pair<const int, Bucket>, kMemBaseObject>> m_Buckets;
};

// Behaviour::Update once per frame.
class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Behaviour::FixedUpdate once per fixed step.
class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Behaviour::LateUpdate after animation and particles.
class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Behaviour::Update after the plug-in message queue.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// The four singletons exist from Behaviour's class initialize callback to its clean-up.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();
void CreateBehaviourManagers();
void DestroyBehaviourManagers();

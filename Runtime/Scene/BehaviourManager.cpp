#include "Runtime/Scene/BehaviourManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"

namespace
{
OwnedPtr<BehaviourManager, kMemBaseObject> s_BehaviourManager;
OwnedPtr<FixedBehaviourManager, kMemBaseObject> s_FixedBehaviourManager;
OwnedPtr<LateBehaviourManager, kMemBaseObject> s_LateBehaviourManager;
OwnedPtr<UpdateManager, kMemBaseObject> s_UpdateManager;
}

BaseBehaviourManager::~BaseBehaviourManager() = default;

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    m_Buckets[executionOrder].pending.PushBack(node);
}

void BaseBehaviourManager::RemoveBehaviour(BehaviourListNode& node)
{
    node.RemoveFromList();
}

void BaseBehaviourManager::RunPass(PhaseMethod method)
{
    for (auto& [order, bucket] : m_Buckets)
        bucket.live.SpliceBack(bucket.pending);

    for (auto& [order, bucket] : m_Buckets)
    {
        BehaviourList pass;
        pass.SpliceBack(bucket.live);
        while (BehaviourListNode* const node = pass.Front())
        {
            bucket.live.PushBack(*node);
            (node->GetOwner()->*method)();
        }
    }
}

void BehaviourManager::Update()
{
    RunPass(&Behaviour::Update);
}

void FixedBehaviourManager::Update()
{
    RunPass(&Behaviour::FixedUpdate);
}

void LateBehaviourManager::Update()
{
    RunPass(&Behaviour::LateUpdate);
}

void UpdateManager::Update()
{
    RunPass(&Behaviour::Update);
}

BehaviourManager& GetBehaviourManager()
{
    return *s_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *s_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *s_LateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *s_UpdateManager;
}

void CreateBehaviourManagers()
{
    s_BehaviourManager = TAMSO_NEW_OWNED(BehaviourManager, kMemBaseObject)();
    s_FixedBehaviourManager = TAMSO_NEW_OWNED(FixedBehaviourManager, kMemBaseObject)();
    s_LateBehaviourManager = TAMSO_NEW_OWNED(LateBehaviourManager, kMemBaseObject)();
    s_UpdateManager = TAMSO_NEW_OWNED(UpdateManager, kMemBaseObject)();
}

void DestroyBehaviourManagers()
{
    DestroyOwned(s_BehaviourManager);
    DestroyOwned(s_FixedBehaviourManager);
    DestroyOwned(s_LateBehaviourManager);
    DestroyOwned(s_UpdateManager);
}

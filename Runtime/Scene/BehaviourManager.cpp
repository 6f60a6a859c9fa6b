#include "Runtime/Scene/BehaviourManager.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;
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
    s_BehaviourManager = TAMSO_NEW(BehaviourManager, kMemBaseObject)();
    s_FixedBehaviourManager = TAMSO_NEW(FixedBehaviourManager, kMemBaseObject)();
    s_LateBehaviourManager = TAMSO_NEW(LateBehaviourManager, kMemBaseObject)();
    s_UpdateManager = TAMSO_NEW(UpdateManager, kMemBaseObject)();
}

void DestroyBehaviourManagers()
{
    TAMSO_DELETE(s_BehaviourManager, kMemBaseObject);
    TAMSO_DELETE(s_FixedBehaviourManager, kMemBaseObject);
    TAMSO_DELETE(s_LateBehaviourManager, kMemBaseObject);
    TAMSO_DELETE(s_UpdateManager, kMemBaseObject);
    s_BehaviourManager = nullptr;
    s_FixedBehaviourManager = nullptr;
    s_LateBehaviourManager = nullptr;
    s_UpdateManager = nullptr;
}

// The off-mesh link component: its baked connection or the run-time connection it places.
#include "Runtime/NavMesh/OffMeshLink.h"

#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/Core/RuntimeLinks.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
TiledNavMesh* LevelTiledMesh()
{
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    return settings != nullptr ? settings->GetTiledNavMesh() : nullptr;
}

void SetBakedActivated(PolyRef connection, bool activated)
{
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
        settings->SetOffMeshLinkActivated(connection, activated);
}

void SetCost(PolyRef connection, float cost)
{
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
        settings->SetOffMeshLinkCostOverride(connection, cost);
}

float DistanceSquared(const Vector3f& a, const float* b)
{
    const float x = a.x - b[0];
    const float y = a.y - b[1];
    const float z = a.z - b[2];
    return x * x + y * y + z * z;
}
}

OffMeshLink::OffMeshLink(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

OffMeshLink::~OffMeshLink()
{
    RemoveConnection(true);
}

template<class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NavMeshLayer, "m_NavMeshLayer");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_NavPolyRef, "m_NavPolyRef", kMetaFlagHidden);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
}

IMPLEMENT_OBJECT_SERIALIZE(OffMeshLink)

void OffMeshLink::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (m_NavPolyRef == 0 || m_AutoUpdatePositions)
    {
        m_NeedsUpdate = true;
        Register();
        return;
    }
    RemoveConnection(true);
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    if (settings != nullptr && settings->BindOffMeshLink(m_NavPolyRef, GetInstanceID()))
    {
        settings->SetOffMeshLinkCostOverride(m_NavPolyRef, m_CostOverride);
        settings->SetOffMeshLinkActivated(m_NavPolyRef, m_Activated);
    }
}

void OffMeshLink::AddToManager()
{
    if (m_NavPolyRef != 0)
        SetBakedActivated(m_NavPolyRef, m_Activated);
    else
        UpdatePositions();
}

void OffMeshLink::RemoveFromManager()
{
    // A disabled link leaves its baked connection switched off; enabling applies m_Activated again.
    if (m_NavPolyRef != 0)
        SetBakedActivated(m_NavPolyRef, false);
    RemoveConnection(true);
}

void OffMeshLink::Register()
{
    if (m_ManagerSlot != -1)
        return;
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterOffMeshLink(*this, m_ManagerSlot);
}

void OffMeshLink::UpdatePositions()
{
    const Tamso::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    SetBakedActivated(m_NavPolyRef, false);
    RemoveConnection(false);
    AddConnection();
    m_NeedsUpdate = false;
}

void OffMeshLink::AddConnection()
{
    Register();
    if (m_RuntimeConnection != 0 || !m_Activated || m_NavMeshLayer == kNotWalkableLayer)
        return;
    const Transform* start = m_Start;
    const Transform* end = m_End;
    TiledNavMesh* mesh = LevelTiledMesh();
    if (start == nullptr || end == nullptr || mesh == nullptr)
        return;
    const Vector3f from = start->GetPosition();
    const Vector3f to = end->GetPosition();
    m_RuntimeConnection = mesh->AddOffMeshLink(from.GetPtr(), to.GetPtr(), static_cast<uint32_t>(GetInstanceID()),
                                               m_BiDirectional ? 1 : 0, static_cast<uint8_t>(m_NavMeshLayer & 0xffu));
    if (m_RuntimeConnection != 0)
        SetCost(m_RuntimeConnection, m_CostOverride);
}

void OffMeshLink::RemoveConnection(bool unregister)
{
    if (unregister && m_ManagerSlot != -1)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->UnregisterOffMeshLink(m_ManagerSlot);
    if (m_RuntimeConnection == 0)
        return;
    if (TiledNavMesh* mesh = LevelTiledMesh())
        mesh->RemoveOffMeshLink(m_RuntimeConnection);
    m_RuntimeConnection = 0;
}

void OffMeshLink::OnNavMeshChanged()
{
    m_RuntimeConnection = 0;
    m_NeedsUpdate = true;
}

void OffMeshLink::SetActivated(bool activated)
{
    if (activated == m_Activated)
        return;
    m_Activated = activated;
    if (m_NavPolyRef != 0)
        SetBakedActivated(m_NavPolyRef, activated);
    else if (activated && m_RuntimeConnection == 0)
        AddConnection();
    else if (!activated && m_RuntimeConnection != 0)
        RemoveConnection(true);
}

void OffMeshLink::SetCostOverride(float cost)
{
    if (cost == m_CostOverride)
        return;
    SetCost(m_NavPolyRef != 0 ? m_NavPolyRef : m_RuntimeConnection, cost);
    m_CostOverride = cost;
}

void OffMeshLink::SetNavMeshLayer(uint32_t layer)
{
    if (layer == m_NavMeshLayer)
        return;
    m_NavMeshLayer = layer;
    UpdatePositions();
}

bool OffMeshLink::GetOccupied() const
{
    const NavMeshManager* manager = GetNavMeshManager();
    const Crowd* crowd = manager != nullptr ? manager->GetCrowd() : nullptr;
    if (crowd == nullptr)
        return false;
    return crowd->IsOffMeshLinkOccupied(m_NavPolyRef != 0 ? m_NavPolyRef : m_RuntimeConnection);
}

void OffMeshLink::CheckMoved()
{
    const TiledNavMesh* mesh = LevelTiledMesh();
    const Transform* start = m_Start;
    const Transform* end = m_End;
    if (m_RuntimeConnection == 0 || m_NeedsUpdate || mesh == nullptr || start == nullptr || end == nullptr)
        return;
    const RuntimeOffMeshConnection* connection = mesh->GetRuntimeConnection(m_RuntimeConnection);
    if (connection == nullptr)
        return;
    const float r2 = connection->rad * connection->rad;
    m_NeedsUpdate = DistanceSquared(start->GetPosition(), connection->start) >= r2 ||
                    DistanceSquared(end->GetPosition(), connection->end) >= r2;
}

void OffMeshLink::Update()
{
    if (m_AutoUpdatePositions)
        CheckMoved();
    if (m_NeedsUpdate || m_RuntimeConnection == 0)
        UpdatePositions();
}

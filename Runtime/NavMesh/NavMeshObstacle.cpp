// The navigation obstacle component: a crowd cylinder, or a box the carving registry cuts out.
#include "Runtime/NavMesh/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/NavMeshCarving.h"
#include "Runtime/NavMesh/NavMeshCylinder.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scene/TransformTypes.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
void ForwardObstacleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshObstacle*>(receiver)->OnTransformChanged(data.GetInt());
}

void ForwardVelocityChange(Object* receiver, int, MessageData& data)
{
    // The message carries a pointer to the velocity; a null one is ignored.
    if (const Vector3f* velocity = reinterpret_cast<const Vector3f*>(data.data))
        static_cast<NavMeshObstacle*>(receiver)->SetVelocity(*velocity);
}

// max(value, 1e-5); NaN too becomes 1e-5.
float AtLeastMinimumSize(float value)
{
    // Written as "greater than" because a comparison with NaN is false and so falls to the
    // minimum.
    return value > NavMeshObstacle::kMinimumSize ? value : NavMeshObstacle::kMinimumSize;
}

Crowd* TheCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}

NavMeshCarving* TheCarving()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCarving() : nullptr;
}
}

NavMeshObstacle::NavMeshObstacle(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

// Repeats RemoveFromManager for an obstacle destroyed while still registered. The manager and the
// registry hold raw pointers to it, which would dangle otherwise; after a normal removal all
// handles are -1 and nothing happens.
NavMeshObstacle::~NavMeshObstacle()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager(); manager != nullptr && m_ManagerSlot != -1)
        manager->UnregisterObstacle(m_ManagerSlot);
    if (NavMeshCarving* carving = TheCarving(); carving != nullptr && m_CarvingHandle != -1)
        carving->RemoveObstacle(m_CarvingHandle);
}

void NavMeshObstacle::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &ForwardObstacleTransformChanged, kMessageParamInt);
    RegisterMessageCallback(kClassID, kOnDidVelocityChange, &ForwardVelocityChange, kMessageParamVelocityChange);
}

template<class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
}

IMPLEMENT_OBJECT_SERIALIZE(NavMeshObstacle)

void NavMeshObstacle::Reset()
{
    Super::Reset();
    m_MoveThreshold = 0.0f;
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_Carve = false;
}

void NavMeshObstacle::ResetFromContext()
{
    const NavMeshCylinder cylinder = CylinderAroundBounds(GetGameObject());
    // The setters also apply the minimum size and pass the result to the crowd. The cylinder's
    // base offset is not used by an obstacle.
    SetRadius(cylinder.radius);
    SetHeight(cylinder.height);
}

void NavMeshObstacle::CheckConsistency()
{
    Super::CheckConsistency();
    m_Radius = AtLeastMinimumSize(m_Radius);
    m_Height = AtLeastMinimumSize(m_Height);
    // A negative or NaN threshold becomes 0, which makes any change of position enough to carve
    // again.
    m_MoveThreshold = m_MoveThreshold > 0.0f ? m_MoveThreshold : 0.0f;
}

void NavMeshObstacle::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Loading may have changed m_Carve without going through SetCarving, so a registered obstacle
    // switches between crowd and registry here.
    if (m_ManagerSlot != -1)
        UpdateCarvingRegistration();
    if (TheCrowd() != nullptr && m_CrowdHandle != -1)
    {
        WriteCrowdPosition();
        WriteCrowdSize();
    }
}

void NavMeshObstacle::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManager(); manager != nullptr && m_ManagerSlot == -1)
        manager->RegisterObstacle(*this, m_ManagerSlot);
    // A carving obstacle may take a crowd record here for a moment; the next call enters it in the
    // registry and drops that record.
    AddToCrowd();
    UpdateCarvingRegistration();
}

void NavMeshObstacle::RemoveFromManager()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager(); manager != nullptr && m_ManagerSlot != -1)
        manager->UnregisterObstacle(m_ManagerSlot);
    if (NavMeshCarving* carving = TheCarving(); carving != nullptr && m_CarvingHandle != -1)
        carving->RemoveObstacle(m_CarvingHandle);
}

Transform* NavMeshObstacle::GetOwnTransform() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void NavMeshObstacle::AddToCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    // Crowd cylinder and carved box exclude each other, so an obstacle with a carving handle stays
    // out. Outside play, or without a crowd running on a mesh, there is nothing to join;
    // OnNavMeshChanged tries again after a load.
    if (m_CrowdHandle != -1 || m_CarvingHandle != -1 || !IsGameWorldPlaying() || manager == nullptr ||
        manager->GetCrowdQuery() == nullptr)
        return;
    int handle = -1;
    if (!manager->GetCrowd()->AddObstacle(handle))
        return;
    // The handle is stored before the two writes because both do nothing while it is -1.
    m_CrowdHandle = handle;
    WriteCrowdPosition();
    WriteCrowdSize();
}

void NavMeshObstacle::RemoveFromCrowd()
{
    if (m_CrowdHandle == -1)
        return;
    if (Crowd* crowd = TheCrowd())
        crowd->RemoveObstacle(m_CrowdHandle);
    // Cleared even when the crowd is already gone, so a stale handle cannot block a later
    // AddToCrowd.
    m_CrowdHandle = -1;
}

void NavMeshObstacle::OnNavMeshChanged()
{
    // A carving obstacle enabled before the first mesh load had no registry to enter.
    UpdateCarvingRegistration();
    // Comes after the registration, whose carving handle keeps a carving obstacle out of the
    // crowd.
    AddToCrowd();
    // The new mesh has none of the old holes, so the obstacle must be cut even if it never moved.
    m_CarveDirtyFlags |= kMustCarveAgain;
}

void NavMeshObstacle::WriteCrowdPosition()
{
    Crowd* crowd = TheCrowd();
    const Transform* transform = GetOwnTransform();
    if (crowd != nullptr && transform != nullptr && m_CrowdHandle != -1)
        crowd->SetObstaclePosition(m_CrowdHandle, transform->GetPosition().GetPtr());
}

void NavMeshObstacle::WriteCrowdSize()
{
    Crowd* crowd = TheCrowd();
    if (crowd == nullptr || m_CrowdHandle == -1)
        return;
    Vector3f scale(1.0f, 1.0f, 1.0f);
    if (const Transform* transform = GetOwnTransform())
        scale = transform->GetWorldScaleLossy();
    CrowdObstacleSize size;
    // A cylinder has one radius, so the larger horizontal scale wins, and signs from mirroring are
    // dropped. Radius 0.5 and height 2 at scale (2, 3, -4) give radius 2 and height 6.
    size.radius = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    size.height = m_Height * std::fabs(scale.y);
    crowd->SetObstacleSize(m_CrowdHandle, size);
}

// Brings the registry in line with m_Carve. It can be called repeatedly: when both already agree,
// it only requests a new carve.
void NavMeshObstacle::UpdateCarvingRegistration()
{
    NavMeshCarving* carving = TheCarving();
    if (carving == nullptr)
        return;
    if (m_Carve && m_CarvingHandle == -1)
    {
        // The handle is also rewritten from outside, when the registry moves this record into a
        // gap left by another.
        m_CarvingHandle = carving->AddObstacle(*this);
        RemoveFromCrowd();
    }
    else if (!m_Carve && m_CarvingHandle != -1)
    {
        carving->RemoveObstacle(m_CarvingHandle);
        // Works only after RemoveObstacle has set the carving handle to -1, as AddToCrowd refuses
        // an obstacle that still has one.
        AddToCrowd();
    }
    m_CarveDirtyFlags |= kMustCarveAgain;
}

void NavMeshObstacle::OnTransformChanged(int changeFlags)
{
    if ((changeFlags & TransformChangeRotation) != 0)
        m_CarveDirtyFlags = kMustCarveAgain;
    else
        m_CarveDirtyFlags |= kMovedSinceCarving;
    // A carving obstacle stops here; the flags are all it needs until the registry's next update
    // asks NeedsRecarve.
    if (m_CrowdHandle == -1)
        return;
    if ((changeFlags & TransformChangePosition) != 0)
        WriteCrowdPosition();
    if ((changeFlags & TransformChangeScale) != 0)
        WriteCrowdSize();
}

void NavMeshObstacle::SetRadius(float radius)
{
    m_Radius = AtLeastMinimumSize(radius);
    WriteCrowdSize();
}

void NavMeshObstacle::SetHeight(float height)
{
    m_Height = AtLeastMinimumSize(height);
    WriteCrowdSize();
}

void NavMeshObstacle::SetVelocity(const Vector3f& velocity)
{
    m_Velocity = velocity;
    Crowd* crowd = TheCrowd();
    if (crowd != nullptr && m_CrowdHandle != -1)
        crowd->SetObstacleVelocity(m_CrowdHandle, velocity.GetPtr());
}

void NavMeshObstacle::SetCarving(bool carve)
{
    // Leaving early avoids requesting a needless carve when nothing changes.
    if (carve == m_Carve)
        return;
    m_Carve = carve;
    UpdateCarvingRegistration();
}

bool NavMeshObstacle::NeedsRecarve() const
{
    if (m_CarveDirtyFlags == 0)
        return false;
    if ((m_CarveDirtyFlags & kMustCarveAgain) != 0)
        return true;
    const Transform* transform = GetOwnTransform();
    if (transform == nullptr)
        return false;
    // Squares are compared to avoid a root. The distance runs from the last carve, not the last
    // frame, so small steps add up: at threshold 0.5, a move of 0.3 gives 0.09 against 0.25 and
    // waits, while a second one gives 0.36 and carves.
    return SqrMagnitude(transform->GetPosition() - m_LastCarvePosition) > m_MoveThreshold * m_MoveThreshold;
}

// Called by the registry once NeedsRecarve has returned true. It records the position that later
// moves are measured from and clears the flags, so the obstacle stays quiet until the next change.
void NavMeshObstacle::TakeCarveSnapshot(Matrix4x4f& shape, Vector3f& halfExtents)
{
    if (const Transform* transform = GetOwnTransform())
        m_LastCarvePosition = transform->GetPosition();
    GetCarveShape(shape, halfExtents);
    m_CarveDirtyFlags = 0;
}

void NavMeshObstacle::GetCarveShape(Matrix4x4f& shape, Vector3f& halfExtents) const
{
    // The identity remains when there is no transform, so the caller still gets a usable matrix.
    shape.SetIdentity();
    if (const Transform* transform = GetOwnTransform())
        transform->GetLocalToWorldMatrix(shape);
    AABB bounds;
    Tamso::GameObject* gameObject = GetGameObject();
    // The extents stay in local units; the matrix carries them into the world.
    if (gameObject != nullptr && CalculateLocalAABB(*gameObject, bounds))
        halfExtents = bounds.GetExtent();
    else
        halfExtents = Vector3f(m_Radius, m_Height, m_Radius);
}

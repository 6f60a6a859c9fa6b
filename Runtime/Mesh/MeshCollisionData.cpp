/*
 * Gives a mesh one triangle and one convex collision slot, each with room for a cooked stream and
 * the physics mesh made from it. PrepareCollisionData cooks the streams that the usage flags ask
 * for, and FinishCollisionData turns them into meshes after a threaded load. GetCollisionMesh does
 * the same on demand, or cooks directly when the slot has no stream.
 */
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/Seam.h"

void Mesh::PrepareCollisionData()
{
    IPhysics* const physics = Seams::Get<IPhysics>();
    if (physics == nullptr)
        return;
    const auto cook = [&](int kind) {
        CollisionSlot& slot = m_Collision[kind];
        // The old stream goes before its pointer is overwritten, so preparing twice does not leak
        // it.
        physics->DeleteStream(slot.cooked);
        slot.cooked = physics->CookToNewStream(*this, kind == kConvexCollisionMesh);
    };
    if ((m_MeshUsageFlags & kMeshUsageTriangleCollision) != 0)
        cook(kTriangleCollisionMesh);
    if ((m_MeshUsageFlags & kMeshUsageConvexCollision) != 0)
        cook(kConvexCollisionMesh);
}

void Mesh::FinishCollisionData(AwakeFromLoadMode awakeMode)
{
    const auto filled = [](const CollisionSlot& slot) { return slot.cooked != nullptr || slot.mesh != nullptr; };
    // Runs ahead of both early returns, so the mark is set even without a threaded load or a
    // physics module.
    if ((filled(m_Collision[0]) || filled(m_Collision[1])) && (awakeMode & kDidLoadFromDisk) == 0)
        m_CollisionStale = true;
    if ((awakeMode & kDidLoadThreaded) == 0)
        return;
    IPhysics* const physics = Seams::Get<IPhysics>();
    if (physics == nullptr)
        return;
    for (int kind : {kTriangleCollisionMesh, kConvexCollisionMesh})
    {
        CollisionSlot& slot = m_Collision[kind];
        if (slot.cooked == nullptr)
            continue;
        slot.mesh = physics->CreateCookedMesh(kind == kConvexCollisionMesh, *slot.cooked);
        physics->DeleteStream(slot.cooked);
        // Left set, the pointer would be deleted a second time by ReleaseCollisionData.
        slot.cooked = nullptr;
    }
}

PhysicsKit::CollisionMesh* Mesh::GetCollisionMesh(int kind)
{
    CollisionSlot& slot = m_Collision[kind];
    // A finished mesh needs no physics module and takes precedence over a stream.
    if (slot.mesh != nullptr)
        return slot.mesh;
    IPhysics* const physics = Seams::Get<IPhysics>();
    if (physics == nullptr)
        return nullptr;
    if (slot.cooked != nullptr)
    {
        // Cooked on the loading thread but not yet made into a mesh.
        slot.mesh = physics->CreateCookedMesh(kind == kConvexCollisionMesh, *slot.cooked);
        physics->DeleteStream(slot.cooked);
        slot.cooked = nullptr;
        return slot.mesh;
    }
    Matrix4x4f identity;
    identity.SetIdentity();
    // Kept in the slot for later calls; a null result means the next call cooks again.
    slot.mesh = physics->CookAndCreateMesh(*this, kind == kConvexCollisionMesh, identity, 0);
    return slot.mesh;
}

void Mesh::MarkCollisionStale()
{
    for (const CollisionSlot& slot : m_Collision)
    {
        if (slot.cooked != nullptr || slot.mesh != nullptr)
            m_CollisionStale = true;
    }
}

void Mesh::ReleaseCollisionData()
{
    IPhysics* const physics = Seams::Get<IPhysics>();
    CollisionSlot& triangles = m_Collision[kTriangleCollisionMesh];
    CollisionSlot& convex = m_Collision[kConvexCollisionMesh];
    if (physics != nullptr)
    {
        if (triangles.mesh != nullptr)
            physics->ReleaseTriangleMesh(triangles.mesh);
        if (convex.mesh != nullptr)
            physics->ReleaseConvexMesh(convex.mesh);
        physics->DeleteStream(triangles.cooked);
        physics->DeleteStream(convex.cooked);
    }
    // Emptied even without a physics module, so neither slot keeps a pointer to released data.
    triangles = CollisionSlot();
    convex = CollisionSlot();
}

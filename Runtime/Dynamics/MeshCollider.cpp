/*
 * Keeps a collider's shape in step with its mesh, its flags and the scale of its Transform.
 * Changes lead to Create, which drops the old shape, takes the Mesh's shared kit mesh or cooks a
 * private one, and wraps it in a new shape. m_UsesSharedKitMesh records which it was, and
 * ReleaseShape relies on it to decide whether the kit mesh goes with the shape. m_BuiltMeshID
 * remembers the mesh last built from, so that setting it again costs nothing.
 */
#include "Runtime/Dynamics/MeshCollider.h"

#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
void ReleaseOnMeshDelete(Object* receiver, int, MessageData&)
{
    static_cast<MeshCollider*>(receiver)->ReleaseShape();
}

// The convex argument must match the real type of the kit mesh, because it picks the downcast and
// the release call.
void ReleaseKitMesh(PhysicsKit::CollisionMesh* kitMesh, bool convex)
{
    PhysicsKit::SDK* const sdk = PhysicsKit::GetPhysicsSDK();
    if (sdk == nullptr || kitMesh == nullptr)
        return;
    if (convex)
        sdk->ReleaseConvexMesh(*static_cast<PhysicsKit::ConvexMesh*>(kitMesh));
    else
        sdk->ReleaseTriangleMesh(*static_cast<PhysicsKit::TriangleMesh*>(kitMesh));
}
}

MeshCollider::MeshCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode), m_MeshUserNode(this)
{
}

// The base's destructor would release only the shape: a private kit mesh goes here.
MeshCollider::~MeshCollider()
{
    ReleaseShape();
}

void MeshCollider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &ReleaseOnMeshDelete, ClassID(Mesh));
}

template<class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

void MeshCollider::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    if (const PhysicsKit::Shape* shape = GetShape())
    {
        // Loading writes the flags straight into the fields, past the setters, so they are
        // compared with what the existing shape was built with.
        const bool shapeIsConvex = shape->GetType() == PhysicsKit::ShapeType::kConvex;
        const bool shapeIsSmooth = (shape->GetMeshFlags() & PhysicsKit::kMeshShapeSmoothSphereCollisions) != 0;
        if (shapeIsConvex != m_Convex || shapeIsSmooth != m_SmoothSphereCollisions)
            Create(nullptr);
        // Returns at once if the shape already comes from m_Mesh, as after the Create above;
        // otherwise it picks up a mesh reference changed by loading.
        SetSharedMesh(m_Mesh);
    }
    Super::AwakeAfterLoad(awakeMode);
}

// A collider without a mesh takes its MeshFilter's; one with a mesh keeps it.
void MeshCollider::Reset()
{
    Super::Reset();
    const Tamso::GameObject* const gameObject = GetGameObject();
    if (gameObject != nullptr && m_Mesh.GetInstanceID() == 0)
    {
        if (const MeshFilter* const filter = static_cast<const MeshFilter*>(gameObject->QueryComponentDerivedFrom(ClassID(MeshFilter))))
        {
            if (filter->GetSharedMesh().GetInstanceID() != 0)
            {
                m_Mesh = filter->GetSharedMesh();
                if (ShouldHaveShape())
                    Create(nullptr);
            }
        }
    }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Tested against the mesh last built, not m_Mesh: AwakeAfterLoad passes m_Mesh itself, which
    // would compare equal every time and hide a change.
    if (mesh.GetInstanceID() == m_BuiltMeshID)
        return;
    m_Mesh = mesh;
    if (ShouldHaveShape())
        Create(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    // Without a shape there is nothing to rebuild; the next Create reads the flag.
    if (GetShape() != nullptr)
        Create(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (GetShape() != nullptr)
        Create(nullptr);
}

void MeshCollider::Create(const Rigidbody* ignore)
{
    // Must come first: ReleaseShape reads m_UsesSharedKitMesh as it stands for the old shape, and
    // the code below overwrites it.
    ReleaseShape();
    Mesh* const mesh = m_Mesh;
    if (mesh == nullptr)
    {
        m_BuiltMeshID = 0;
        return;
    }
    // Recorded before the checks that can end the build, so an empty mesh also counts as built and
    // SetSharedMesh does not try it again.
    m_BuiltMeshID = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return;

    Matrix4x4f scaleMatrix;
    const TransformType transformType = GetGameObject()->GetTransform()->GetWorldScaleMatrix(scaleMatrix);
    PhysicsKit::CollisionMesh* kitMesh = nullptr;
    // The shared kit mesh carries no scale, so it serves just an unscaled Transform whose mesh has
    // current collision data. Otherwise a private one is cooked from the mesh as it is now.
    if (transformType != kNoScaleTransform || mesh->IsCollisionDataStale())
    {
        m_UsesSharedKitMesh = false;
        const uint32_t flags = static_cast<uint32_t>(transformType);
        kitMesh = m_Convex ? static_cast<PhysicsKit::CollisionMesh*>(CookAndCreateConvexMesh(*mesh, scaleMatrix, flags))
                           : static_cast<PhysicsKit::CollisionMesh*>(CookAndCreateTriangleMesh(*mesh, scaleMatrix, flags));
    }
    else
    {
        m_UsesSharedKitMesh = true;
        kitMesh = m_Convex ? mesh->GetConvexCollisionMesh() : mesh->GetTriangleCollisionMesh();
    }
    if (kitMesh == nullptr)
        return;
    // Links this collider to the mesh, so that the mesh's messages can reach it.
    mesh->GetObjectUsers().PushBack(m_MeshUserNode);
    CreateShapeWithMesh(kitMesh, m_Convex, ignore);
}

void MeshCollider::CreateShapeWithMesh(PhysicsKit::CollisionMesh* kitMesh, bool convex, const Rigidbody* ignore)
{
    // Smoothing is a flag of the shape, not of the cooked data, so colliders with different
    // settings can share one kit mesh.
    const uint32_t meshFlags = m_SmoothSphereCollisions ? PhysicsKit::kMeshShapeSmoothSphereCollisions : 0u;
    if (convex)
    {
        PhysicsKit::ConvexShapeDesc desc;
        desc.meshData = static_cast<PhysicsKit::ConvexMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        FinalizeCreate(desc, true, ignore);
    }
    else
    {
        PhysicsKit::TriangleMeshShapeDesc desc;
        desc.meshData = static_cast<PhysicsKit::TriangleMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        FinalizeCreate(desc, true, ignore);
    }
    // A private mesh no shape uses is released at once.
    if (GetShape() == nullptr && !m_UsesSharedKitMesh)
        ReleaseKitMesh(kitMesh, convex);
}

PhysicsKit::CollisionMesh* MeshCollider::GetShapeKitMesh() const
{
    const PhysicsKit::Shape* const shape = GetShape();
    if (shape == nullptr)
        return nullptr;
    // Asks the shape rather than m_Convex, which SetConvex or loading may already have changed
    // while the old shape still exists.
    if (shape->GetType() == PhysicsKit::ShapeType::kConvex)
        return shape->GetConvexMesh();
    return shape->GetTriangleMesh();
}

void MeshCollider::ReleaseShape()
{
    // Unlinked even without a shape, since Create links the node before it knows whether a shape
    // results.
    m_MeshUserNode.RemoveFromList();
    if (GetShape() == nullptr)
        return;
    // The type and the kit mesh are read while the shape still exists. The shape goes before the
    // kit mesh it uses.
    const bool convex = GetShape()->GetType() == PhysicsKit::ShapeType::kConvex;
    PhysicsKit::CollisionMesh* const kitMesh = GetShapeKitMesh();
    Collider::ReleaseShape();
    if (!m_UsesSharedKitMesh)
        ReleaseKitMesh(kitMesh, convex);
}

// The shape goes to the new body around the same kit mesh: nothing is cooked again.
void MeshCollider::RecreateShape()
{
    if (GetShape() == nullptr)
        return;
    PhysicsKit::CollisionMesh* const kitMesh = GetShapeKitMesh();
    const bool convex = GetShape()->GetType() == PhysicsKit::ShapeType::kConvex;
    // The base's version is called on purpose: this class's own would release a private kit mesh
    // and unlink the node, and both are needed for the new shape.
    Collider::ReleaseShape();
    CreateShapeWithMesh(kitMesh, convex, nullptr);
}

void MeshCollider::ScaleChanged()
{
    // The scale is baked into the cooked vertices, so a new scale needs a full build.
    Create(nullptr);
}

void MeshCollider::TransformChanged(uint32_t flags)
{
    Collider::TransformChanged(flags);
    // A collider that should have a shape but has none, for example after a failed cook, gets
    // another attempt when its Transform changes.
    if (GetShape() == nullptr)
    {
        if (ShouldHaveShape())
            Create(nullptr);
        return;
    }
    FollowTransform(flags);
}

/*
 * Keeps a box's local size and centre and hands them, scaled, to the physics shape. The fields are
 * the source: the setters store first and touch the shape afterwards, so a size set before a shape
 * exists is picked up by Create. GetGlobalExtents brings the transform's scale into the size for
 * setters, creation, scale changes and the CCD skeleton alike. A new centre travels as a transform
 * change instead, through TransformChanged to FollowTransform.
 */
#include "Runtime/Dynamics/BoxCollider.h"

#include <cmath>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

BoxCollider::BoxCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode)
{
}

template<class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(m_Size, "m_Size", kMetaFlagEditableSetting | kMetaFlagCompactVector);
    transfer.Transfer(m_Center, "m_Center", kMetaFlagCompactVector);
}

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

void BoxCollider::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    // The setters receive the fields' own values, so nothing new is stored, but the existing shape
    // takes on what was loaded.
    if (GetShape() != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
}

// The box of the object's local bounds, else the unit cube at the origin.
void BoxCollider::ResetFromContext()
{
    AABB bounds;
    if (GetGameObject() != nullptr && CalculateLocalAABB(*GetGameObject(), bounds))
    {
        // The extent is half the box and m_Size the full edge: an extent of (1, 2, 3) gives a size
        // of (2, 4, 6).
        SetSize(bounds.GetExtent() * 2.0f);
        SetCenter(bounds.GetCenter());
        return;
    }
    SetSize(Vector3f(1.0f, 1.0f, 1.0f));
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

Vector3f BoxCollider::GetGlobalExtents() const
{
    // Abs keeps mirrored objects positive: scale (-2, 1, 1) with size (1, 3, 4) gives (1, 1.5, 2).
    return Abs(Scale(TransformOf(*this)->GetWorldScaleLossy(), m_Size)) * 0.5f;
}

void BoxCollider::SetSize(const Vector3f& size)
{
    if (size != m_Size)
        m_Size = size;
    if (GetShape() == nullptr)
        return;
    GetShape()->SetDimensions(GetGlobalExtents());
    UpdateAttachedRigidbodyMass();
    UpdateCCDSkeleton();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    // A new centre moves the shape although the Transform itself stays put, so it is reported as a
    // move.
    TransformChanged(TransformChangePosition | TransformChangeRotation | kShapeChanged);
}

void BoxCollider::Create(const Rigidbody* ignore)
{
    if (GetShape() != nullptr)
        ReleaseShape();
    PhysicsKit::BoxShapeDesc desc;
    desc.dimensions = GetGlobalExtents();
    FinalizeCreate(desc, true, ignore);
}

void BoxCollider::ScaleChanged()
{
    // Needs an existing shape.
    GetShape()->SetDimensions(GetGlobalExtents());
    UpdateCCDSkeleton();
}

bool BoxCollider::GetShapeLocalPose(const Transform& own, const Transform& body, PhysicsKit::Pose& pose)
{
    return ComputeRelativePose(own, body, m_Center, pose);
}

void BoxCollider::TransformChanged(uint32_t flags)
{
    Collider::TransformChanged(flags);
    FollowTransform(flags);
}

void BoxCollider::UpdateStaticPose()
{
    SetWorldPoseFromCenter(m_Center);
}

// Twelve triangles over the box's eight corners.
PhysicsKit::CCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale)
{
    const Vector3f e = GetGlobalExtents() * scale;
    // The index encodes the corner: 4 for negative x, plus 2 for positive y, plus 1 for positive
    // z. The triangle table relies on this order.
    const Vector3f points[8] = {{e.x, -e.y, -e.z}, {e.x, -e.y, e.z},  {e.x, e.y, -e.z},  {e.x, e.y, e.z},
                                {-e.x, -e.y, -e.z}, {-e.x, -e.y, e.z}, {-e.x, e.y, -e.z}, {-e.x, e.y, e.z}};
    static const uint32_t triangles[36] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                           4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return CreateSkeletonFromMesh(points, 8, triangles, 12);
}

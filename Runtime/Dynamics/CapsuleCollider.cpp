/*
 * Turns a radius, a total height, an axis and a centre in local space into a physics capsule,
 * whose own height is just the cylinder between the two cap centres. GetGlobalRadiusAndHeight does
 * that conversion with the transform's scale, and GetWorldPose places the result. Setters,
 * creation, bounds, scale changes and the CCD skeleton build on the first; bounds and both pose
 * methods build on the second. The axis lives in the pose alone, so a new direction is a transform
 * change and not a resize.
 */
#include "Runtime/Dynamics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/DynamicsConstants.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Turns the kit capsule's Y axis onto the local axis of the direction.
Quaternionf AxisRotation(int direction)
{
    // Components are x, y, z, w. Any direction other than 0 or 2 counts as the Y axis.
    switch (direction)
    {
        case 0:
            // A quarter turn about Z, which takes +Y to -X; the sign is irrelevant because both
            // ends of a capsule are alike.
            return Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f);
        case 2:
            // A quarter turn about X, which takes +Y to +Z.
            return Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f);
        default:
            // A half turn about X: the capsule stays on the Y axis with its ends swapped.
            return Quaternionf(1.0f, 0.0f, 0.0f, -4.371139e-8f);
    }
}
}

CapsuleCollider::CapsuleCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode)
{
}

template<class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", kMetaFlagEditableSetting);
    transfer.Transfer(m_Height, "m_Height", kMetaFlagEditableSetting);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center", kMetaFlagCompactVector);
}

IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

void CapsuleCollider::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    if (GetShape() != nullptr)
    {
        // Passing each field to its own setter stores nothing new but pushes the loaded value to
        // the shape.
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        // The direction has no setter call above; its effect reaches the shape through the pose.
        TransformChanged(kShapeChanged);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

// Upright over the object's local bounds (whatever the direction), else radius 0.5 and height 1
// at the origin.
void CapsuleCollider::ResetFromContext()
{
    AABB bounds;
    if (GetGameObject() != nullptr && CalculateLocalAABB(*GetGameObject(), bounds))
    {
        const Vector3f extent = bounds.GetExtent();
        // The wider horizontal half extent becomes the radius. An extent of (1, 2, 0.5) gives
        // radius 1 and total height 4. The radius goes first because the cylinder height that
        // SetHeight pushes is computed from m_Radius.
        SetRadius(std::max(extent.x, extent.z));
        SetHeight(extent.y * 2.0f);
        SetCenter(bounds.GetCenter());
        return;
    }
    SetRadius(0.5f);
    SetHeight(1.0f);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

void CapsuleCollider::GetGlobalRadiusAndHeight(float& radius, float& height) const
{
    // Absolute values, so that mirroring does not turn a dimension negative.
    const Vector3f scale = Abs(TransformOf(*this)->GetWorldScaleLossy());
    const float s = std::max(scale.x, scale.z);
    radius = std::max(kSmallestColliderSize, s * m_Radius);
    // The total height less both caps. With scale (1, 2, 3), radius 0.5 and height 2, the scaled
    // radius is 1.5 and the cylinder 4 - 3 = 1. When the caps use up the whole height, the outer
    // max keeps the cylinder at kSmallestColliderSize, leaving nearly a sphere.
    height = std::max(kSmallestColliderSize, std::max(kSmallestColliderSize, std::fabs(scale.y * m_Height)) - 2.0f * s * m_Radius);
}

void CapsuleCollider::SetRadius(float radius)
{
    if (radius != m_Radius)
        m_Radius = radius;
    // Without a shape the stored value is enough, since Create reads the fields.
    if (GetShape() == nullptr)
        return;
    float globalRadius;
    float globalHeight;
    GetGlobalRadiusAndHeight(globalRadius, globalHeight);
    GetShape()->SetRadius(globalRadius);
    UpdateAttachedRigidbodyMass();
    UpdateCCDSkeleton();
}

void CapsuleCollider::SetHeight(float height)
{
    if (height != m_Height)
        m_Height = height;
    if (GetShape() == nullptr)
        return;
    float globalRadius;
    float globalHeight;
    GetGlobalRadiusAndHeight(globalRadius, globalHeight);
    GetShape()->SetHeight(globalHeight);
    UpdateAttachedRigidbodyMass();
    UpdateCCDSkeleton();
}

void CapsuleCollider::SetDirection(int direction)
{
    if (direction != m_Direction)
        m_Direction = direction;
    // The axis enters through the rotation in GetWorldPose, so radius and height are left alone.
    TransformChanged(kShapeChanged);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    TransformChanged(TransformChangePosition | TransformChangeRotation | kShapeChanged);
}

PhysicsKit::Pose CapsuleCollider::GetWorldPose() const
{
    const Transform& transform = *TransformOf(*this);
    PhysicsKit::Pose pose;
    pose.position = transform.TransformPoint(m_Center);
    // The right-hand factor applies first: the capsule is turned onto its local axis, then with
    // the object. Scale has no part in the rotation; it reaches the dimensions separately.
    pose.rotation = transform.GetRotation() * AxisRotation(m_Direction);
    return pose;
}

AABB CapsuleCollider::GetBounds()
{
    if (GetShape() == nullptr)
        return Collider::GetBounds();
    float radius;
    float height;
    GetGlobalRadiusAndHeight(radius, height);
    // Computed from the current transform and fields, not read back from the shape.
    const PhysicsKit::Pose pose = GetWorldPose();
    const Vector3f bottom = PhysicsKit::TransformPoint(pose, Vector3f(0.0f, -height * 0.5f, 0.0f));
    const Vector3f top = PhysicsKit::TransformPoint(pose, Vector3f(0.0f, height * 0.5f, 0.0f));
    const Vector3f grow(radius, radius, radius);
    // The box spans the two cap centres and grows by the radius on every side. An upright capsule
    // of radius 0.5 and cylinder height 1 gets half extents (0.5, 1, 0.5). Abs is needed because
    // the rotation may put top below bottom on an axis.
    return AABB((bottom + top) * 0.5f, Abs(top - bottom) * 0.5f + grow);
}

void CapsuleCollider::Create(const Rigidbody* ignore)
{
    if (GetShape() != nullptr)
        ReleaseShape();
    PhysicsKit::CapsuleShapeDesc desc;
    GetGlobalRadiusAndHeight(desc.radius, desc.height);
    FinalizeCreate(desc, true, ignore);
}

void CapsuleCollider::ScaleChanged()
{
    // Both values are pushed, as a scale change can alter the radius and the cylinder height
    // together. Needs an existing shape.
    float radius;
    float height;
    GetGlobalRadiusAndHeight(radius, height);
    GetShape()->SetRadius(radius);
    GetShape()->SetHeight(height);
    UpdateCCDSkeleton();
}

bool CapsuleCollider::GetShapeLocalPose(const Transform&, const Transform& body, PhysicsKit::Pose& pose)
{
    PhysicsKit::Pose bodyPose;
    body.GetPositionAndRotation(bodyPose.position, bodyPose.rotation);
    // World pose taken into the body's space. The axis rotation is part of it, which a centre
    // alone could not express.
    pose = PhysicsKit::Inverse(bodyPose) * GetWorldPose();
    // An infinity or NaN in either transform ends up here. The pose has been overwritten by then,
    // so callers must go by the return value.
    if (PhysicsKit::IsFinite(pose))
        return true;
    ErrorString("Invalid parameter because it was infinity or nan.");
    return false;
}

void CapsuleCollider::TransformChanged(uint32_t flags)
{
    Collider::TransformChanged(flags);
    FollowTransform(flags);
}

void CapsuleCollider::UpdateStaticPose()
{
    // Moves the shape's actor and not the shape within it, so the actor's pose includes centre and
    // axis rotation.
    const PhysicsKit::Pose pose = GetWorldPose();
    PhysicsKit::Actor& actor = GetShape()->GetActor();
    actor.SetGlobalPosition(pose.position);
    actor.SetGlobalOrientation(pose.rotation);
}

// Two rings of four around the cap centres, with the two poles.
PhysicsKit::CCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale)
{
    float radius;
    float height;
    GetGlobalRadiusAndHeight(radius, height);
    const float a = scale * radius;
    const float b = scale * height;
    // Point 0 is the bottom pole, 1 to 4 the lower ring, 5 to 8 the upper ring and 9 the top pole;
    // point i + 4 lies straight above point i. The points run along Y whatever the direction.
    const Vector3f points[10] = {{0, -a - b, 0}, {-a, -b, 0}, {0, -b, -a}, {a, -b, 0}, {0, -b, a},
                                 {-a, b, 0},     {0, b, -a},  {a, b, 0},   {0, b, a},  {0, a + b, 0}};
    // Four triangles close the bottom, eight form the side and four close the top, sixteen in all.
    static const uint32_t triangles[48] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                           3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return CreateSkeletonFromMesh(points, 10, triangles, 16);
}

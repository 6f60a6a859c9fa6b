/*
 * Keeps a kit sphere shape in step with a local radius and centre. The setters store the value
 * first and then push it to the shape if there is one; otherwise it waits for Create. Sizes given
 * to the kit go through GetGlobalRadius, so the shape, the bounds and the CCD skeleton agree on
 * the scaled radius. The centre is not part of the shape description but enters through the pose
 * functions.
 */
#include "Runtime/Dynamics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/DynamicsConstants.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

SphereCollider::SphereCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode)
{
}

template<class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", kMetaFlagEditableSetting);
    transfer.Transfer(m_Center, "m_Center", kMetaFlagCompactVector);
}

IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

void SphereCollider::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    // Loading writes the fields directly, so a live shape is brought up to date through the
    // setters, which push even an unchanged value.
    if (GetShape() != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

// Around the object's local bounds, reaching their largest extent; else radius 0.5 at the origin.
void SphereCollider::ResetFromContext()
{
    AABB bounds;
    if (GetGameObject() != nullptr && CalculateLocalAABB(*GetGameObject(), bounds))
    {
        const Vector3f extent = bounds.GetExtent();
        // The extent is half the size, so the sphere reaches the farthest faces but not the box's
        // corners: extents of (1, 2, 0.5) give radius 2, while a corner lies about 2.29 from the
        // centre.
        SetRadius(std::max(extent.x, std::max(extent.y, extent.z)));
        SetCenter(bounds.GetCenter());
        return;
    }
    SetRadius(0.5f);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

float SphereCollider::GetGlobalRadius() const
{
    // A radius of 0.5 under a scale of (1, -3, 2) gives 1.5. The outer fabs covers a negative
    // radius, and the lower limit keeps a zero scale from giving an empty sphere.
    const Vector3f scale = Abs(TransformOf(*this)->GetWorldScaleLossy());
    return std::max(std::fabs(m_Radius * std::max(scale.x, std::max(scale.y, scale.z))), kSmallestColliderSize);
}

void SphereCollider::SetRadius(float radius)
{
    // The comparison guards only the store. The shape is refreshed either way, as AwakeAfterLoad
    // needs.
    if (radius != m_Radius)
        m_Radius = radius;
    if (GetShape() == nullptr)
        return;
    GetShape()->SetRadius(GetGlobalRadius());
    // The mass and the skeleton are updated after the shape has its new radius.
    UpdateAttachedRigidbodyMass();
    UpdateCCDSkeleton();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    // Moving the centre takes the same path as a moved Transform, with kShapeChanged added.
    TransformChanged(TransformChangePosition | TransformChangeRotation | kShapeChanged);
}

AABB SphereCollider::GetBounds()
{
    if (GetShape() == nullptr)
        return Collider::GetBounds();
    const float radius = GetGlobalRadius();
    // Only the centre goes through the Transform; a sphere's box is the same in every rotation.
    return AABB(TransformOf(*this)->TransformPoint(m_Center), Vector3f(radius, radius, radius));
}

void SphereCollider::Create(const Rigidbody* ignore)
{
    if (GetShape() != nullptr)
        ReleaseShape();
    PhysicsKit::SphereShapeDesc desc;
    desc.radius = GetGlobalRadius();
    FinalizeCreate(desc, true, ignore);
}

// Expects a shape to exist, as it is used without a test.
void SphereCollider::ScaleChanged()
{
    GetShape()->SetRadius(GetGlobalRadius());
    UpdateCCDSkeleton();
}

bool SphereCollider::GetShapeLocalPose(const Transform& own, const Transform& body, PhysicsKit::Pose& pose)
{
    return ComputeRelativePose(own, body, m_Center, pose);
}

void SphereCollider::TransformChanged(uint32_t flags)
{
    Collider::TransformChanged(flags);
    FollowTransform(flags);
}

void SphereCollider::UpdateStaticPose()
{
    SetWorldPoseFromCenter(m_Center);
}

// An octahedron through the six poles.
PhysicsKit::CCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale)
{
    // Point 0 is the bottom, 1 to 4 form the ring and 5 is the top. Four triangles meet at each
    // end, wound so that their normals face outward. A global radius of 0.5 with a scale of 0.8
    // puts the points 0.4 from the origin.
    const float a = GetGlobalRadius() * scale;
    const Vector3f points[6] = {{0, -a, 0}, {-a, 0, 0}, {0, 0, -a}, {a, 0, 0}, {0, 0, a}, {0, a, 0}};
    static const uint32_t triangles[24] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return CreateSkeletonFromMesh(points, 6, triangles, 8);
}

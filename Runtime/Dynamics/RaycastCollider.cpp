/*
 * Places a thin swept capsule as a downward segment, derived from a centre, a length and the
 * Transform. GetWorldPose is the common source: a static shape's actor takes that pose directly,
 * while a shape on a rigid body takes it relative to the body. The setters store their value and
 * then update the shape; without a shape the value waits in its field until Create uses it.
 */
#include "Runtime/Dynamics/RaycastCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/DynamicsConstants.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Create chooses between the two radii by the trigger state; neither is scaled by the Transform.
constexpr float kTriggerRadius = 0.05f;
constexpr float kSolidRadius = 1e-5f;
// Half a turn about X, as the single-precision sine and cosine of 90 degrees give it.
const Quaternionf kDownward(1.0f, 0.0f, 0.0f, -4.371139e-8f);

void ForwardRaycastTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Collider*>(receiver)->TransformChanged(static_cast<uint32_t>(data.data));
}
}

RaycastCollider::RaycastCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode)
{
}

void RaycastCollider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &ForwardRaycastTransformChanged, kMessageParamInt);
}

template<class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center", kMetaFlagEditableSetting | kMetaFlagCompactVector);
    transfer.Transfer(m_Length, "m_Length", kMetaFlagEditableSetting);
}

IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

void RaycastCollider::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    // The setters update the shape even when given the field's own value, and this is what brings
    // loaded values to a shape that already exists.
    if (GetShape() != nullptr)
    {
        SetLength(m_Length);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void RaycastCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Length = 1.0f;
}

// The segment ends at the centre of the object's local bounds, as long as their half height;
// without bounds it has length 1 and ends at the origin.
void RaycastCollider::ResetFromContext()
{
    AABB bounds;
    if (GetGameObject() != nullptr && CalculateLocalAABB(*GetGameObject(), bounds))
    {
        // For bounds from y 0 to y 2 the length is 1 and the centre is at y 1, so the segment
        // reaches from there down to the bottom.
        SetLength(bounds.GetExtent().y);
        SetCenter(bounds.GetCenter());
        return;
    }
    SetLength(1.0f);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

// The pose depends on the length too: the shape is placed again so that the segment still ends
// at the centre.
void RaycastCollider::SetLength(float length)
{
    if (length != m_Length)
        m_Length = length;
    if (GetShape() == nullptr)
        return;
    GetShape()->SetHeight(GetScaledLength());
    // The scale flag is left out because it would only set the height a second time.
    TransformChanged(TransformChangePosition | TransformChangeRotation);
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    if (GetShape() != nullptr)
        TransformChanged(TransformChangePosition | TransformChangeRotation);
}

float RaycastCollider::GetScaledLength() const
{
    // The absolute value handles mirrored objects and the minimum handles flattened ones: length 1
    // with scale -2 gives 2, and with scale 0 the smallest collider size.
    return std::max(kSmallestColliderSize, std::fabs(TransformOf(*this)->GetWorldScaleLossy().y * m_Length));
}

PhysicsKit::Pose RaycastCollider::GetWorldPose() const
{
    const Transform& transform = *TransformOf(*this);
    PhysicsKit::Pose pose;
    // The unscaled length is right here because TransformPoint applies the scale. Length 1 at
    // scale y 2 puts the middle 1 below the centre, and the scaled height of 2 then brings the top
    // back to it.
    pose.position = transform.TransformPoint(m_Center - Vector3f(0.0f, m_Length * 0.5f, 0.0f));
    pose.rotation = transform.GetRotation() * kDownward;
    return pose;
}

void RaycastCollider::Create(const Rigidbody* ignore)
{
    if (GetShape() != nullptr)
        ReleaseShape();
    PhysicsKit::CapsuleShapeDesc desc;
    desc.radius = GetIsTrigger() ? kTriggerRadius : kSolidRadius;
    desc.height = GetScaledLength();
    desc.capsuleFlags = PhysicsKit::kCapsuleSweptShape;
    FinalizeCreate(desc, true, ignore);
}

void RaycastCollider::ScaleChanged()
{
    GetShape()->SetHeight(GetScaledLength());
}

bool RaycastCollider::GetShapeLocalPose(const Transform&, const Transform& body, PhysicsKit::Pose& pose)
{
    PhysicsKit::Pose bodyPose;
    body.GetPositionAndRotation(bodyPose.position, bodyPose.rotation);
    // Takes the world pose into the body's space: for an unrotated body at y 5 and a capsule at y
    // 4.5, the local y is -0.5. The shape's own Transform is not read from the argument, as
    // GetWorldPose fetches it.
    pose = PhysicsKit::Inverse(bodyPose) * GetWorldPose();
    // On false, TransformChanged leaves the shape at its last valid local pose.
    if (PhysicsKit::IsFinite(pose))
        return true;
    ErrorString("Invalid parameter because it was infinity or nan.");
    return false;
}

// The base's re-creation on a parent change does not apply: the shape only follows.
void RaycastCollider::TransformChanged(uint32_t flags)
{
    if (GetShape() == nullptr)
        return;
    if (Rigidbody* const body = GetAttachedRigidbody())
    {
        PhysicsKit::Pose pose;
        if (GetShapeLocalPose(*TransformOf(*this), *TransformOf(*body), pose))
            GetShape()->SetLocalPose(pose);
    }
    else
    {
        UpdateStaticPose();
    }
    if ((flags & TransformChangeScale) != 0)
        ScaleChanged();
}

// Moves the whole actor, so it is meant for a shape without a rigid body, and the shape must
// exist.
void RaycastCollider::UpdateStaticPose()
{
    const PhysicsKit::Pose pose = GetWorldPose();
    PhysicsKit::Actor& actor = GetShape()->GetActor();
    actor.SetGlobalPosition(pose.position);
    actor.SetGlobalOrientation(pose.rotation);
}

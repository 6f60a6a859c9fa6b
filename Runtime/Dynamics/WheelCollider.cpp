/*
 * Puts a kit wheel shape on an attached rigidbody and converts between the component's values and
 * the kit's. Stored settings are pushed to the wheel by their setters, which then wake the body,
 * and are all gathered again in Create. Motor torque, brake torque and steering live only in the
 * kit wheel. The ground contact and axle speed are read from it on request. Without a wheel,
 * setters of stored values just keep them and the queries report zero or false.
 */
#include "Runtime/Dynamics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Platform/PhysicsKit/WheelShape.h"
#include "Runtime/Dynamics/DynamicsConstants.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The scene material without friction: a wheel's grip is its tyre curves'.
constexpr uint16_t kFrictionlessMaterial = 2;
// The curves take slip velocities, longitudinal and lateral.
constexpr uint32_t kWheelFlags = PhysicsKit::kWheelInputLateralSlipVelocity | PhysicsKit::kWheelInputLongitudinalSlipVelocity;
// The force peaks at 20000 at a slip of 1 and has fallen to 10000 at a slip of 2, with a stiffness
// factor of 1.
constexpr WheelFrictionCurve kResetCurve{1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f};

// The values are matched by position, so their order has to follow the kit's struct.
PhysicsKit::TireFunctionDesc ToKit(const WheelFrictionCurve& curve)
{
    return {curve.extremumSlip, curve.extremumValue, curve.asymptoteSlip, curve.asymptoteValue, curve.stiffnessFactor};
}

PhysicsKit::SpringDesc ToKit(const JointSpring& spring)
{
    return {spring.spring, spring.damper, spring.targetPosition};
}

// The message carries the transform change flags as its integer. The cast holds because
// InitializeClass registers this function for WheelCollider's class ID.
void ForwardWheelTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<WheelCollider*>(receiver)->TransformChanged(static_cast<uint32_t>(data.data));
}
}

WheelCollider::WheelCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode)
{
    // The kit's own curve until Reset gives the component's.
    const PhysicsKit::TireFunctionDesc kit;
    m_ForwardFriction = {kit.extremumSlip, kit.extremumValue, kit.asymptoteSlip, kit.asymptoteValue, kit.stiffnessFactor};
    m_SidewaysFriction = m_ForwardFriction;
}

void WheelCollider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &ForwardWheelTransformChanged, kMessageParamInt);
}

template<class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    // Neither a material nor a trigger flag; the enabled flag comes last.
    Tamso::Component::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center", kMetaFlagCompactVector);
    transfer.Transfer(m_Radius, "m_Radius", kMetaFlagEditableSetting);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", kMetaFlagEditableSetting);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", kMetaFlagEditableSetting);
    transfer.Transfer(m_Mass, "m_Mass", kMetaFlagEditableSetting);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    TransferEnabled(transfer);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

void WheelCollider::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    // Fields were loaded behind the setters' backs. Passing each one through its setter brings a
    // live wheel up to date, since the setters push equal values too.
    if (GetShape() != nullptr)
    {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void WheelCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_SuspensionSpring = {1.0f, 0.0f, 0.0f};
    m_ForwardFriction = kResetCurve;
    m_SidewaysFriction = kResetCurve;
    m_Radius = 1.0f;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1.0f;
}

void WheelCollider::ResetFromContext()
{
    AABB bounds;
    if (GetGameObject() != nullptr && CalculateLocalAABB(*GetGameObject(), bounds))
    {
        SetCenter(bounds.GetCenter());
        // Takes the wheel as standing upright, with half the height as its radius: bounds 0.8 high
        // give a radius of 0.4 and a suspension distance of 0.04. Spring and mass are left alone.
        SetRadius(bounds.GetExtent().y);
        SetSuspensionDistance(bounds.GetExtent().y * 0.1f);
    }
    else
    {
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(kResetCurve);
    SetSidewaysFriction(kResetCurve);
}

float WheelCollider::GetGlobalRadius() const
{
    // Only the vertical scale counts: a radius of 0.5 under a scale of (2, -3, 1) gives 1.5. The
    // lower limit keeps a flattened object from giving a zero radius. A game object is required.
    return std::max(std::fabs(GetGameObject()->GetTransform()->GetWorldScaleLossy().y * m_Radius), kSmallestColliderSize);
}

float WheelCollider::GetGlobalSuspensionDistance() const
{
    // Scaled by y like the radius, so the proportions of wheel and suspension hold when the object
    // is resized, down to the lower limit.
    return std::max(std::fabs(GetGameObject()->GetTransform()->GetWorldScaleLossy().y * m_SuspensionDistance), kSmallestColliderSize);
}

// Null stands for no wheel to talk to, and each caller tests for it.
PhysicsKit::Wheel* WheelCollider::GetKitWheel() const
{
    return GetShape() != nullptr ? GetShape()->GetWheel() : nullptr;
}

// A sleeping body would not respond to a changed wheel until something else woke it. Actors that
// aren't dynamic are skipped.
void WheelCollider::WakeBody() const
{
    if (GetShape() != nullptr && GetShape()->GetActor().IsDynamic())
        GetShape()->GetActor().WakeUp(kWakeCounter);
}

void WheelCollider::Create(const Rigidbody* ignore)
{
    // The old shape goes first, even if no new one can be made below.
    if (GetShape() != nullptr)
        ReleaseShape();
    PhysicsKit::WheelShapeDesc desc;
    desc.radius = GetGlobalRadius();
    desc.suspensionTravel = GetGlobalSuspensionDistance();
    desc.suspension = ToKit(m_SuspensionSpring);
    desc.longitudalTireForceFunction = ToKit(m_ForwardFriction);
    desc.lateralTireForceFunction = ToKit(m_SidewaysFriction);
    // The kit takes the inverse: a mass of 20 becomes 0.05. The lower limit keeps a mass of 0 from
    // dividing by zero.
    desc.inverseWheelMass = 1.0f / std::max(m_Mass, kSmallestColliderSize);
    desc.wheelFlags = kWheelFlags;
    desc.materialIndex = kFrictionlessMaterial;
    Super::SetIsTrigger(false);
    // Without a body the component is left with no shape, so later setters only store their values
    // until a Create succeeds.
    if (FindAttachedRigidbody(ignore) == nullptr)
    {
        ErrorStringWithID("WheelCollider requires an attached Rigidbody to function.", GetInstanceID());
        return;
    }
    FinalizeCreate(desc, false, ignore);
}

void WheelCollider::ScaleChanged()
{
    // Radius and travel both depend on the scale, so they are renewed together.
    if (PhysicsKit::Wheel* wheel = GetKitWheel())
    {
        wheel->SetRadius(GetGlobalRadius());
        wheel->SetSuspensionTravel(GetGlobalSuspensionDistance());
        WakeBody();
    }
}

bool WheelCollider::GetShapeLocalPose(const Transform& own, const Transform& body, PhysicsKit::Pose& pose)
{
    return ComputeRelativePose(own, body, m_Center, pose);
}

void WheelCollider::UpdateStaticPose()
{
    SetWorldPoseFromCenter(m_Center);
}

void WheelCollider::TransformChanged(uint32_t flags)
{
    if (GetShape() == nullptr)
        return;
    // With a body the shape's pose is relative to that body's Transform; otherwise it is placed in
    // the world. The local pose is set only when ComputeRelativePose returns true.
    Rigidbody* body = GetAttachedRigidbody();
    if (body != nullptr)
    {
        PhysicsKit::Pose pose;
        if (ComputeRelativePose(*GetGameObject()->GetTransform(), *body->GetGameObject()->GetTransform(), m_Center, pose))
            GetShape()->SetLocalPose(pose);
    }
    else
    {
        UpdateStaticPose();
    }
    // The size is touched only for a scale change, as moving or turning the object can't alter it.
    if ((flags & TransformChangeScale) != 0)
        ScaleChanged();
    WakeBody();
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    if (GetShape() == nullptr)
        return;
    // The scale flag is left out because the centre has no influence on the wheel's size.
    TransformChanged(TransformChangePosition | TransformChangeRotation);
    WakeBody();
}

void WheelCollider::SetRadius(float radius)
{
    // Here and in the setters below, the comparison guards only the store; the kit gets the value
    // in either case.
    if (radius != m_Radius)
        m_Radius = radius;
    if (PhysicsKit::Wheel* wheel = GetKitWheel())
    {
        wheel->SetRadius(GetGlobalRadius());
        WakeBody();
    }
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    if (distance != m_SuspensionDistance)
        m_SuspensionDistance = distance;
    if (PhysicsKit::Wheel* wheel = GetKitWheel())
    {
        // The kit gets the scaled distance, while the member keeps the local one.
        wheel->SetSuspensionTravel(GetGlobalSuspensionDistance());
        WakeBody();
    }
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    // Compares field by field, so a change in any one of the three replaces the whole spring.
    if (spring.spring != m_SuspensionSpring.spring || spring.damper != m_SuspensionSpring.damper ||
        spring.targetPosition != m_SuspensionSpring.targetPosition)
        m_SuspensionSpring = spring;
    if (PhysicsKit::Wheel* wheel = GetKitWheel())
    {
        wheel->SetSuspension(ToKit(m_SuspensionSpring));
        WakeBody();
    }
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (!(curve == m_ForwardFriction))
        m_ForwardFriction = curve;
    if (PhysicsKit::Wheel* wheel = GetKitWheel())
    {
        // Forward friction is the kit's longitudinal curve; sideways friction is its lateral one.
        wheel->SetLongitudalTireForceFunction(ToKit(m_ForwardFriction));
        WakeBody();
    }
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (!(curve == m_SidewaysFriction))
        m_SidewaysFriction = curve;
    if (PhysicsKit::Wheel* wheel = GetKitWheel())
    {
        wheel->SetLateralTireForceFunction(ToKit(m_SidewaysFriction));
        WakeBody();
    }
}

void WheelCollider::SetMass(float mass)
{
    if (mass != m_Mass)
        m_Mass = std::max(mass, kSmallestColliderSize);
    if (PhysicsKit::Wheel* wheel = GetKitWheel())
    {
        wheel->SetInverseWheelMass(1.0f / m_Mass);
        WakeBody();
    }
}

// No member holds the torque: without a wheel the call does nothing, and Create doesn't carry the
// value over to a new shape, so it has to be set again afterwards.
void WheelCollider::SetMotorTorque(float torque)
{
    if (PhysicsKit::Wheel* wheel = GetKitWheel())
    {
        wheel->SetMotorTorque(torque);
        WakeBody();
    }
}

float WheelCollider::GetMotorTorque() const
{
    const PhysicsKit::Wheel* wheel = GetKitWheel();
    return wheel != nullptr ? wheel->GetMotorTorque() : 0.0f;
}

// Like the motor torque, this is lost when the shape is created anew.
void WheelCollider::SetBrakeTorque(float torque)
{
    if (PhysicsKit::Wheel* wheel = GetKitWheel())
    {
        wheel->SetBrakeTorque(torque);
        WakeBody();
    }
}

float WheelCollider::GetBrakeTorque() const
{
    const PhysicsKit::Wheel* wheel = GetKitWheel();
    return wheel != nullptr ? wheel->GetBrakeTorque() : 0.0f;
}

void WheelCollider::SetSteerAngle(float degrees)
{
    if (PhysicsKit::Wheel* wheel = GetKitWheel())
    {
        // Degrees to radians, which the kit wheel uses: 90 / 360 * 2 * pi is about 1.571. The
        // angle isn't stored in the component either.
        wheel->SetSteerAngle(degrees / 360.0f * 2.0f * std::numbers::pi_v<float>);
        WakeBody();
    }
}

float WheelCollider::GetSteerAngle() const
{
    const PhysicsKit::Wheel* wheel = GetKitWheel();
    // The inverse of the conversion in SetSteerAngle: 1.571 * 0.5 / pi * 360 gives about 90 again.
    return wheel != nullptr ? wheel->GetSteerAngle() * 0.5f / std::numbers::pi_v<float> * 360.0f : 0.0f;
}

bool WheelCollider::IsGrounded() const
{
    const PhysicsKit::Wheel* wheel = GetKitWheel();
    // The wheel has contact data only while it touches something, so null means it is in the air.
    return wheel != nullptr && wheel->GetContact() != nullptr;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    const PhysicsKit::Wheel* wheel = GetKitWheel();
    const PhysicsKit::WheelContactData* contact = wheel != nullptr ? wheel->GetContact() : nullptr;
    // On false, hit is left as the caller passed it, so its fields must not be read.
    if (contact == nullptr)
        return false;
    hit.point = contact->contactPoint;
    hit.normal = contact->contactNormal;
    hit.forwardDir = contact->longitudalDirection;
    hit.sidewaysDir = contact->lateralDirection;
    hit.force = contact->contactForce;
    hit.forwardSlip = contact->longitudalSlip;
    hit.sidewaysSlip = contact->lateralSlip;
    // The cast relies on the other shape's userData holding a Collider pointer. The result can be
    // null even when the function returns true.
    hit.collider = contact->otherShape != nullptr ? static_cast<Collider*>(contact->otherShape->userData) : nullptr;
    return true;
}

float WheelCollider::GetRpm() const
{
    const PhysicsKit::Wheel* wheel = GetKitWheel();
    // Radians per second become turns per second and then turns per minute: 31.4 / (2 * pi) is
    // about 5, which gives 300.
    return wheel != nullptr ? wheel->GetAxleSpeed() / (2.0f * std::numbers::pi_v<float>) * 60.0f : 0.0f;
}

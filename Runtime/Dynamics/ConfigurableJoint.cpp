#include "Runtime/Dynamics/ConfigurableJoint.h"

#include <cfloat>
#include <utility>

#include "Runtime/Math/VectorRotations.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Tamso
{
namespace
{
PhysicsKit::JointLimitSoftDesc KitLimit(const SoftJointLimit& limit, bool angular)
{
    return {angular ? JointRadians(limit.limit) : limit.limit, limit.bounciness, limit.spring, limit.damper};
}

PhysicsKit::JointDriveDesc KitDrive(const JointDrive& drive)
{
    PhysicsKit::JointDriveDesc desc;
    desc.driveType = drive.mode;
    desc.spring = drive.positionSpring;
    desc.damping = drive.positionDamper;
    desc.forceLimit = drive.maximumForce;
    return desc;
}

JointDrive ResetDrive()
{
    JointDrive drive;
    drive.maximumForce = FLT_MAX;
    return drive;
}

// Frame 0 of a description is the own body's; when the own body is the second actor the frames
// change places.
void ExchangeFrames(PhysicsKit::JointDesc& desc)
{
    std::swap(desc.localNormal[0], desc.localNormal[1]);
    std::swap(desc.localAxis[0], desc.localAxis[1]);
    std::swap(desc.localAnchor[0], desc.localAnchor[1]);
}
}

ConfigurableJoint::ConfigurableJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode)
{
}

template<class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kVector = kMetaFlagCompactVector;
    Super::Transfer(transfer);
    TransferLeading(transfer, kKeysAll);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis", kVector);
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    transfer.Transfer(m_TargetPosition, "m_TargetPosition", kVector);
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity", kVector);
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation", kVector);
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity", kVector);
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    transfer.Align();
    TransferBreaking(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

void ConfigurableJoint::Reset()
{
    Super::Reset();
    m_XMotion = m_YMotion = m_ZMotion = 2;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = 2;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = ResetDrive();
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5.0f;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_TargetRotation = Quaternionf::identity();
    m_TargetVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_SecondaryAxis = Vector3f(0.0f, 1.0f, 0.0f);
}

void ConfigurableJoint::ApplyD6Settings(PhysicsKit::D6JointDesc& desc) const
{
    desc.xMotion = m_XMotion;
    desc.yMotion = m_YMotion;
    desc.zMotion = m_ZMotion;
    desc.swing1Motion = m_AngularYMotion;
    desc.swing2Motion = m_AngularZMotion;
    desc.twistMotion = m_AngularXMotion;
    desc.linearLimit = KitLimit(m_LinearLimit, false);
    desc.swing1Limit = KitLimit(m_AngularYLimit, true);
    desc.swing2Limit = KitLimit(m_AngularZLimit, true);
    desc.twistLimit.low = KitLimit(m_LowAngularXLimit, true);
    desc.twistLimit.high = KitLimit(m_HighAngularXLimit, true);
    if (desc.twistLimit.low.value > desc.twistLimit.high.value)
        std::swap(desc.twistLimit.low, desc.twistLimit.high);
    desc.xDrive = KitDrive(m_XDrive);
    desc.yDrive = KitDrive(m_YDrive);
    desc.zDrive = KitDrive(m_ZDrive);
    desc.swingDrive = KitDrive(m_AngularYZDrive);
    desc.twistDrive = KitDrive(m_AngularXDrive);
    desc.slerpDrive = KitDrive(m_SlerpDrive);
    desc.projectionMode = m_ProjectionMode;
    desc.projectionDistance = m_ProjectionDistance;
    desc.projectionAngle = JointRadians(m_ProjectionAngle);
    desc.flags = m_RotationDriveMode != 0 ? PhysicsKit::kD6SlerpDrive : 0u;
    desc.driveAngularVelocity = m_TargetAngularVelocity;
    desc.driveOrientation = m_TargetRotation;
    desc.driveLinearVelocity = m_TargetVelocity;
    desc.drivePosition = m_TargetPosition;
}

void ConfigurableJoint::CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    Vector3f localNormal = m_SecondaryAxis;
    OrthoNormalize(localAxis, localNormal);
    const Transform& transform = OwnTransform();
    anchor = transform.TransformPoint(m_Anchor);
    if (m_ConfiguredInWorldSpace)
    {
        axis = localAxis;
        normal = localNormal;
        return;
    }
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(localNormal);
}

// The frames are exchanged only when this call computed them: a description saved from the live
// joint already holds them in the kit's order.
void ConfigurableJoint::Create()
{
    PhysicsKit::D6JointDesc desc;
    SaveSimulatingDesc<PhysicsKit::D6Joint>(desc);
    ApplyD6Settings(desc);
    bool framesComputed = false;
    if (!FillDescCommon(desc, m_SwapBodies ? 1 : 0, &framesComputed))
        return;
    if (m_SwapBodies && framesComputed)
        ExchangeFrames(desc);
    if (m_PhysicsJoint != nullptr)
    {
        KitJoint()->LoadFromDesc(desc);
        if (m_PhysicsJoint->GetState() != PhysicsKit::kJointBroken)
            return;
        ReleasePhysicsJoint();
    }
    m_PhysicsJoint = CreateKitJoint(desc);
}

// With the bodies swapped the own body's frame goes to the second actor.
void ConfigurableJoint::UpdateFrame(uint32_t flags)
{
    PhysicsKit::D6JointDesc desc;
    if (!IsGameObjectActive() || m_PhysicsJoint == nullptr)
        return;
    KitJoint()->SaveToDesc(desc);
    if (m_SwapBodies)
        ExchangeFrames(desc);
    SetupAxes(desc, flags);
    if (m_SwapBodies)
        ExchangeFrames(desc);
    KitJoint()->LoadFromDesc(desc);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    m_SecondaryAxis = axis;
    UpdateFrame(kFrameAxes);
}

void ConfigurableJoint::RefreshD6()
{
    if (m_PhysicsJoint == nullptr || m_PhysicsJoint->GetState() == PhysicsKit::kJointBroken)
        return;
    PhysicsKit::D6JointDesc desc;
    KitJoint()->SaveToDesc(desc);
    ApplyD6Settings(desc);
    KitJoint()->LoadFromDesc(desc);
}

void ConfigurableJoint::RecreateJoint()
{
    ReleasePhysicsJoint();
    if (IsGameObjectActive())
        Create();
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool worldSpace)
{
    m_ConfiguredInWorldSpace = worldSpace;
    RecreateJoint();
}

void ConfigurableJoint::SetSwapBodies(bool swap)
{
    m_SwapBodies = swap;
    RecreateJoint();
}

void ConfigurableJoint::SetTargetPosition(const Vector3f& position)
{
    m_TargetPosition = position;
    if (KitJoint() != nullptr)
        KitJoint()->SetDrivePosition(position);
}

void ConfigurableJoint::SetTargetRotation(const Quaternionf& rotation)
{
    m_TargetRotation = rotation;
    if (KitJoint() != nullptr)
        KitJoint()->SetDriveOrientation(rotation);
}

void ConfigurableJoint::SetTargetVelocity(const Vector3f& velocity)
{
    m_TargetVelocity = velocity;
    if (KitJoint() != nullptr)
        KitJoint()->SetDriveLinearVelocity(velocity);
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    m_TargetAngularVelocity = velocity;
    if (KitJoint() != nullptr)
        KitJoint()->SetDriveAngularVelocity(velocity);
}
}

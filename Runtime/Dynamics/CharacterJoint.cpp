/*
 * Builds a ball and socket joint on the kit's six-degree joint and keeps the live one in step with
 * the stored settings. Create fills a whole description, while the limit and drive setters store
 * their value and then change only their part of a live joint. CalculateGlobalFrame also leaves
 * m_JointFrameRotation behind, which ApplyTargetRotation needs to turn a target into the joint's
 * frame.
 */
#include "Runtime/Dynamics/CharacterJoint.h"

#include <algorithm>
#include <utility>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/VectorRotations.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Tamso
{
namespace
{
PhysicsKit::JointLimitSoftDesc KitLimit(const SoftJointLimit& limit)
{
    return {JointRadians(limit.limit), limit.bounciness, limit.spring, limit.damper};
}

void LimitAngularMotions(PhysicsKit::D6JointDesc& desc)
{
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = PhysicsKit::kMotionLimited;
}
}

CharacterJoint::CharacterJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode)
{
}

// The rotation drive, the target velocity and the target rotation are not stored here. The shared
// joint keys stand before and after this class's own.
template<class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferLeading(transfer, kKeysAll);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis", kMetaFlagCompactVector);
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferBreaking(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // Each limit is clamped by itself; a low above the high is left for SetTwistLimits to sort
    // out.
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

void CharacterJoint::Reset()
{
    Super::Reset();
    m_RotationDrive.positionSpring = 50.0f;
    m_RotationDrive.positionDamper = 5.0f;
    m_RotationDrive.maximumForce = 20.0f;
    m_LowTwistLimit = SoftJointLimit();
    m_LowTwistLimit.limit = -20.0f;
    m_HighTwistLimit = SoftJointLimit();
    m_HighTwistLimit.limit = 70.0f;
    m_Swing1Limit = SoftJointLimit();
    m_Swing1Limit.limit = 40.0f;
    m_Swing2Limit = SoftJointLimit();
}

void CharacterJoint::CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    // A near-zero axis has no direction to normalize, so X stands in. The work is done on copies:
    // the stored axes stay as set.
    Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    Vector3f localNormal = m_SwingAxis;
    OrthoNormalize(localAxis, localNormal);
    const Transform& transform = OwnTransform();
    anchor = transform.TransformPoint(m_Anchor);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(localNormal);
    const Vector3f third = Cross(axis, normal);
    // The joint axes become the rows. For an unrotated transform with axis X and swing axis Y the
    // third is Z, and the frame is the identity.
    const Vector3f rows[3] = {axis, normal, third};
    Matrix3x3f frame;
    for (int row = 0; row < 3; ++row)
    {
        frame.Get(row, 0) = rows[row].x;
        frame.Get(row, 1) = rows[row].y;
        frame.Get(row, 2) = rows[row].z;
    }
    Quaternionf frameRotation;
    MatrixToQuaternion(frame, frameRotation);
    m_JointFrameRotation = frameRotation * Conjugate(transform.GetRotation());
}

void CharacterJoint::SetTwistLimits(PhysicsKit::D6JointDesc& desc) const
{
    desc.twistLimit.low = KitLimit(m_LowTwistLimit);
    desc.twistLimit.high = KitLimit(m_HighTwistLimit);
    // The smaller value goes to the kit as low: limits stored as 30 and -10 degrees arrive as -10
    // and 30, in radians. The fields keep their order.
    if (desc.twistLimit.low.value > desc.twistLimit.high.value)
        std::swap(desc.twistLimit.low, desc.twistLimit.high);
}

void CharacterJoint::SetSwingLimits(PhysicsKit::D6JointDesc& desc) const
{
    desc.swing1Limit = KitLimit(m_Swing1Limit);
    desc.swing2Limit = KitLimit(m_Swing2Limit);
}

void CharacterJoint::SetDrives(PhysicsKit::D6JointDesc& desc) const
{
    // The stored mode is read back by scripts but not handed on: the drives reach the kit off.
    PhysicsKit::JointDriveDesc drive;
    drive.driveType = 0;
    drive.spring = m_RotationDrive.positionSpring;
    drive.damping = m_RotationDrive.positionDamper;
    drive.forceLimit = m_RotationDrive.maximumForce;
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = drive;
}

void CharacterJoint::Create()
{
    PhysicsKit::D6JointDesc desc;
    SaveSimulatingDesc<PhysicsKit::D6Joint>(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = PhysicsKit::kMotionLocked;
    SetTwistLimits(desc);
    SetSwingLimits(desc);
    LimitAngularMotions(desc);
    desc.driveAngularVelocity = m_TargetAngularVelocity;
    desc.flags = PhysicsKit::kD6SlerpDrive;
    SetDrives(desc);
    CreateOrLoad<PhysicsKit::D6Joint>(desc);
    // Comes last, because SetTargetRotation does nothing without a kit joint. Each Create thus
    // makes the body's current rotation the target, replacing an earlier one.
    SetTargetRotation(OwnTransform().GetRotation());
}

void CharacterJoint::UpdateFrame(uint32_t flags)
{
    PhysicsKit::D6JointDesc desc;
    if (!SaveWithFrame<PhysicsKit::D6Joint>(flags, desc))
        return;
    LimitAngularMotions(desc);
    KitJoint()->LoadFromDesc(desc);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    UpdateFrame(kFrameAxes);
}

template<class Change>
void CharacterJoint::Refresh(Change change)
{
    // The caller has already stored its value, and Create will read it.
    if (KitJoint() == nullptr)
        return;
    PhysicsKit::D6JointDesc desc;
    KitJoint()->SaveToDesc(desc);
    LimitAngularMotions(desc);
    // Works on the live joint's own values, so what the change leaves alone keeps its setting.
    change(desc);
    KitJoint()->LoadFromDesc(desc);
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    m_LowTwistLimit = limit;
    // Both ends are rewritten, since the new low may lie above the high and trade places with it.
    Refresh([this](PhysicsKit::D6JointDesc& desc) { SetTwistLimits(desc); });
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    m_HighTwistLimit = limit;
    Refresh([this](PhysicsKit::D6JointDesc& desc) { SetTwistLimits(desc); });
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    m_Swing1Limit = limit;
    Refresh([this](PhysicsKit::D6JointDesc& desc) { desc.swing1Limit = KitLimit(m_Swing1Limit); });
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    m_Swing2Limit = limit;
    Refresh([this](PhysicsKit::D6JointDesc& desc) { desc.swing2Limit = KitLimit(m_Swing2Limit); });
}

void CharacterJoint::SetRotationDrive(const JointDrive& drive)
{
    m_RotationDrive = drive;
    Refresh([this](PhysicsKit::D6JointDesc& desc) { SetDrives(desc); });
}

void CharacterJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    m_TargetAngularVelocity = velocity;
    // This value has its own kit call, so no description is saved and loaded back.
    if (KitJoint() != nullptr)
        KitJoint()->SetDriveAngularVelocity(velocity);
}

void CharacterJoint::SetTargetRotation(const Quaternionf& rotation)
{
    if (KitJoint() == nullptr)
        return;
    // Normalizing an almost zero quaternion would divide by nearly nothing.
    m_TargetRotation = Magnitude(rotation) < 1e-5f ? Quaternionf::identity() : Normalize(rotation);
    ApplyTargetRotation();
}

void CharacterJoint::ApplyTargetRotation()
{
    if (KitJoint() == nullptr)
        return;
    const Quaternionf& frame = m_JointFrameRotation;
    // Expresses the inverse of the target in the joint's frame. With an identity frame, 90 degrees
    // about X becomes -90 degrees about X; an identity target stays the identity in any frame.
    KitJoint()->SetDriveOrientation(frame * Conjugate(m_TargetRotation) * Conjugate(frame));
}
}

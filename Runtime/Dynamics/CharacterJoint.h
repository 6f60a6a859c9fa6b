#pragma once

#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointValues.h"
#include "Runtime/Math/Quaternion.h"

namespace Tamso
{
// A ball and socket with angular limits for ragdoll limbs: the anchor holds, the body twists
// about the axis between the two twist limits and swings within the two swing limits (degrees).
// A six-degree kit joint with the linear motions locked and the angular ones limited; its
// rotation drive reaches the kit's swing, twist and slerp drives.
class CharacterJoint : public Joint
{
    TAMSO_OBJECT_CLASS(CharacterJoint, Joint)
    DECLARE_OBJECT_SERIALIZE()

public:
    CharacterJoint(MemLabelId label, ObjectCreationMode mode);

    // The twist limits are clamped into -180..180 and the swing limits into 0..180.
    void CheckConsistency() override;
    void Reset() override;
    void CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    void UpdateFrame(uint32_t flags) override;
    virtual void SetSwingAxis(const Vector3f& axis);

    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit);
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    void SetRotationDrive(const JointDrive& drive);
    const JointDrive& GetRotationDrive() const { return m_RotationDrive; }
    void SetTargetAngularVelocity(const Vector3f& velocity);
    const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    // Only with a kit joint: stored normalized (the identity below a length of 1e-5) and applied.
    // Without one nothing changes.
    void SetTargetRotation(const Quaternionf& rotation);
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    void ApplyTargetRotation();

private:
    PhysicsKit::D6Joint* KitJoint() const { return static_cast<PhysicsKit::D6Joint*>(m_PhysicsJoint); }
    void SetTwistLimits(PhysicsKit::D6JointDesc& desc) const;
    void SetSwingLimits(PhysicsKit::D6JointDesc& desc) const;
    void SetDrives(PhysicsKit::D6JointDesc& desc) const;
    // The live kit joint's description with the angular motions limited, changed and loaded back.
    template<class Change>
    void Refresh(Change change);

    Quaternionf m_TargetRotation = Quaternionf::identity();
    Vector3f m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_JointFrameRotation = Quaternionf::identity();
    Vector3f m_SwingAxis = Vector3f(0.0f, 1.0f, 0.0f);
    JointDrive m_RotationDrive;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
};
}

#pragma once

#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointValues.h"

namespace Tamso
{
// Lets its body turn about the joint's axis through the anchor, limited to an angle range,
// pulled towards a target angle by a spring or driven by a motor. Angles are in degrees; a live
// kit joint receives every change at once.
class HingeJoint : public Joint
{
    TAMSO_OBJECT_CLASS(HingeJoint, Joint)
    DECLARE_OBJECT_SERIALIZE()

public:
    HingeJoint(MemLabelId label, ObjectCreationMode mode);

    void Create() override;
    void UpdateFrame(uint32_t flags) override;

    void SetMotor(const JointMotor& motor);
    const JointMotor& GetMotor() const { return m_Motor; }
    void SetSpring(const JointSpring& spring);
    const JointSpring& GetSpring() const { return m_Spring; }
    // The kit receives the limits clamped into -360..360 degrees, each clamped bound logged, and
    // the motor again.
    void SetLimits(const JointLimits& limits);
    const JointLimits& GetLimits() const { return m_Limits; }
    void SetUseLimits(bool use);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseMotor(bool use);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseSpring(bool use);
    bool GetUseSpring() const { return m_UseSpring; }
    // The kit joint's angle and angular velocity in degrees; 0 without one.
    float GetAngle() const;
    float GetVelocity() const;

private:
    PhysicsKit::JointLimitPairDesc KitLimits() const;
    PhysicsKit::MotorDesc KitMotor() const;
    PhysicsKit::SpringDesc KitSpring() const;
    void SetFlag(uint32_t flag, bool on);
    PhysicsKit::RevoluteJoint* KitJoint() const { return static_cast<PhysicsKit::RevoluteJoint*>(m_PhysicsJoint); }

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;
};
}

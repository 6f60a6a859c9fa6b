/*
 * Translates the stored motor, spring and limits from degrees into the kit's radians. Create fills
 * a whole description from them, while the setters store their value first and then send just that
 * part to the kit joint if there is one. The Kit... helpers are shared by both paths, so a built
 * joint and an adjusted one get the same conversion.
 */
#include "Runtime/Dynamics/HingeJoint.h"

#include <utility>

#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace Tamso
{
namespace
{
constexpr const char* kLimitsOutOfBounds =
    "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";

// Logs once for each bound outside the range: 400 becomes 360 with an error, while 360 itself
// passes silently. The stored limit keeps the value the user gave.
float ClampLimit(float degrees)
{
    if (degrees < -360.0f)
    {
        ErrorString(kLimitsOutOfBounds);
        return -360.0f;
    }
    if (degrees > 360.0f)
    {
        ErrorString(kLimitsOutOfBounds);
        return 360.0f;
    }
    return degrees;
}
}

HingeJoint::HingeJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode)
{
}

template<class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferLeading(transfer, kKeysAll);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferBreaking(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

PhysicsKit::JointLimitPairDesc HingeJoint::KitLimits() const
{
    PhysicsKit::JointLimitPairDesc pair;
    pair.low = {JointRadians(ClampLimit(m_Limits.min)), m_Limits.minBounce, m_Limits.minHardness};
    pair.high = {JointRadians(ClampLimit(m_Limits.max)), m_Limits.maxBounce, m_Limits.maxHardness};
    // Whole entries are swapped, so bounce and hardness stay with their angle: min 90 and max -30
    // give a low of -30 degrees carrying the max bounce and hardness.
    if (pair.low.value > pair.high.value)
        std::swap(pair.low, pair.high);
    return pair;
}

PhysicsKit::MotorDesc HingeJoint::KitMotor() const
{
    return {JointRadians(m_Motor.targetVelocity), m_Motor.force, m_Motor.freeSpin != 0};
}

PhysicsKit::SpringDesc HingeJoint::KitSpring() const
{
    return {m_Spring.spring, m_Spring.damper, JointRadians(m_Spring.targetPosition)};
}

void HingeJoint::Create()
{
    PhysicsKit::RevoluteJointDesc desc;
    // Must come before the settings below, which overwrite whatever the live joint saved with the
    // current fields.
    SaveSimulatingDesc<PhysicsKit::RevoluteJoint>(desc);
    desc.limit = KitLimits();
    desc.motor = KitMotor();
    desc.spring = KitSpring();
    desc.flags = (m_UseLimits ? PhysicsKit::kRevoluteLimitEnabled : 0u) | (m_UseMotor ? PhysicsKit::kRevoluteMotorEnabled : 0u) |
                 (m_UseSpring ? PhysicsKit::kRevoluteSpringEnabled : 0u);
    CreateOrLoad<PhysicsKit::RevoluteJoint>(desc);
}

void HingeJoint::UpdateFrame(uint32_t flags)
{
    PhysicsKit::RevoluteJointDesc desc;
    if (SaveWithFrame<PhysicsKit::RevoluteJoint>(flags, desc))
        KitJoint()->LoadFromDesc(desc);
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    m_Motor = motor;
    if (KitJoint() != nullptr)
        KitJoint()->SetMotor(KitMotor());
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    m_Spring = spring;
    if (KitJoint() != nullptr)
        KitJoint()->SetSpring(KitSpring());
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_Limits = limits;
    if (KitJoint() == nullptr)
        return;
    KitJoint()->SetLimits(KitLimits());
    KitJoint()->SetMotor(KitMotor());
}

void HingeJoint::SetFlag(uint32_t flag, bool on)
{
    // Without a kit joint the setter's stored bool is enough, since Create builds the flags from
    // all three.
    if (KitJoint() == nullptr)
        return;
    // The current flags are read back so that switching one bit leaves the other two features as
    // they were.
    const uint32_t flags = KitJoint()->GetFlags();
    KitJoint()->SetFlags(on ? flags | flag : flags & ~flag);
}

void HingeJoint::SetUseLimits(bool use)
{
    m_UseLimits = use;
    SetFlag(PhysicsKit::kRevoluteLimitEnabled, use);
}

void HingeJoint::SetUseMotor(bool use)
{
    m_UseMotor = use;
    SetFlag(PhysicsKit::kRevoluteMotorEnabled, use);
}

void HingeJoint::SetUseSpring(bool use)
{
    m_UseSpring = use;
    SetFlag(PhysicsKit::kRevoluteSpringEnabled, use);
}

float HingeJoint::GetAngle() const
{
    return KitJoint() != nullptr ? JointDegrees(KitJoint()->GetAngle()) : 0.0f;
}

float HingeJoint::GetVelocity() const
{
    return KitJoint() != nullptr ? JointDegrees(KitJoint()->GetVelocity()) : 0.0f;
}
}

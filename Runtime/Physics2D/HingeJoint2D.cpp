/*
 * Builds and drives two Box2D joints that share their motor, limit and reference angle helpers: a
 * revolute joint for the hinge and a prismatic one for the slider. Create fills a definition from
 * the stored fields, while the motor and limit setters store a value and pass it on to the joint
 * if there is one. Recreate saves the live joint's reference angle before the base class makes the
 * joint again, and Create then uses it in place of the bodies' current pose.
 */
#include "Runtime/Physics2D/HingeJoint2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/b2_body.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_revolute_joint.h>

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kLargestAngle = 359.9999f;
constexpr float kLargestValue = 1000000.0f;
// Marks that no angle was kept. Zero could not serve, since it is a valid reference angle;
// ReferenceAngle tests for a finite value.
constexpr float kNoReferenceAngle = std::numeric_limits<float>::infinity();

// The speed may have either sign, which sets the direction; the force is a magnitude, so a
// negative one becomes 0.
JointMotor2D ClampMotor(const JointMotor2D& motor)
{
    JointMotor2D clamped;
    clamped.motorSpeed = std::clamp(motor.motorSpeed, -kLargestValue, kLargestValue);
    clamped.maximumMotorForce = std::clamp(motor.maximumMotorForce, 0.0f, kLargestValue);
    return clamped;
}

// The motor and limit calls of a revolute or prismatic Box2D joint, which name them alike; each
// does nothing before the joint exists.
template<class B2Joint>
void EnableMotorOf(b2Joint* joint, bool use)
{
    // The cast is unchecked: B2Joint must be the type that the calling class creates,
    // b2RevoluteJoint for the hinge and b2PrismaticJoint for the slider.
    if (joint != nullptr)
        static_cast<B2Joint*>(joint)->EnableMotor(use);
}

template<class B2Joint>
void EnableLimitOf(b2Joint* joint, bool use)
{
    if (joint != nullptr)
        static_cast<B2Joint*>(joint)->EnableLimit(use);
}

// Turns the motor on at speed (as stored, times kDegreesToRadians) with the largest force or torque.
template<class B2Joint>
void DriveMotorOf(b2Joint* joint, const JointMotor2D& motor, void (B2Joint::*setLargest)(float))
{
    if (joint == nullptr)
        return;
    B2Joint* const typed = static_cast<B2Joint*>(joint);
    // A joint created with its motor off would ignore the speed and the largest force, so the
    // motor is switched on as well.
    typed->EnableMotor(true);
    typed->SetMotorSpeed(motor.motorSpeed * kDegreesToRadians);
    (typed->*setLargest)(motor.maximumMotorForce);
}

// Box2D takes the limits in order; the stored ones keep the script's.
template<class B2Joint>
void LimitOf(b2Joint* joint, float first, float second)
{
    if (joint == nullptr)
        return;
    B2Joint* const typed = static_cast<B2Joint*>(joint);
    typed->EnableLimit(true);
    // Box2D asserts that lower is not above upper. Stored limits of 30 and -10 therefore arrive as
    // -10 and 30.
    typed->SetLimits(std::min(first, second), std::max(first, second));
}

// Each end is clamped on its own and the two are not sorted, so a reversed pair stays reversed in
// the field.
JointAngleLimits2D ClampAngles(const JointAngleLimits2D& limits)
{
    JointAngleLimits2D clamped;
    clamped.lowerAngle = std::clamp(limits.lowerAngle, -kLargestAngle, kLargestAngle);
    clamped.upperAngle = std::clamp(limits.upperAngle, -kLargestAngle, kLargestAngle);
    return clamped;
}

JointTranslationLimits2D ClampTranslations(const JointTranslationLimits2D& limits)
{
    JointTranslationLimits2D clamped;
    clamped.lowerTranslation = std::clamp(limits.lowerTranslation, -kLargestValue, kLargestValue);
    clamped.upperTranslation = std::clamp(limits.upperTranslation, -kLargestValue, kLargestValue);
    return clamped;
}

// The reference angle of a live joint that is made again, kept for the new one; none otherwise.
template<class B2Joint>
float LiveReferenceAngle(const b2Joint* joint, bool madeAgain)
{
    return joint != nullptr && madeAgain ? static_cast<const B2Joint*>(joint)->GetReferenceAngle() : kNoReferenceAngle;
}

// The angle of body B relative to body A, or the one a live joint had.
float ReferenceAngle(float kept, const b2Body& bodyA, const b2Body& bodyB)
{
    // Box2D measures the joint angle from this value. Bodies at 0.2 and 0.7 radians give 0.5,
    // which makes the present pose the zero of the joint.
    return std::isfinite(kept) ? kept : bodyB.GetAngle() - bodyA.GetAngle();
}
}

HingeJoint2D::HingeJoint2D(MemLabelId label, ObjectCreationMode mode) : Joint2D(label, mode), m_ReferenceAngle(kNoReferenceAngle)
{
}

template<class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAnchors(transfer);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    // Align follows the flag so that the motor data after it starts at an aligned position.
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    // m_ReferenceAngle is not transferred; a newly constructed joint has none and measures its
    // bodies in Create.
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint2D)

void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    MakeAnchorsFinite();
    m_Motor = ClampMotor(m_Motor);
    m_AngleLimits = ClampAngles(m_AngleLimits);
}

void HingeJoint2D::Reset()
{
    Super::Reset();
    ResetAnchors();
    m_Motor = JointMotor2D();
    m_AngleLimits = JointAngleLimits2D();
    m_UseMotor = false;
    m_UseLimits = false;
}

void HingeJoint2D::Create()
{
    const b2Body* bodyA = nullptr;
    const b2Body* bodyB = nullptr;
    if (!GetJointBodies(bodyA, bodyB))
        return;
    b2RevoluteJointDef definition;
    SetDefinitionAnchors(definition);
    // Both bodies are dereferenced here, which relies on GetJointBodies having returned true.
    definition.referenceAngle = ReferenceAngle(m_ReferenceAngle, *bodyA, *bodyB);
    definition.enableLimit = m_UseLimits;
    // Sorted and converted here because the field keeps the script's order in degrees: 90 and 0
    // become 0 and about 1.571 radians.
    definition.lowerAngle = std::min(m_AngleLimits.lowerAngle, m_AngleLimits.upperAngle) * kDegreesToRadians;
    definition.upperAngle = std::max(m_AngleLimits.lowerAngle, m_AngleLimits.upperAngle) * kDegreesToRadians;
    definition.enableMotor = m_UseMotor;
    definition.motorSpeed = m_Motor.motorSpeed * kDegreesToRadians;
    definition.maxMotorTorque = m_Motor.maximumMotorForce;
    CreateJointFromDefinition(definition);
}

void HingeJoint2D::Recreate()
{
    // Must be read while GetJoint still gives the old joint. If a hinge has turned by 0.5 radians,
    // the kept reference leaves its angle at 0.5; measuring afresh would call that pose 0 and
    // shift the limits by 0.5. With no live joint, or none wanted, the marker is stored and the
    // next Create measures.
    m_ReferenceAngle = LiveReferenceAngle<b2RevoluteJoint>(GetJoint(), IsJointWanted());
    Super::Recreate();
}

void HingeJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    EnableMotorOf<b2RevoluteJoint>(GetJoint(), use);
}

void HingeJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    EnableLimitOf<b2RevoluteJoint>(GetJoint(), use);
}

void HingeJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampMotor(motor);
    // Setting a motor also turns it on, even after SetUseMotor(false); SetLimits does the same for
    // the limits.
    m_UseMotor = true;
    DriveMotorOf<b2RevoluteJoint>(GetJoint(), m_Motor, &b2RevoluteJoint::SetMaxMotorTorque);
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& limits)
{
    m_AngleLimits = ClampAngles(limits);
    m_UseLimits = true;
    LimitOf<b2RevoluteJoint>(GetJoint(), m_AngleLimits.lowerAngle * kDegreesToRadians,
                             m_AngleLimits.upperAngle * kDegreesToRadians);
}

SliderJoint2D::SliderJoint2D(MemLabelId label, ObjectCreationMode mode) : Joint2D(label, mode), m_ReferenceAngle(kNoReferenceAngle)
{
}

template<class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAnchors(transfer);
    transfer.Transfer(m_Angle, "m_Angle");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
}

IMPLEMENT_OBJECT_SERIALIZE(SliderJoint2D)

void SliderJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    MakeAnchorsFinite();
    m_Angle = std::clamp(m_Angle, 0.0f, kLargestAngle);
    m_Motor = ClampMotor(m_Motor);
    m_TranslationLimits = ClampTranslations(m_TranslationLimits);
}

void SliderJoint2D::Reset()
{
    Super::Reset();
    ResetAnchors();
    m_Angle = 0.0f;
    m_Motor = JointMotor2D();
    m_TranslationLimits = JointTranslationLimits2D();
    m_UseMotor = false;
    m_UseLimits = false;
}

void SliderJoint2D::Create()
{
    const b2Body* bodyA = nullptr;
    const b2Body* bodyB = nullptr;
    if (!GetJointBodies(bodyA, bodyB))
        return;
    b2PrismaticJointDef definition;
    SetDefinitionAnchors(definition);
    // m_Angle is a world direction but the axis is local to body A, so A's rotation is taken off.
    // With m_Angle at 90 and A unrotated, the axis is (1, 0). With A turned by 90 degrees, theta
    // is 0 and the local axis (0, -1) again points along world (1, 0).
    const float theta = m_Angle * kDegreesToRadians - bodyA->GetAngle();
    definition.localAxisA.Set(std::sin(theta), -std::cos(theta));
    definition.referenceAngle = ReferenceAngle(m_ReferenceAngle, *bodyA, *bodyB);
    definition.enableLimit = m_UseLimits;
    definition.lowerTranslation = std::min(m_TranslationLimits.lowerTranslation, m_TranslationLimits.upperTranslation);
    definition.upperTranslation = std::max(m_TranslationLimits.lowerTranslation, m_TranslationLimits.upperTranslation);
    definition.enableMotor = m_UseMotor;
    definition.maxMotorForce = m_Motor.maximumMotorForce;
    definition.motorSpeed = m_Motor.motorSpeed * kDegreesToRadians;
    CreateJointFromDefinition(definition);
}

void SliderJoint2D::Recreate()
{
    // A prismatic joint holds the relative rotation at its reference angle, so keeping the old one
    // stops a small rotation error at this moment from becoming the new rest pose.
    m_ReferenceAngle = LiveReferenceAngle<b2PrismaticJoint>(GetJoint(), IsJointWanted());
    Super::Recreate();
}

void SliderJoint2D::SetAngle(float angle)
{
    // Box2D has no call to change the axis of a live prismatic joint, so this goes through the
    // definition value, unlike the motor and limits. Angles are clamped, not wrapped: -10 becomes
    // 0, not 350.
    SetDefinitionValue(m_Angle, std::clamp(angle, 0.0f, kLargestAngle));
}

void SliderJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    EnableMotorOf<b2PrismaticJoint>(GetJoint(), use);
}

void SliderJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    EnableLimitOf<b2PrismaticJoint>(GetJoint(), use);
}

void SliderJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampMotor(motor);
    m_UseMotor = true;
    DriveMotorOf<b2PrismaticJoint>(GetJoint(), m_Motor, &b2PrismaticJoint::SetMaxMotorForce);
}

void SliderJoint2D::SetLimits(const JointTranslationLimits2D& limits)
{
    m_TranslationLimits = ClampTranslations(limits);
    m_UseLimits = true;
    // Translations are lengths and go to Box2D unconverted, unlike the hinge's angles.
    LimitOf<b2PrismaticJoint>(GetJoint(), m_TranslationLimits.lowerTranslation, m_TranslationLimits.upperTranslation);
}

#include "Runtime/Physics2D/HingeJoint2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/b2_body.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_revolute_joint.h>

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kLargestAngle = 359.9999f;
constexpr float kLargestValue = 1000000.0f;
constexpr float kNoReferenceAngle = std::numeric_limits<float>::infinity();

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
    typed->SetLimits(std::min(first, second), std::max(first, second));
}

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

// The angle of body B relative to body A, or the one a live joint had.
float ReferenceAngle(float kept, const b2Body& bodyA, const b2Body& bodyB)
{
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
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaFlagCompactVector);
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kMetaFlagCompactVector);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint2D)

void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Anchor = FiniteOrZero(m_Anchor);
    m_ConnectedAnchor = FiniteOrZero(m_ConnectedAnchor);
    m_Motor = ClampMotor(m_Motor);
    m_AngleLimits = ClampAngles(m_AngleLimits);
}

void HingeJoint2D::Reset()
{
    Super::Reset();
    m_Anchor = Vector2f(0.0f, 0.0f);
    m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
    m_Motor = JointMotor2D();
    m_AngleLimits = JointAngleLimits2D();
    m_UseMotor = false;
    m_UseLimits = false;
}

void HingeJoint2D::Create()
{
    if (!IsGameObjectActiveForJoint())
        return;
    const b2Body* bodyA = GetOwnBody();
    const b2Body* bodyB = GetConnectedB2Body();
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    b2RevoluteJointDef definition;
    definition.localAnchorA = ScaledAnchor(m_Anchor);
    definition.localAnchorB = ScaledConnectedAnchor(m_ConnectedAnchor);
    definition.referenceAngle = ReferenceAngle(m_ReferenceAngle, *bodyA, *bodyB);
    definition.enableLimit = m_UseLimits;
    definition.lowerAngle = std::min(m_AngleLimits.lowerAngle, m_AngleLimits.upperAngle) * kDegreesToRadians;
    definition.upperAngle = std::max(m_AngleLimits.lowerAngle, m_AngleLimits.upperAngle) * kDegreesToRadians;
    definition.enableMotor = m_UseMotor;
    definition.motorSpeed = m_Motor.motorSpeed * kDegreesToRadians;
    definition.maxMotorTorque = m_Motor.maximumMotorForce;
    CreateJointFromDefinition(definition);
}

void HingeJoint2D::Recreate()
{
    const b2RevoluteJoint* joint = static_cast<const b2RevoluteJoint*>(GetJoint());
    m_ReferenceAngle = joint != nullptr && IsGameObjectActiveForJoint() && GetEnabled() ? joint->GetReferenceAngle()
                                                                                        : kNoReferenceAngle;
    Super::Recreate();
}

void HingeJoint2D::SetAnchor(const Vector2f& anchor)
{
    SetDefinitionValue(m_Anchor, anchor);
}

void HingeJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    SetDefinitionValue(m_ConnectedAnchor, anchor);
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
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaFlagCompactVector);
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kMetaFlagCompactVector);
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
    m_Anchor = FiniteOrZero(m_Anchor);
    m_ConnectedAnchor = FiniteOrZero(m_ConnectedAnchor);
    m_Angle = std::clamp(m_Angle, 0.0f, kLargestAngle);
    m_Motor = ClampMotor(m_Motor);
    m_TranslationLimits = ClampTranslations(m_TranslationLimits);
}

void SliderJoint2D::Reset()
{
    Super::Reset();
    m_Anchor = Vector2f(0.0f, 0.0f);
    m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
    m_Angle = 0.0f;
    m_Motor = JointMotor2D();
    m_TranslationLimits = JointTranslationLimits2D();
    m_UseMotor = false;
    m_UseLimits = false;
}

void SliderJoint2D::Create()
{
    if (!IsGameObjectActiveForJoint())
        return;
    const b2Body* bodyA = GetOwnBody();
    const b2Body* bodyB = GetConnectedB2Body();
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    b2PrismaticJointDef definition;
    definition.localAnchorA = ScaledAnchor(m_Anchor);
    definition.localAnchorB = ScaledConnectedAnchor(m_ConnectedAnchor);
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
    const b2PrismaticJoint* joint = static_cast<const b2PrismaticJoint*>(GetJoint());
    m_ReferenceAngle = joint != nullptr && IsGameObjectActiveForJoint() && GetEnabled() ? joint->GetReferenceAngle()
                                                                                        : kNoReferenceAngle;
    Super::Recreate();
}

void SliderJoint2D::SetAnchor(const Vector2f& anchor)
{
    SetDefinitionValue(m_Anchor, anchor);
}

void SliderJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    SetDefinitionValue(m_ConnectedAnchor, anchor);
}

void SliderJoint2D::SetAngle(float angle)
{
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
    LimitOf<b2PrismaticJoint>(GetJoint(), m_TranslationLimits.lowerTranslation, m_TranslationLimits.upperTranslation);
}

#pragma once

#include "Runtime/Physics2D/Joint2D.h"

// A joint motor: speed and the largest force or torque it uses.
struct JointMotor2D
{
    float motorSpeed = 0.0f;             // degrees per second for a hinge; a slider takes the number
                                         // times pi / 180 as metres per second
    float maximumMotorForce = 10000.0f;  // newton metres of torque for a hinge, newtons for a slider

    static const char* GetTypeString() { return "JointMotor2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(motorSpeed, "m_MotorSpeed");
        transfer.Transfer(maximumMotorForce, "m_MaximumMotorForce");
    }
};

// A hinge's angle range, in degrees, in the order the script gave.
struct JointAngleLimits2D
{
    float lowerAngle = 0.0f;
    float upperAngle = 359.0f;

    static const char* GetTypeString() { return "JointAngleLimit2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lowerAngle, "m_LowerAngle");
        transfer.Transfer(upperAngle, "m_UpperAngle");
    }
};

// A slider's travel range, in metres along its direction, in the order the script gave.
struct JointTranslationLimits2D
{
    float lowerTranslation = 0.0f;
    float upperTranslation = 0.0f;

    static const char* GetTypeString() { return "JointTranslationLimits2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lowerTranslation, "m_LowerTranslation");
        transfer.Transfer(upperTranslation, "m_UpperTranslation");
    }
};

// Lets the two bodies turn about the anchors, within limits and driven by a motor when asked.
class HingeJoint2D : public Joint2D
{
    TAMSO_OBJECT_CLASS(HingeJoint2D, Joint2D)
    DECLARE_OBJECT_SERIALIZE()

public:
    HingeJoint2D(MemLabelId label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void Create() override;
    // A live joint's reference angle is kept for the new one.
    void Recreate() override;

    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    // Also switches the motor on.
    void SetMotor(const JointMotor2D& motor);
    const JointAngleLimits2D& GetLimits() const { return m_AngleLimits; }
    // Each -359.9999 to 359.9999; also switches the limits on.
    void SetLimits(const JointAngleLimits2D& limits);

private:
    JointMotor2D m_Motor;
    JointAngleLimits2D m_AngleLimits;
    bool m_UseMotor = false;
    bool m_UseLimits = false;
    float m_ReferenceAngle;  // radians of body B against body A; infinity: taken from the bodies
};

// Lets body A slide along a direction of m_Angle degrees relative to the body, within limits and
// driven by a motor when asked.
class SliderJoint2D : public Joint2D
{
    TAMSO_OBJECT_CLASS(SliderJoint2D, Joint2D)
    DECLARE_OBJECT_SERIALIZE()

public:
    SliderJoint2D(MemLabelId label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void Create() override;
    void Recreate() override;

    float GetAngle() const { return m_Angle; }
    // 0 to 359.9999 degrees; a live joint is made again.
    void SetAngle(float angle);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor);
    const JointTranslationLimits2D& GetLimits() const { return m_TranslationLimits; }
    // Each -1000000 to 1000000 metres; also switches the limits on.
    void SetLimits(const JointTranslationLimits2D& limits);

private:
    float m_Angle = 0.0f;  // degrees
    JointMotor2D m_Motor;
    JointTranslationLimits2D m_TranslationLimits;
    bool m_UseMotor = false;
    bool m_UseLimits = false;
    float m_ReferenceAngle;  // radians of body B against body A; infinity: taken from the bodies
};

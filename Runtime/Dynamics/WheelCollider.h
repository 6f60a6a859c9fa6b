#pragma once

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/JointValues.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"

namespace PhysicsKit
{
class Wheel;
}

// A tyre force curve: rising to the extremum, falling to the asymptote, all of it scaled by the
// stiffness factor.
struct WheelFrictionCurve
{
    float extremumSlip = 1.0f;
    float extremumValue = 20000.0f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 10000.0f;
    float stiffnessFactor = 1.0f;

    bool operator==(const WheelFrictionCurve&) const = default;

    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(extremumSlip, "extremumSlip", kMetaFlagEditableSetting);
        transfer.Transfer(extremumValue, "extremumValue", kMetaFlagEditableSetting);
        transfer.Transfer(asymptoteSlip, "asymptoteSlip", kMetaFlagEditableSetting);
        transfer.Transfer(asymptoteValue, "asymptoteValue", kMetaFlagEditableSetting);
        transfer.Transfer(stiffnessFactor, "stiffnessFactor", kMetaFlagEditableSetting);
    }
};

// The ground under a wheel, for GetGroundHit.
struct WheelHit
{
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);  // world space, metres
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f forwardDir = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f sidewaysDir = Vector3f(0.0f, 0.0f, 0.0f);
    float force = 0.0f;  // newtons
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

// A ray-cast vehicle wheel: a kit wheel shape on the actor of the nearest Rigidbody, with a
// suspension of m_SuspensionDistance travel and two tyre curves. Motor torque, brake torque and
// the steer angle live in the kit wheel only, and are lost when it is built again. Never a
// trigger, and it takes no material.
class WheelCollider : public Collider
{
    TAMSO_OBJECT_CLASS(WheelCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

public:
    WheelCollider(MemLabelId label, ObjectCreationMode mode);

    // The own handler of "OnTransformChanged".
    static void InitializeClass();
    static void CleanupClass() {}

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void ResetFromContext() override;

    bool SupportsMaterial() const override { return false; }
    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetShapeLocalPose(const Transform& own, const Transform& body, PhysicsKit::Pose& pose) override;
    void UpdateStaticPose() override;
    void TransformChanged(uint32_t flags) override;

    // Metres; only the Y scale counts; both at least 1e-5.
    float GetGlobalRadius() const;
    float GetGlobalSuspensionDistance() const;

    // The centre, radius and suspension travel in metres of the collider's local space.
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetSuspensionDistance(float distance);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionSpring(const JointSpring& spring);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    // Kilograms, at least 1e-5.
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }

    // Kit-backed: without a shape the sets are lost and the gets read 0. Torques in newton
    // metres, the steer angle in degrees, the rotation rate in revolutions per minute.
    void SetMotorTorque(float torque);
    float GetMotorTorque() const;
    void SetBrakeTorque(float torque);
    float GetBrakeTorque() const;
    void SetSteerAngle(float degrees);
    float GetSteerAngle() const;
    bool IsGrounded() const;
    // False, leaving the hit as it is, without a shape or a contact.
    bool GetGroundHit(WheelHit& hit) const;
    float GetRpm() const;

    PhysicsKit::Wheel* GetKitWheel() const;

private:
    void WakeBody() const;

    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    JointSpring m_SuspensionSpring;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius = 1.0f;
    float m_SuspensionDistance = 0.1f;
    float m_Mass = 1.0f;
};

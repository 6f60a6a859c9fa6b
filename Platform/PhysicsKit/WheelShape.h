#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/PhysicsDescs.h"
#include "Platform/PhysicsKit/PhysicsJointDescs.h"

// Ray-cast wheels. A wheel shape is a shape of a body's actor without collision geometry of its
// own: every step it casts a ray down its local -Y over the suspension travel plus its radius,
// pushes the body up with its spring and damper where the ray meets ground, and turns the slip
// of the tyre on the ground into longitudinal and lateral forces through two tyre curves. The
// wheel's local +Z, turned about its local Y by the steer angle, is its forward direction; its
// local +X is the axle.
namespace PhysicsKit
{
class Shape;

// A tyre force curve: from 0 it rises to the extremum, falls to the asymptote and stays there;
// the stiffness factor scales the whole curve. The force has the sign of the slip.
struct TireFunctionDesc
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;

    // Finite values, 0 < extremumSlip < asymptoteSlip, values and stiffness not negative.
    bool IsValid() const;
    float Evaluate(float slip) const;
};

// How a wheel feeds its tyre curves.
enum WheelShapeFlag : uint32_t
{
    // Lateral slip is the contact's sideways speed (units per second) instead of the slip angle
    // in radians.
    kWheelInputLateralSlipVelocity = 0x2,
    // Longitudinal slip is the rim speed minus the ground speed (units per second) instead of
    // that difference over the ground speed.
    kWheelInputLongitudinalSlipVelocity = 0x4
};

class WheelShapeDesc : public ShapeDesc
{
public:
    WheelShapeDesc() : ShapeDesc(ShapeType::kWheel) {}
    // Radius and suspension travel finite and positive, a positive inverse wheel mass, valid
    // curves and a finite spring.
    bool IsValid() const override;

    float radius = 1.0f;
    float suspensionTravel = 1.0f;
    // Force spring times the compression beyond the rest point plus damper times the compression
    // speed; targetValue is the rest point's extension along the travel, 0 fully compressed, 1
    // fully extended.
    SpringDesc suspension;
    TireFunctionDesc longitudalTireForceFunction;
    TireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass = 1.0f;
    uint32_t wheelFlags = 0;  // WheelShapeFlag bits
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;  // radians
};

// The ground under a wheel at the last step.
struct WheelContactData
{
    Vector3f contactPoint = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f contactNormal = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f longitudalDirection = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f lateralDirection = Vector3f(0.0f, 0.0f, 0.0f);
    float contactForce = 0.0f;    // the suspension's push
    float longitudalSlip = 0.0f;  // as the curves took it
    float lateralSlip = 0.0f;
    float contactPosition = 0.0f; // distance from the wheel's centre to the contact, less the radius
    Shape* otherShape = nullptr;
};

// The state of a wheel shape: its settings, the axle's speed and the contact of the last step.
class Wheel
{
public:
    explicit Wheel(const WheelShapeDesc& desc);

    void SetRadius(float radius) { m_Radius = radius; }
    float GetRadius() const { return m_Radius; }
    void SetSuspensionTravel(float travel) { m_SuspensionTravel = travel; }
    float GetSuspensionTravel() const { return m_SuspensionTravel; }
    void SetSuspension(const SpringDesc& spring) { m_Suspension = spring; }
    const SpringDesc& GetSuspension() const { return m_Suspension; }
    void SetLongitudalTireForceFunction(const TireFunctionDesc& function) { m_Longitudal = function; }
    const TireFunctionDesc& GetLongitudalTireForceFunction() const { return m_Longitudal; }
    void SetLateralTireForceFunction(const TireFunctionDesc& function) { m_Lateral = function; }
    const TireFunctionDesc& GetLateralTireForceFunction() const { return m_Lateral; }
    void SetInverseWheelMass(float inverseMass) { m_InverseMass = inverseMass; }
    float GetInverseWheelMass() const { return m_InverseMass; }
    void SetWheelFlags(uint32_t flags) { m_Flags = flags; }
    uint32_t GetWheelFlags() const { return m_Flags; }
    void SetMotorTorque(float torque) { m_MotorTorque = torque; }
    float GetMotorTorque() const { return m_MotorTorque; }
    void SetBrakeTorque(float torque) { m_BrakeTorque = torque; }
    float GetBrakeTorque() const { return m_BrakeTorque; }
    void SetSteerAngle(float radians) { m_SteerAngle = radians; }
    float GetSteerAngle() const { return m_SteerAngle; }
    void SetAxleSpeed(float speed) { m_AxleSpeed = speed; }
    // Radians per second.
    float GetAxleSpeed() const { return m_AxleSpeed; }

    // The ground of the last step; null in the air.
    const WheelContactData* GetContact() const { return m_HasContact ? &m_Contact : nullptr; }

    // One step of the wheel of the shape on its moving actor: ray, suspension, tyres, axle.
    void Simulate(Shape& shape, float timeStep, uint32_t groundedWheels);
    // Whether the wheel's ray meets ground now.
    bool FindGround(const Shape& shape, WheelContactData& contact) const;

private:
    float m_Radius;
    float m_SuspensionTravel;
    SpringDesc m_Suspension;
    TireFunctionDesc m_Longitudal;
    TireFunctionDesc m_Lateral;
    float m_InverseMass;
    uint32_t m_Flags;
    float m_MotorTorque;
    float m_BrakeTorque;
    float m_SteerAngle;
    float m_AxleSpeed = 0.0f;
    float m_LastCompression = -1.0f;
    bool m_HasContact = false;
    WheelContactData m_Contact;
};
}

/*
 * Steps ray-cast wheels that carry and drive a body. Simulate asks FindGround for the contact,
 * turns the suspension's compression into a push, then compares the body's speed at the contact
 * with the rim's to get slips, which the tyre curves turn into forces. These act on the actor at
 * the contact point, and the longitudinal one also reacts on the axle. Axle speed and last
 * compression carry over between calls, so the result of a step depends on the one before.
 */
#include "Platform/PhysicsKit/WheelShape.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Platform/PhysicsKit/SceneQueries.h"

namespace PhysicsKit
{
namespace
{
// Ground speeds below this give no slip ratio or angle: the slip is taken as the speed itself.
constexpr float kSlowSpeed = 0.1f;

// 0 at 0, 1 at 1, flat at both ends.
float SmoothStep(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

Vector3f RotateAboutY(const Vector3f& v, float angle)
{
    // A positive angle turns +Z towards +X: (0, 0, 1) at a quarter turn becomes (1, 0, 0).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vector3f(c * v.x + s * v.z, v.y, -s * v.x + c * v.z);
}
}

bool TireFunctionDesc::IsValid() const
{
    // The strict order of the two slips keeps both divisors in Evaluate above zero.
    return IsFinite(extremumSlip) && IsFinite(extremumValue) && IsFinite(asymptoteSlip) &&
           IsFinite(asymptoteValue) && IsFinite(stiffnessFactor) && extremumSlip > 0.0f &&
           asymptoteSlip > extremumSlip && extremumValue >= 0.0f && asymptoteValue >= 0.0f && stiffnessFactor >= 0.0f;
}

float TireFunctionDesc::Evaluate(float slip) const
{
    // The curve is worked out for the size of the slip and gets its sign back at the end. With the
    // defaults, slip 0.5 gives 0.01 and slip 1.5 gives 0.015, which the stiffness scales to 10000
    // and 15000.
    const float x = std::fabs(slip);
    float value;
    if (x < extremumSlip)
        value = extremumValue * SmoothStep(x / extremumSlip);
    else if (x < asymptoteSlip)
        value = extremumValue + (asymptoteValue - extremumValue) * SmoothStep((x - extremumSlip) / (asymptoteSlip - extremumSlip));
    else
        value = asymptoteValue;
    value *= stiffnessFactor;
    return slip < 0.0f ? -value : value;
}

bool WheelShapeDesc::IsValid() const
{
    return ShapeDesc::IsValid() && IsFinite(radius) && radius > 0.0f && IsFinite(suspensionTravel) &&
           suspensionTravel > 0.0f && IsFinite(inverseWheelMass) && inverseWheelMass > 0.0f &&
           longitudalTireForceFunction.IsValid() && lateralTireForceFunction.IsValid() && IsFinite(suspension.spring) &&
           IsFinite(suspension.damper) && IsFinite(suspension.targetValue) && IsFinite(motorTorque) &&
           IsFinite(brakeTorque) && IsFinite(steerAngle);
}

Wheel::Wheel(const WheelShapeDesc& desc)
    : m_Radius(desc.radius),
      m_SuspensionTravel(desc.suspensionTravel),
      m_Suspension(desc.suspension),
      m_Longitudal(desc.longitudalTireForceFunction),
      m_Lateral(desc.lateralTireForceFunction),
      m_InverseMass(desc.inverseWheelMass),
      m_Flags(desc.wheelFlags),
      m_MotorTorque(desc.motorTorque),
      m_BrakeTorque(desc.brakeTorque),
      m_SteerAngle(desc.steerAngle)
{
}

bool Wheel::FindGround(const Shape& shape, WheelContactData& contact) const
{
    const Pose pose = shape.GetGlobalPose();
    const Vector3f down = RotateVectorByQuat(pose.rotation, Vector3f(0.0f, -1.0f, 0.0f));
    const float reach = m_SuspensionTravel + m_Radius;
    const Scene& scene = shape.GetScene();
    KitVector<SceneRaycastHit> hits;
    scene.RaycastAllShapes(pose.position, down, reach, ShapesType::kAll, scene.GroupCollisionMask(shape.GetGroup()), hits);
    const SceneRaycastHit* nearest = nullptr;
    for (const SceneRaycastHit& hit : hits)
    {
        // The body's own shapes can lie on the ray and would otherwise count as ground; triggers
        // and actors with collision disabled don't carry a wheel either.
        if (&hit.shape->GetActor() == &shape.GetActor() || hit.shape->IsTrigger() ||
            hit.shape->GetActor().ReadActorFlag(kActorFlagDisableCollision))
            continue;
        if (nearest == nullptr || hit.distance < nearest->distance)
            nearest = &hit;
    }
    if (nearest == nullptr)
        return false;
    const Vector3f forward = RotateVectorByQuat(pose.rotation, RotateAboutY(Vector3f(0.0f, 0.0f, 1.0f), m_SteerAngle));
    const Vector3f normal = nearest->normal;
    Vector3f longitudal = forward - normal * Dot(forward, normal);
    // A forward direction along the normal leaves nothing after the projection, and normalizing
    // that would divide by about zero.
    longitudal = SqrMagnitude(longitudal) > 1e-12f ? Normalize(longitudal) : forward;
    contact = WheelContactData();
    contact.contactPoint = nearest->point;
    contact.contactNormal = normal;
    contact.longitudalDirection = longitudal;
    contact.lateralDirection = Cross(normal, longitudal);
    // Negative when the ground is nearer than the radius: a hit at 0.3 with radius 0.4 gives -0.1,
    // which Simulate clamps to full compression.
    contact.contactPosition = nearest->distance - m_Radius;
    contact.otherShape = nearest->shape;
    return true;
}

void Wheel::Simulate(Shape& shape, float timeStep, uint32_t groundedWheels)
{
    Actor& actor = shape.GetActor();
    // The inverse of mass times radius squared, so torque times this times the step is a change of
    // axle speed: inverse mass 0.05 and radius 0.5 give 0.2, and torque 100 over 0.02 s adds 0.4
    // rad/s.
    const float inertiaFactor = m_InverseMass / (m_Radius * m_Radius);
    WheelContactData contact;
    m_HasContact = FindGround(shape, contact);
    if (!m_HasContact)
    {
        // Negative marks that there was no contact, so the landing step gets no damper force from
        // a false compression speed.
        m_LastCompression = -1.0f;
        m_AxleSpeed += m_MotorTorque * inertiaFactor * timeStep;
        const float brake = std::fabs(m_BrakeTorque) * inertiaFactor * timeStep;
        // The brake stops at zero from either side and can't spin the wheel backwards.
        m_AxleSpeed = m_AxleSpeed > 0.0f ? std::max(0.0f, m_AxleSpeed - brake) : std::min(0.0f, m_AxleSpeed + brake);
        return;
    }

    // Suspension: the compression of the travel against the rest point.
    const float compression = std::clamp(m_SuspensionTravel - contact.contactPosition, 0.0f, m_SuspensionTravel);
    // With travel 0.3 and targetValue 0.5 the rest is 0.15; radius 0.4 and a hit at 0.5 make the
    // compression 0.2, so the spring acts on 0.05.
    const float rest = (1.0f - m_Suspension.targetValue) * m_SuspensionTravel;
    const float speed = m_LastCompression >= 0.0f && timeStep > 0.0f ? (compression - m_LastCompression) / timeStep : 0.0f;
    m_LastCompression = compression;
    // In a fast rebound the damper term can outweigh the spring; the floor at zero keeps the wheel
    // from pulling the body down.
    const float push = std::max(0.0f, m_Suspension.spring * (compression - rest) + m_Suspension.damper * speed);
    const Vector3f up = RotateVectorByQuat(shape.GetGlobalPose().rotation, Vector3f(0.0f, 1.0f, 0.0f));
    actor.AddForceAtPos(up * push, contact.contactPoint, kForceModeForce, false);
    contact.contactForce = push;

    // Tyres: the contact's speed over the ground against the rim's.
    Vector3f velocity = actor.GetPointVelocity(contact.contactPoint);
    const Actor& ground = contact.otherShape->GetActor();
    if (ground.IsDynamic())
        velocity -= ground.GetPointVelocity(contact.contactPoint);
    const float forwardSpeed = Dot(velocity, contact.longitudalDirection);
    const float sidewaysSpeed = Dot(velocity, contact.lateralDirection);
    const float rimSpeed = m_AxleSpeed * m_Radius;
    const float groundSpeed = std::max(std::fabs(forwardSpeed), kSlowSpeed);
    contact.longitudalSlip = (m_Flags & kWheelInputLongitudinalSlipVelocity) != 0 ? rimSpeed - forwardSpeed
                                                                                  : (rimSpeed - forwardSpeed) / groundSpeed;
    contact.lateralSlip = (m_Flags & kWheelInputLateralSlipVelocity) != 0 ? -sidewaysSpeed
                                                                          : std::atan2(-sidewaysSpeed, groundSpeed);

    // A tyre takes no more than stops the slip within the step, its share of the body sharing it
    // with the other grounded wheels, and grips only under load. Sideways it takes half of that:
    // forces below the centre of mass also roll the body, which takes less to stop.
    const float share = actor.GetMass() / static_cast<float>(std::max(groundedWheels, 1u));
    const float loaded = push > 0.0f ? 1.0f : 0.0f;
    // Force per unit of sideways speed. A mass of 1200 on four wheels gives a share of 300, and a
    // step of 0.02 makes this 7500: at sideways speed 2 the cap is 15000, which takes 1 off the
    // share's speed.
    const float limit = timeStep > 0.0f ? 0.5f * share / timeStep : 0.0f;
    float forwardForce = m_Longitudal.Evaluate(contact.longitudalSlip) * loaded;
    float sidewaysForce = m_Lateral.Evaluate(contact.lateralSlip) * loaded;
    sidewaysForce = std::clamp(sidewaysForce, -std::fabs(sidewaysSpeed) * limit, std::fabs(sidewaysSpeed) * limit);
    // Longitudinally the slip closes from both sides: the body's share and the wheel's axle.
    const float slipSpeed = std::fabs(rimSpeed - forwardSpeed);
    // A force raises the share's speed by force * step / share and lowers the rim's by force *
    // step * inverse mass; the limit makes both together equal the slip. Slip speed 1, share 300,
    // inverse mass 0.05 and step 0.02 give 937.5: the body gains 0.0625 and the rim loses 0.9375.
    const float forwardLimit = timeStep > 0.0f ? slipSpeed / (timeStep * (1.0f / share + m_InverseMass)) : 0.0f;
    forwardForce = std::clamp(forwardForce, -forwardLimit, forwardLimit);
    actor.AddForceAtPos(contact.longitudalDirection * forwardForce + contact.lateralDirection * sidewaysForce,
                        contact.contactPoint, kForceModeForce, false);

    // The axle: motor, brake and the road's reaction.
    m_AxleSpeed += m_MotorTorque * inertiaFactor * timeStep - forwardForce * m_InverseMass * timeStep / m_Radius;
    // Braking comes after motor and road, so a strong enough brake holds the axle at zero against
    // both.
    const float brake = std::fabs(m_BrakeTorque) * inertiaFactor * timeStep;
    m_AxleSpeed = m_AxleSpeed > 0.0f ? std::max(0.0f, m_AxleSpeed - brake) : std::min(0.0f, m_AxleSpeed + brake);
    m_Contact = contact;
}
}

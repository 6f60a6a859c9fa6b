// An actor's body dynamics: its mass, inertia and centre of mass, set or computed from its
// shapes, and the forces, torques and impulses applied to it.
#include "Platform/PhysicsKit/PhysicsActor.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Platform/PhysicsKit/KitErrors.h"
#include "Platform/PhysicsKit/KitSceneState.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"

namespace PhysicsKit
{
namespace
{
constexpr float kPi = 3.14159265358979f;

// Volume, the centre of the volume and the inertia of unit density about it, in the shape's
// local frame. A triangle mesh is a surface: it has no volume and adds no mass.
struct SolidProperties
{
    float volume = 0.0f;
    Vector3f centre = Vector3f(0.0f, 0.0f, 0.0f);
    btMatrix3x3 inertiaPerDensity = btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
};

// For shapes symmetric about their local origin and axes: the centre keeps its zero default and
// the inertia has no off-diagonal terms.
SolidProperties Primitive(float volume, const Vector3f& inertia)
{
    SolidProperties properties;
    properties.volume = volume;
    properties.inertiaPerDensity = btMatrix3x3(inertia.x, 0, 0, 0, inertia.y, 0, 0, 0, inertia.z);
    return properties;
}

SolidProperties PropertiesOf(const Shape& shape)
{
    switch (shape.GetType())
    {
        case ShapeType::kBox:
        {
            // The dimensions are half extents, hence the factor 8. With mass m the inertia about x
            // is m/3 * (ey² + ez²): half extents (1, 2, 3) give volume 48, third 16 and an x
            // inertia of 16 * (4 + 9) = 208.
            const Vector3f e = shape.GetDimensions();
            const float volume = 8.0f * e.x * e.y * e.z;
            const float third = volume / 3.0f;
            return Primitive(volume, Vector3f(third * (e.y * e.y + e.z * e.z), third * (e.x * e.x + e.z * e.z),
                                              third * (e.x * e.x + e.y * e.y)));
        }
        case ShapeType::kSphere:
        {
            const float r = shape.GetRadius();
            const float volume = 4.0f / 3.0f * kPi * r * r * r;
            const float inertia = 0.4f * volume * r * r;
            return Primitive(volume, Vector3f(inertia, inertia, inertia));
        }
        case ShapeType::kCapsule:
        {
            // The capsule's axis is local y, and h is the length of the cylinder alone, without
            // the caps. The two caps together make one sphere.
            const float r = shape.GetRadius();
            const float h = shape.GetHeight();
            const float cylinder = kPi * r * r * h;
            const float caps = 4.0f / 3.0f * kPi * r * r * r;
            const float axial = cylinder * r * r * 0.5f + caps * 0.4f * r * r;
            // Each cap's centre of mass lies 3r/8 beyond the cylinder's end, so moving the caps
            // out adds h²/4 + 3hr/8 per unit of mass to a sphere's 0.4r². With r = 1 and h = 2 the
            // caps' factor is 0.4 + 1 + 0.75 = 2.15. With h = 0 both axial and across reduce to
            // the sphere's inertia.
            const float across = cylinder * (h * h / 12.0f + r * r * 0.25f) + caps * (0.4f * r * r + h * h * 0.25f + 0.375f * h * r);
            return Primitive(cylinder + caps, Vector3f(across, axial, across));
        }
        case ShapeType::kConvex:
        {
            // A convex mesh need not be centred on its origin or aligned with its axes, so its
            // centroid and the full matrix are carried over.
            const ConvexMassProperties& mass = shape.GetConvexMesh()->GetMassProperties();
            SolidProperties properties;
            properties.volume = mass.volume;
            properties.centre = mass.centroid;
            const float (&m)[3][3] = mass.inertia;
            properties.inertiaPerDensity =
                btMatrix3x3(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
            return properties;
        }
        case ShapeType::kTriangleMesh:
        // Zero volume makes the shape drop out of every sum in UpdateMassFromShapes.
        default:
            return SolidProperties();
    }
}

btMatrix3x3 Diagonal(const Vector3f& v)
{
    return btMatrix3x3(v.x, 0, 0, 0, v.y, 0, 0, 0, v.z);
}
}

// A kinematic body has infinite mass in Bullet: nothing pushes it.
void Actor::ApplyMassProperties()
{
    if (m_Body == nullptr)
        return;
    // Zero mass is how Bullet marks infinite mass. m_Mass and m_Inertia are kept, so the getters
    // still report them and a later call for a non-kinematic body puts them back.
    if (IsKinematic())
        m_Body->setMassProps(0.0f, btVector3(0, 0, 0));
    else
        m_Body->setMassProps(m_Mass, ToBullet(m_Inertia));
    // Bullet caches the inverse inertia in world space; it has to be rebuilt from the new local
    // values and the body's current orientation.
    m_Body->updateInertiaTensor();
}

void Actor::SetMass(float mass)
{
    if (!RequireBody("Actor::SetMass"))
        return;
    // Written as a negated comparison so that NaN is refused too; the second test refuses
    // infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass))
    {
        KIT_ERROR(kErrorInvalidParameter, "Actor::SetMass: the mass must be positive");
        return;
    }
    // The inertia is not scaled along with the mass; a caller that wants both changed sets both.
    m_Mass = mass;
    ApplyMassProperties();
}

void Actor::SetMassSpaceInertiaTensor(const Vector3f& inertia)
{
    if (!RequireBody("Actor::SetMassSpaceInertiaTensor"))
        return;
    if (!(inertia.x > 0.0f && inertia.y > 0.0f && inertia.z > 0.0f) || !IsFinite(inertia))
    {
        KIT_ERROR(kErrorInvalidParameter, "Actor::SetMassSpaceInertiaTensor: every component must be positive");
        return;
    }
    m_Inertia = inertia;
    ApplyMassProperties();
}

void Actor::SetMassLocalPose(const Pose& pose)
{
    // Read before m_MassLocalPose changes, since the body's transform stands for the actor's pose
    // only together with the old mass frame. PlaceBody then uses it to keep the actor where it
    // was.
    const Pose actorPose = GetGlobalPose();
    m_MassLocalPose = pose;
    for (const Shape* shape : m_Shapes)
    {
        // A negative index means the shape has no child in the compound. Children are stored
        // relative to the mass frame: an unrotated shape at (0, 1, 0) moves to the compound's
        // origin when the mass frame is put at (0, 1, 0). The false argument puts off the bounds
        // update, which is done once after the loop.
        if (shape->m_ChildIndex >= 0)
            m_Compound->updateChildTransform(shape->m_ChildIndex, ToBullet(BodyFromShapeLocal(shape->m_LocalPose)), false);
    }
    m_Compound->recalculateLocalAabb();
    PlaceBody(actorPose);
    // Whether a single shape coincides with the body's frame depends on the mass frame, so the
    // choice between own geometry and compound is made again.
    UpdateRepresentation();
    FilteringChanged();
}

void Actor::SetCMassOffsetLocalPosition(const Vector3f& position)
{
    if (!RequireBody("Actor::SetCMassOffsetLocalPosition"))
        return;
    Pose pose = m_MassLocalPose;
    pose.position = position;
    SetMassLocalPose(pose);
}

void Actor::SetCMassOffsetLocalOrientation(const Quaternionf& rotation)
{
    if (!RequireBody("Actor::SetCMassOffsetLocalOrientation"))
        return;
    Pose pose = m_MassLocalPose;
    pose.rotation = NormalizeSafe(rotation);
    SetMassLocalPose(pose);
}

Vector3f Actor::GetCMassGlobalPosition() const
{
    return FromBullet(m_Object->getWorldTransform().getOrigin());
}

Vector3f Actor::WorldInertiaTimes(const Vector3f& v) const
{
    // Turns v into the mass frame, where the inertia is diagonal, scales it there and turns it
    // back. It needs a body, so callers check for one first.
    const btMatrix3x3& basis = m_Body->getWorldTransform().getBasis();
    return FromBullet(basis * Diagonal(m_Inertia) * basis.transpose() * ToBullet(v));
}

void Actor::AddForce(const Vector3f& force, ForceMode mode, bool wake)
{
    if (!RequireMovable("Actor::AddForce"))
        return;
    const btVector3 value = ToBullet(force);
    switch (mode)
    {
        case kForceModeForce:
            m_Body->applyCentralForce(value);
            break;
        case kForceModeAcceleration:
            // Bullet divides the force by the mass, which cancels this factor: with mass 2, an
            // acceleration of 3 is applied as a force of 6.
            m_Body->applyCentralForce(value * m_Mass);
            break;
        case kForceModeImpulse:
            m_Body->applyCentralImpulse(value);
            break;
        case kForceModeVelocityChange:
            // Sets the velocity at once, whatever the mass. The linear factor is applied by hand
            // because setLinearVelocity does not apply it; an axis with factor 0 keeps its
            // velocity.
            m_Body->setLinearVelocity(m_Body->getLinearVelocity() + value * m_Body->getLinearFactor());
            break;
        case kForceModeSmoothImpulse:
            // Only collected here; the velocity does not change until the next step spends the
            // sum.
            m_SmoothImpulse += force;
            break;
        case kForceModeSmoothVelocityChange:
            m_SmoothVelocityChange += force;
            break;
        default:
            KIT_ERROR(kErrorInvalidParameter, "Actor::AddForce: unknown force mode");
            return;
    }
    // Bullet's force and velocity calls do not activate a sleeping body themselves. An unknown
    // mode has returned before this point and wakes nothing.
    if (wake)
        WakeUp();
}

Vector3f Actor::GetAccumulatedForce() const
{
    // Bullet's total holds the force and acceleration modes, the latter already multiplied by the
    // mass. Impulses, velocity changes and the smooth modes are not in it.
    return m_Body != nullptr ? FromBullet(m_Body->getTotalForce()) : Vector3f::zero;
}

void Actor::AddLocalForce(const Vector3f& force, ForceMode mode, bool wake)
{
    // The vector is turned by the actor's orientation, not by the principal axes of the mass
    // frame.
    AddForce(RotateVectorByQuat(GetGlobalOrientation(), force), mode, wake);
}

void Actor::AddTorque(const Vector3f& torque, ForceMode mode, bool wake)
{
    if (!RequireMovable("Actor::AddTorque"))
        return;
    const btVector3 value = ToBullet(torque);
    switch (mode)
    {
        case kForceModeForce:
            m_Body->applyTorque(value);
            break;
        case kForceModeAcceleration:
            // The rotational counterpart of multiplying by the mass: Bullet applies the inverse
            // world inertia to the torque, which leaves the requested angular acceleration.
            m_Body->applyTorque(ToBullet(WorldInertiaTimes(torque)));
            break;
        case kForceModeImpulse:
            m_Body->applyTorqueImpulse(value);
            break;
        case kForceModeVelocityChange:
            m_Body->setAngularVelocity(m_Body->getAngularVelocity() + value * m_Body->getAngularFactor());
            // The velocity was written directly, so the actor's limit on angular speed is applied
            // here.
            ClampAngularVelocity();
            break;
        case kForceModeSmoothImpulse:
            m_SmoothAngularImpulse += torque;
            break;
        case kForceModeSmoothVelocityChange:
            m_SmoothAngularVelocityChange += torque;
            break;
        default:
            KIT_ERROR(kErrorInvalidParameter, "Actor::AddTorque: unknown force mode");
            return;
    }
    if (wake)
        WakeUp();
}

void Actor::AddLocalTorque(const Vector3f& torque, ForceMode mode, bool wake)
{
    AddTorque(RotateVectorByQuat(GetGlobalOrientation(), torque), mode, wake);
}

// The modes that ignore the mass act at the point like a force or impulse of mass times the
// vector.
void Actor::AddForceAtPos(const Vector3f& force, const Vector3f& position, ForceMode mode, bool wake)
{
    if (!RequireMovable("Actor::AddForceAtPos"))
        return;
    // Bullet expects the lever arm from the centre of mass in world axes. With the centre at (0,
    // 1, 0) and the point at (1, 1, 0) the arm is (1, 0, 0), and a force of (0, 10, 0) gives a
    // torque of (0, 0, 10).
    const btVector3 relative = ToBullet(position) - m_Body->getCenterOfMassPosition();
    const btVector3 value = ToBullet(force);
    switch (mode)
    {
        case kForceModeForce:
            m_Body->applyForce(value, relative);
            break;
        case kForceModeAcceleration:
            m_Body->applyForce(value * m_Mass, relative);
            break;
        case kForceModeImpulse:
            m_Body->applyImpulse(value, relative);
            break;
        case kForceModeVelocityChange:
            m_Body->applyImpulse(value * m_Mass, relative);
            break;
        case kForceModeSmoothImpulse:
        case kForceModeSmoothVelocityChange:
        {
            // Both smooth modes are reduced to an impulse, so that one value feeds the linear sum
            // and, crossed with the lever arm, the angular sum.
            const Vector3f impulse = mode == kForceModeSmoothImpulse ? force : force * m_Mass;
            m_SmoothImpulse += impulse;
            m_SmoothAngularImpulse += FromBullet(relative.cross(ToBullet(impulse)));
            break;
        }
        default:
            KIT_ERROR(kErrorInvalidParameter, "Actor::AddForceAtPos: unknown force mode");
            return;
    }
    if (wake)
        WakeUp();
}

void Actor::AddForceAtLocalPos(const Vector3f& force, const Vector3f& localPosition, ForceMode mode, bool wake)
{
    // Only the point is in actor space; the force stays in world axes.
    AddForceAtPos(force, TransformPoint(GetGlobalPose(), localPosition), mode, wake);
}

bool Actor::UpdateMassFromShapes(float density, float totalMass)
{
    if (!RequireBody("Actor::UpdateMassFromShapes"))
        return false;
    // Works in three passes, each needing the one before: the total volume gives the density and
    // mass, the mass gives the common centre, and the centre gives the inertia. Members are
    // written only after the last pass.
    float totalVolume = 0.0f;
    for (const Shape* shape : m_Shapes)
    {
        if (!shape->IsTrigger())
            totalVolume += PropertiesOf(*shape).volume;
    }
    float scale;
    // A positive total mass takes precedence over the density. A total of 10 over volumes 1 and 4
    // gives a scale of 2, so the shapes weigh 2 and 8.
    if (totalMass > 0.0f)
        scale = totalVolume > 0.0f ? totalMass / totalVolume : 0.0f;
    else
        scale = density > 0.0f ? density : 0.0f;
    const float mass = totalVolume * scale;
    // Catches zero volume, no positive input, NaN and overflow before anything is changed, and
    // keeps the division by the mass below valid.
    if (!(mass > 0.0f) || !std::isfinite(mass))
        return false;

    btVector3 centre(0, 0, 0);
    for (const Shape* shape : m_Shapes)
    {
        if (!shape->IsTrigger())
        {
            const SolidProperties properties = PropertiesOf(*shape);
            // Each centre is taken into actor space and weighted by its shape's mass: masses 2 at
            // x = 0 and 8 at x = 1 give a common centre at x = 0.8.
            centre += ToBullet(TransformPoint(shape->m_LocalPose, properties.centre)) * (properties.volume * scale);
        }
    }
    centre /= mass;

    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Shape* shape : m_Shapes)
    {
        if (shape->IsTrigger())
            continue;
        const SolidProperties properties = PropertiesOf(*shape);
        const float shapeMass = properties.volume * scale;
        const btMatrix3x3 rotation(ToBullet(shape->m_LocalPose.rotation));
        // Scales the unit-density inertia by the density and turns it from the shape's axes to the
        // actor's, still about the shape's own centre.
        btMatrix3x3 own = rotation * properties.inertiaPerDensity.scaled(btVector3(scale, scale, scale)) * rotation.transpose();
        // Moved to the common centre.
        const btVector3 d = ToBullet(TransformPoint(shape->m_LocalPose, properties.centre)) - centre;
        // The parallel axis theorem, |d|² on the diagonal minus the products of d's components. A
        // shape of mass 3 at d = (2, 0, 0) adds (0, 12, 12) to the diagonal.
        const btMatrix3x3 offset(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                                 d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                                 d.dot(d) - d.z() * d.z());
        for (int row = 0; row < 3; ++row)
            own[row] += offset[row] * shapeMass;
        for (int row = 0; row < 3; ++row)
            inertia[row] += own[row];
    }
    // Principal axes: inertia = axes * diagonal * axes^T.
    btMatrix3x3 axes;
    axes.setIdentity();
    // Overwrites inertia with its diagonal form and leaves the rotation to the principal axes in
    // axes. It stops at the tolerance or after 32 steps.
    inertia.diagonalize(axes, 1e-6f, 32);
    // Rounding can leave a thin shape's component at zero or below. Bullet takes a zero component
    // as infinite inertia, which would stop rotation about that axis.
    constexpr float kSmallestInertia = 1e-7f;
    m_Inertia = Vector3f(std::max(inertia[0][0], kSmallestInertia), std::max(inertia[1][1], kSmallestInertia),
                         std::max(inertia[2][2], kSmallestInertia));
    m_Mass = mass;
    btQuaternion axesRotation;
    axes.getRotation(axesRotation);
    Pose massPose;
    massPose.rotation = FromBullet(axesRotation.normalized());
    massPose.position = FromBullet(centre);
    // Must come before ApplyMassProperties: it turns the body to the new principal axes, and the
    // world inertia is computed from that orientation.
    SetMassLocalPose(massPose);
    ApplyMassProperties();
    return true;
}
}

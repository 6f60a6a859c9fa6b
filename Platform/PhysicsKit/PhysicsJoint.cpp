/*
 * Ties two actors, or an actor and the world, together with Bullet constraints. Each joint keeps
 * its description as the master copy: Bind builds the constraint from it, ApplySettings copies
 * limits, motors and springs into the constraint, and the setters change only the description. The
 * second actor is Bullet's body A and the first its body B, which is why sides and signs are
 * swapped throughout. CheckBreak reads the forces of the last solve and Project removes the drift
 * the solver left. ApplySettings and Project use the constraint unchecked, so the joint must be
 * bound first.
 */
#include "Platform/PhysicsKit/PhysicsJoint.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/KitDistanceConstraint.h"
#include "Platform/PhysicsKit/KitErrors.h"
#include "Platform/PhysicsKit/KitSceneState.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"

namespace PhysicsKit
{
namespace
{
// The middle angle of Bullet's x-y-z angles must stay inside a quarter turn.
constexpr float kLargestSwing1 = 1.5533430f;  // 89 degrees
// Bounds the motor targets handed to the solver, so that a huge requested speed stays a moderate
// finite number.
constexpr float kLargeVelocity = 1e6f;

typedef btGeneric6DofSpring2Constraint SixDof;

// The joint frame as a rotation whose columns are the axis, the normal and their cross product.
btMatrix3x3 FrameBasis(const Vector3f& axisIn, const Vector3f& normalIn)
{
    // The axis keeps its direction and the normal gives way: its part along the axis is removed.
    // Axis (1,0,0) with normal (1,1,0) gives (0,1,0), and the cross product (0,0,1). The axis
    // needs a length, as it is normalized unchecked.
    btVector3 axis = ToBullet(axisIn).normalized();
    btVector3 normal = ToBullet(normalIn);
    normal -= axis * axis.dot(normal);
    // A normal parallel to the axis leaves nothing to normalize, so a perpendicular direction is
    // chosen instead.
    if (normal.length2() < 1e-12f)
    {
        btVector3 other;
        btVector3 unused;
        btPlaneSpace1(axis, other, unused);
        normal = other;
    }
    normal.normalize();
    const btVector3 third = axis.cross(normal);
    // The constructor takes its values row by row, so each vector is spread over the three rows to
    // become a column.
    return btMatrix3x3(axis.x(), normal.x(), third.x(), axis.y(), normal.y(), third.y(), axis.z(), normal.z(), third.z());
}

void SetFree(SixDof& constraint, int axis)
{
    // Bullet treats an axis whose lower limit is above its upper one as unlimited.
    constraint.setLimit(axis, 1.0f, -1.0f);
}

// The motion of one degree of freedom: locked, limited to the range, or free.
void SetMotion(SixDof& constraint, int axis, int motion, float low, float high)
{
    // Equal limits lock an axis. The range is sorted below because reversed limits would free the
    // axis instead of limiting it.
    if (motion == kMotionLocked)
        constraint.setLimit(axis, 0.0f, 0.0f);
    else if (motion == kMotionLimited)
        constraint.setLimit(axis, std::min(low, high), std::max(low, high));
    else
        SetFree(constraint, axis);
}

// A limit spring lowers the rate at which the solver pulls the joint back inside its limit.
void SetLimitSoftness(SixDof& constraint, int axis, const JointLimitSoftDesc& limit, float timeStep)
{
    constraint.setBounce(axis, std::clamp(limit.restitution, 0.0f, 1.0f));
    float erp = 0.2f;
    // The share of the error corrected per step is h*k / (h*k + c). A step of 0.02 with spring 100
    // and damping 2 gives 2 / 4 = 0.5. Without damping it would be 1, which the clamp lowers to
    // 0.8. Without a spring the 0.2 above stays.
    if (limit.spring > 0.0f)
        erp = std::clamp(timeStep * limit.spring / (timeStep * limit.spring + std::max(limit.damping, 0.0f)), 0.0f, 0.8f);
    constraint.setParam(BT_CONSTRAINT_STOP_ERP, erp, axis);
}

// Bullet measures the angles from the first actor's frame (its body B) to the second's (body
// A), the kit from the second to the first: angular limits and targets change sign on their way
// to Bullet. Its motors drive A relative to B: every motor velocity changes sign.
void SetDrive(SixDof& constraint, int axis, const JointDriveDesc& drive, float position, float velocity)
{
    const bool angular = axis >= 3;
    const bool byPosition = (drive.driveType & kDrivePosition) != 0;
    const bool byVelocity = (drive.driveType & kDriveVelocity) != 0;
    // Spring and motor are switched on or off at every call, so a drive type dropped from the
    // description does not linger in the constraint. Damping alone is enough to enable the spring.
    constraint.enableSpring(axis, byPosition && (drive.spring > 0.0f || drive.damping > 0.0f));
    if (byPosition)
    {
        constraint.setStiffness(axis, std::max(drive.spring, 0.0f));
        constraint.setDamping(axis, std::max(drive.damping, 0.0f));
        // Only angular targets change sign; Bullet already measures linear offsets from the second
        // actor's frame to the first's, as the kit does.
        constraint.setEquilibriumPoint(axis, angular ? -position : position);
    }
    constraint.enableMotor(axis, byVelocity && drive.forceLimit > 0.0f);
    if (byVelocity)
    {
        constraint.setServo(axis, false);
        const float target = std::clamp(velocity, -kLargeVelocity, kLargeVelocity);
        constraint.setTargetVelocity(axis, -target);
        constraint.setMaxMotorForce(axis, std::min(drive.forceLimit, kLargeVelocity * 1e6f));
    }
}

// A body moved by the correction is kept awake with the rest of its island.
void ShiftBody(btRigidBody& body, const btTransform& transform)
{
    // The interpolation transform and the motion state are written too; otherwise readers of
    // either would still see the pose from before the correction.
    body.setWorldTransform(transform);
    body.setInterpolationWorldTransform(transform);
    if (body.getMotionState() != nullptr)
        body.getMotionState()->setWorldTransform(transform);
    body.activate(true);
}

bool IsMovable(const btRigidBody& body)
{
    // Static bodies have no inverse mass, while kinematic ones are placed by their owner, so
    // neither may be shifted.
    return body.getInvMass() > 0.0f && !body.isStaticOrKinematicObject();
}

// Moves the body of the first actor (the second actor's when the first cannot move) so that the
// two frames meet again: in position always, in orientation as well when asked.
void ProjectFrames(SixDof& constraint, btRigidBody& bodyA, btRigidBody& bodyB, float distance, float angle,
                   bool linearLocked, bool angularLocked, bool orientation)
{
    // Refreshes the constraint's cached world frames from the bodies' present poses. The two
    // references below point into that cache and stay current until the body is moved at the end.
    constraint.calculateTransforms();
    const btTransform& frameA = constraint.getCalculatedTransformA();
    const btTransform& frameB = constraint.getCalculatedTransformB();
    const bool moveB = IsMovable(bodyB);
    if (!moveB && !IsMovable(bodyA))
        return;
    btRigidBody& moved = moveB ? bodyB : bodyA;
    const btTransform& movedFrame = moveB ? frameB : frameA;
    const btTransform& fixedFrame = moveB ? frameA : frameB;
    btTransform transform = moved.getWorldTransform();
    if (orientation && angularLocked)
    {
        // The world rotation that carries the moved frame onto the fixed one. The shortest-path
        // angle is used because a quaternion and its negative describe the same rotation.
        const btQuaternion difference = fixedFrame.getRotation() * movedFrame.getRotation().inverse();
        if (std::fabs(difference.getAngleShortestPath()) > angle)
        {
            // Turns the body about its joint anchor rather than its mass centre, so that the
            // rotation does not itself pull the anchors apart.
            const btVector3 pivot = movedFrame.getOrigin();
            const btTransform rotate(difference, btVector3(0, 0, 0));
            transform.setBasis(rotate.getBasis() * transform.getBasis());
            transform.setOrigin(pivot + rotate.getBasis() * (transform.getOrigin() - pivot));
        }
    }
    if (linearLocked)
    {
        // The anchor is found again from the pose as rotated so far, by carrying the frame's place
        // within the body over to the new transform.
        const btTransform movedFrameNow = transform * (moved.getWorldTransform().inverse() * movedFrame);
        const btVector3 gap = fixedFrame.getOrigin() - movedFrameNow.getOrigin();
        // The distance is a threshold, not a remainder: with 0.1, a gap of 0.05 is left alone
        // while a gap of 0.3 is closed completely.
        if (gap.length() > distance)
            transform.setOrigin(transform.getOrigin() + gap);
    }
    // An unchanged body is left untouched, since ShiftBody wakes it and would keep a resting joint
    // from ever falling asleep.
    if (!(transform.getOrigin() == moved.getWorldTransform().getOrigin()) ||
        !(transform.getRotation() == moved.getWorldTransform().getRotation()))
        ShiftBody(moved, transform);
}
}

// No constraint is made here: Bind needs the derived class's description, which is not constructed
// yet. The feedback block is allocated apart and outlives each constraint that points to it.
Joint::Joint(Scene& scene, JointType type) : m_Scene(scene), m_Type(type), m_Feedback(MakeKitPtr<btJointFeedback>())
{
}

// The scene unbinds a joint before it destroys it.
Joint::~Joint()
{
    // Unbind would not do here, as it reads the actors from the description, and the derived part
    // holding that is already destroyed.
    if (m_Constraint != nullptr)
        m_Scene.m_State->world.removeConstraint(m_Constraint.get());
}

void Joint::SetBreakable(float maxForce, float maxTorque)
{
    // Zero, negative and NaN maxima are refused, and then neither value changes. FLT_MAX for both
    // makes CheckBreak skip the joint.
    if (!(maxForce > 0.0f) || !(maxTorque > 0.0f))
    {
        KIT_ERROR(kErrorInvalidParameter, "Joint::SetBreakable: the maxima must be positive");
        return;
    }
    CommonDesc().maxForce = maxForce;
    CommonDesc().maxTorque = maxTorque;
}

void Joint::GetBreakable(float& maxForce, float& maxTorque) const
{
    maxForce = CommonDesc().maxForce;
    maxTorque = CommonDesc().maxTorque;
}

void Joint::GetActors(Actor** actor0, Actor** actor1) const
{
    if (actor0 != nullptr)
        *actor0 = CommonDesc().actor[0];
    if (actor1 != nullptr)
        *actor1 = CommonDesc().actor[1];
}

// Follows the first actor's side only, so a stretched joint's other anchor may lie elsewhere.
// Without a first actor the local anchor is already in world space.
Vector3f Joint::GetGlobalAnchor() const
{
    const JointDesc& desc = CommonDesc();
    const Actor* actor = desc.actor[0];
    if (actor == nullptr)
        return desc.localAnchor[0];
    return TransformPoint(actor->GetGlobalPose(), desc.localAnchor[0]);
}

// A missing actor and a static one have no Bullet body, so the scene's shared world body stands in
// for both.
btRigidBody& Joint::BodyOf(int side) const
{
    const Actor* actor = CommonDesc().actor[side];
    if (actor != nullptr && actor->m_Body != nullptr)
        return *actor->m_Body;
    return m_Scene.m_State->worldBody;
}

// Must agree with BodyOf: frames for the world body are in world space, while those for a moving
// actor are relative to its mass frame, where Bullet puts the body's origin. With the mass centre
// at (0,1,0) and no rotation, an anchor at (0,3,0) becomes (0,2,0).
btTransform Joint::FrameInBody(int side) const
{
    const JointDesc& desc = CommonDesc();
    const btTransform frame(FrameBasis(desc.localAxis[side], desc.localNormal[side]), ToBullet(desc.localAnchor[side]));
    const Actor* actor = desc.actor[side];
    if (actor == nullptr)
        return frame;
    if (actor->m_Body != nullptr)
        return ToBullet(Inverse(actor->m_MassLocalPose)) * frame;
    return ToBullet(actor->m_StaticPose) * frame;
}

bool Joint::Bind()
{
    // The old constraint goes first, even if the check below then fails; such a joint ends up
    // broken and without a constraint.
    Unbind();
    const JointDesc& desc = CommonDesc();
    for (const Actor* actor : desc.actor)
    {
        if (actor != nullptr && &actor->GetScene() != &m_Scene)
        {
            KIT_ERROR(kErrorInvalidParameter, "Joint: both actors must belong to the joint's scene");
            m_State = kJointBroken;
            return false;
        }
    }
    m_Constraint = MakeConstraint(BodyA(), BodyB());
    m_Constraint->setJointFeedback(m_Feedback.get());
    m_Constraint->enableFeedback(true);
    // The flag turns off collisions between the two joined bodies, which often overlap at the
    // anchor.
    m_Scene.m_State->world.addConstraint(m_Constraint.get(), true);
    m_State = kJointSimulating;
    WakeActors();
    return true;
}

void Joint::Unbind()
{
    if (m_Constraint == nullptr)
        return;
    // The world keeps a plain pointer to the constraint, so it must let go before the constraint
    // is freed. The actors are woken afterwards because sleeping bodies would not react to the
    // lost support.
    m_Scene.m_State->world.removeConstraint(m_Constraint.get());
    m_Constraint.reset();
    WakeActors();
}

void Joint::WakeActors() const
{
    for (const Actor* actor : CommonDesc().actor)
    {
        if (actor != nullptr && actor->m_Body != nullptr && !actor->IsKinematic())
            actor->m_Body->activate(true);
    }
}

// Must run while the actor's body still exists, since Unbind detaches the constraint from it and
// wakes it.
void Joint::ActorReleased(const Actor& actor)
{
    JointDesc& desc = CommonDesc();
    if (desc.actor[0] != &actor && desc.actor[1] != &actor)
        return;
    Unbind();
    // Cleared only after Unbind, which still needs the pointers. A null side would otherwise mean
    // the world, so the broken state is what keeps LoadDesc from binding the joint again.
    for (Actor*& side : desc.actor)
    {
        if (side == &actor)
            side = nullptr;
    }
    m_State = kJointBroken;
}

// Reads the feedback of the last solve and leaves impulse untouched when it returns false.
bool Joint::CheckBreak(float timeStep, float& impulse) const
{
    const JointDesc& desc = CommonDesc();
    if (m_Constraint == nullptr || timeStep <= 0.0f || (desc.maxForce >= FLT_MAX && desc.maxTorque >= FLT_MAX))
        return false;
    // The force and torque the joint applies to the first actor's body, the torque taken about
    // the joint's anchor rather than the centre of mass.
    const btRigidBody& body = BodyB();
    const btVector3 force = m_Feedback->m_appliedForceBodyB;
    const btVector3 anchor = body.getCenterOfMassTransform() * FrameInBody(0).getOrigin();
    // Bullet's torque is about the mass centre and includes the lever effect of the force. A force
    // of 10 acting 2 away at a right angle adds 20, which is subtracted so that only the joint's
    // own torque counts.
    const btVector3 torque = m_Feedback->m_appliedTorqueBodyB - (anchor - body.getCenterOfMassPosition()).cross(force);
    const float forceExcess = force.length() - desc.maxForce;
    const float torqueExcess = torque.length() - desc.maxTorque;
    if (forceExcess <= 0.0f && torqueExcess <= 0.0f)
        return false;
    // Reports the full size of whichever exceeds its maximum by more. Force 120 against 100 and
    // torque 55 against 50 give excesses of 20 and 5, so 120 is reported.
    impulse = forceExcess >= torqueExcess ? force.length() : torque.length();
    return true;
}

void Joint::UpdateFrames()
{
    if (m_Constraint == nullptr)
        return;
    // Distance joints have a constraint class of their own. The cast below takes every other type
    // for a six-degree constraint, so a joint type built on another class needs its own branch.
    if (m_Type == JointType::kDistance)
    {
        static_cast<KitDistanceConstraint&>(*m_Constraint).SetPivots(FrameInBody(1).getOrigin(), FrameInBody(0).getOrigin());
        return;
    }
    static_cast<SixDof&>(*m_Constraint).setFrames(FrameInBody(1), FrameInBody(0));
}

// An invalid description changes nothing. A broken joint stores the new one but stays unbound.
template<class Desc>
void Joint::LoadDesc(Desc& stored, const Desc& desc, const char* invalidMessage)
{
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, invalidMessage);
        return;
    }
    const bool actorsChanged = desc.actor[0] != stored.actor[0] || desc.actor[1] != stored.actor[1];
    stored = desc;
    userData = desc.userData;
    if (m_State == kJointBroken)
        return;
    // A constraint's bodies are fixed when it is constructed, so new actors need a new constraint;
    // otherwise moving its frames is enough.
    if (actorsChanged)
        Bind();
    else
        UpdateFrames();
    WakeActors();
}

RevoluteJoint::RevoluteJoint(Scene& scene, const RevoluteJointDesc& desc) : Joint(scene, JointType::kRevolute), m_Desc(desc)
{
    userData = desc.userData;
}

void RevoluteJoint::LoadFromDesc(const RevoluteJointDesc& desc)
{
    LoadDesc(m_Desc, desc, "RevoluteJoint::LoadFromDesc: the joint description is not valid");
}

// Like the other setters, this only stores the value, which reaches Bullet at the next
// ApplySettings. Waking the actors lets a sleeping pair respond to it.
void RevoluteJoint::SetLimits(const JointLimitPairDesc& limits)
{
    m_Desc.limit = limits;
    WakeActors();
}

void RevoluteJoint::SetMotor(const MotorDesc& motor)
{
    m_Desc.motor = motor;
    WakeActors();
}

void RevoluteJoint::SetSpring(const SpringDesc& spring)
{
    m_Desc.spring = spring;
    WakeActors();
}

void RevoluteJoint::SetFlags(uint32_t flags)
{
    m_Desc.flags = flags;
    WakeActors();
}

float RevoluteJoint::GetAngle() const
{
    if (m_Constraint == nullptr)
        return 0.0f;
    SixDof& constraint = static_cast<SixDof&>(*m_Constraint);
    // Recalculates from the current poses, so that the angle is not the one left by the last
    // solve. The sign turns Bullet's angle into the kit's.
    constraint.calculateTransforms();
    return -constraint.getAngle(0);
}

float RevoluteJoint::GetVelocity() const
{
    if (m_Constraint == nullptr)
        return 0.0f;
    SixDof& constraint = static_cast<SixDof&>(*m_Constraint);
    constraint.calculateTransforms();
    const btVector3 axis = constraint.getCalculatedTransformA().getBasis().getColumn(0);
    // The first actor's spin relative to the second's, along the joint axis as carried by the
    // second actor.
    return (BodyB().getAngularVelocity() - BodyA().getAngularVelocity()).dot(axis);
}

KitPtr<btTypedConstraint> RevoluteJoint::MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB)
{
    return KitPtr<btTypedConstraint>(KitNew<SixDof>(bodyA, bodyB, FrameInBody(1), FrameInBody(0)));
}

void RevoluteJoint::ApplySettings(float)
{
    SixDof& constraint = static_cast<SixDof&>(*m_Constraint);
    // Axes 0 to 2 are linear and 3 to 5 angular. Everything is locked except axis 3, the turn
    // about the joint axis.
    for (int axis = 0; axis < 3; ++axis)
        constraint.setLimit(axis, 0.0f, 0.0f);
    constraint.setLimit(4, 0.0f, 0.0f);
    constraint.setLimit(5, 0.0f, 0.0f);
    if ((m_Desc.flags & kRevoluteLimitEnabled) != 0)
    {
        // Changing the sign also swaps the ends: a range of -0.5 to 1.0 becomes -1.0 to 0.5.
        // Taking max and min also copes with limits given in reverse.
        constraint.setLimit(3, -std::max(m_Desc.limit.low.value, m_Desc.limit.high.value),
                            -std::min(m_Desc.limit.low.value, m_Desc.limit.high.value));
        // Bullet has one bounce value per axis, so the livelier end decides for both.
        constraint.setBounce(3, std::clamp(std::max(m_Desc.limit.low.restitution, m_Desc.limit.high.restitution), 0.0f, 1.0f));
    }
    else
    {
        SetFree(constraint, 3);
    }
    bool drive = (m_Desc.flags & kRevoluteMotorEnabled) != 0 && m_Desc.motor.maxForce > 0.0f;
    const float target = std::clamp(m_Desc.motor.velTarget, -kLargeVelocity, kLargeVelocity);
    if (drive && m_Desc.motor.freeSpin)
    {
        // Free spin: the motor only drives the joint up to the target speed, never brakes it.
        const float velocity = GetVelocity();
        // With a target of 5 the motor runs at speed 3 and is off at 7; negative targets mirror
        // this. The choice depends on the present speed, so it holds only until that changes.
        drive = target >= 0.0f ? velocity < target : velocity > target;
    }
    constraint.enableMotor(3, drive);
    if (drive)
    {
        constraint.setServo(3, false);
        constraint.setTargetVelocity(3, -target);
        constraint.setMaxMotorForce(3, m_Desc.motor.maxForce);
    }
    const bool spring = (m_Desc.flags & kRevoluteSpringEnabled) != 0;
    constraint.enableSpring(3, spring && (m_Desc.spring.spring > 0.0f || m_Desc.spring.damper > 0.0f));
    if (spring)
    {
        constraint.setStiffness(3, std::max(m_Desc.spring.spring, 0.0f));
        constraint.setDamping(3, std::max(m_Desc.spring.damper, 0.0f));
        constraint.setEquilibriumPoint(3, -m_Desc.spring.targetValue);
    }
}

void RevoluteJoint::Project()
{
    if (m_Desc.projectionMode == kProjectionNone)
        return;
    // Only the anchors are brought together; the orientation part is off because the hinge must
    // stay free to turn.
    ProjectFrames(static_cast<SixDof&>(*m_Constraint), BodyA(), BodyB(), m_Desc.projectionDistance,
                  m_Desc.projectionAngle, true, false, false);
}

DistanceJoint::DistanceJoint(Scene& scene, const DistanceJointDesc& desc) : Joint(scene, JointType::kDistance), m_Desc(desc)
{
    userData = desc.userData;
}

void DistanceJoint::LoadFromDesc(const DistanceJointDesc& desc)
{
    LoadDesc(m_Desc, desc, "DistanceJoint::LoadFromDesc: the joint description is not valid");
}

float DistanceJoint::GetDistance() const
{
    if (m_Constraint == nullptr)
        return 0.0f;
    return static_cast<const KitDistanceConstraint&>(*m_Constraint).GetDistance();
}

KitPtr<btTypedConstraint> DistanceJoint::MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB)
{
    return KitPtr<btTypedConstraint>(
        KitNew<KitDistanceConstraint>(bodyA, bodyB, FrameInBody(1).getOrigin(), FrameInBody(0).getOrigin()));
}

void DistanceJoint::ApplySettings(float)
{
    KitDistanceConstraint& constraint = static_cast<KitDistanceConstraint&>(*m_Constraint);
    // A bound that is switched off is passed as -1, since zero would be a possible distance.
    constraint.SetRange((m_Desc.flags & kDistanceMinEnabled) != 0 ? m_Desc.minDistance : -1.0f,
                        (m_Desc.flags & kDistanceMaxEnabled) != 0 ? m_Desc.maxDistance : -1.0f);
    // The zeros clear a spring set by an earlier call.
    if ((m_Desc.flags & kDistanceSpringEnabled) != 0)
        constraint.SetSpring(m_Desc.spring.spring, m_Desc.spring.damper);
    else
        constraint.SetSpring(0.0f, 0.0f);
}

D6Joint::D6Joint(Scene& scene, const D6JointDesc& desc) : Joint(scene, JointType::kD6), m_Desc(desc)
{
    userData = desc.userData;
}

void D6Joint::LoadFromDesc(const D6JointDesc& desc)
{
    LoadDesc(m_Desc, desc, "D6Joint::LoadFromDesc: the joint description is not valid");
}

void D6Joint::SetDrivePosition(const Vector3f& position)
{
    m_Desc.drivePosition = position;
    WakeActors();
}

// The orientation need not be of unit length, as ApplySettings normalizes it.
void D6Joint::SetDriveOrientation(const Quaternionf& orientation)
{
    m_Desc.driveOrientation = orientation;
    WakeActors();
}

void D6Joint::SetDriveLinearVelocity(const Vector3f& velocity)
{
    m_Desc.driveLinearVelocity = velocity;
    WakeActors();
}

void D6Joint::SetDriveAngularVelocity(const Vector3f& velocity)
{
    m_Desc.driveAngularVelocity = velocity;
    WakeActors();
}

KitPtr<btTypedConstraint> D6Joint::MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB)
{
    return KitPtr<btTypedConstraint>(KitNew<SixDof>(bodyA, bodyB, FrameInBody(1), FrameInBody(0)));
}

void D6Joint::ApplySettings(float timeStep)
{
    SixDof& constraint = static_cast<SixDof&>(*m_Constraint);
    const int linear[3] = {m_Desc.xMotion, m_Desc.yMotion, m_Desc.zMotion};
    // Each axis is limited on its own, so the reach is a box rather than a sphere: a limit of 1 on
    // all three allows about 1.73 along the diagonal. A negative limit counts as zero.
    const float reach = std::max(m_Desc.linearLimit.value, 0.0f);
    for (int axis = 0; axis < 3; ++axis)
    {
        SetMotion(constraint, axis, linear[axis], -reach, reach);
        SetLimitSoftness(constraint, axis, m_Desc.linearLimit, timeStep);
    }
    const JointLimitSoftPairDesc& twist = m_Desc.twistLimit;
    // Negated and swapped for Bullet: a twist from -0.2 to 0.7 becomes -0.7 to 0.2.
    SetMotion(constraint, 3, m_Desc.twistMotion, -twist.high.value, -twist.low.value);
    // One axis takes one set of softness values, so the end with the higher restitution supplies
    // them, the low end on a tie.
    SetLimitSoftness(constraint, 3, twist.low.restitution >= twist.high.restitution ? twist.low : twist.high, timeStep);
    // A limit of 2 radians is cut to 1.553 here. Swing limits are symmetric, so they need no
    // change of sign.
    const float swing1 = std::min(std::fabs(m_Desc.swing1Limit.value), kLargestSwing1);
    SetMotion(constraint, 4, m_Desc.swing1Motion, -swing1, swing1);
    SetLimitSoftness(constraint, 4, m_Desc.swing1Limit, timeStep);
    const float swing2 = std::fabs(m_Desc.swing2Limit.value);
    SetMotion(constraint, 5, m_Desc.swing2Motion, -swing2, swing2);
    SetLimitSoftness(constraint, 5, m_Desc.swing2Limit, timeStep);

    const JointDriveDesc* linearDrives[3] = {&m_Desc.xDrive, &m_Desc.yDrive, &m_Desc.zDrive};
    for (int axis = 0; axis < 3; ++axis)
        SetDrive(constraint, axis, *linearDrives[axis], m_Desc.drivePosition[axis], m_Desc.driveLinearVelocity[axis]);
    // The target orientation as the kit's x-y-z angles (Bullet's, of the other sign).
    btVector3 angles(0, 0, 0);
    btQuaternion orientation = ToBullet(m_Desc.driveOrientation);
    // A zero quaternion cannot be normalized and leaves the target angles at zero.
    if (orientation.length2() > 1e-12f)
        SixDof::matrixToEulerXYZ(btMatrix3x3(orientation.normalized()), angles);
    // SetDrive changes the sign once more, so an extracted angle of -0.3 is 0.3 here and -0.3
    // again in Bullet.
    angles = -angles;
    const bool slerp = (m_Desc.flags & kD6SlerpDrive) != 0;
    for (int i = 0; i < 3; ++i)
    {
        // The slerp drive replaces all three angular drives; otherwise twist drives axis 3 and
        // swing drives axes 4 and 5.
        const JointDriveDesc& drive = slerp ? m_Desc.slerpDrive : (i == 0 ? m_Desc.twistDrive : m_Desc.swingDrive);
        SetDrive(constraint, 3 + i, drive, angles[i], m_Desc.driveAngularVelocity[i]);
    }
}

void D6Joint::Project()
{
    if (m_Desc.projectionMode == kProjectionNone)
        return;
    // Only a fully locked group is projected. With one axis free or limited, closing the whole gap
    // would also undo movement the joint allows.
    const bool linearLocked = m_Desc.xMotion == kMotionLocked && m_Desc.yMotion == kMotionLocked && m_Desc.zMotion == kMotionLocked;
    const bool angularLocked =
        m_Desc.twistMotion == kMotionLocked && m_Desc.swing1Motion == kMotionLocked && m_Desc.swing2Motion == kMotionLocked;
    ProjectFrames(static_cast<SixDof&>(*m_Constraint), BodyA(), BodyB(), m_Desc.projectionDistance, m_Desc.projectionAngle,
                  linearLocked, angularLocked, m_Desc.projectionMode == kProjectionPointMindist);
}
}

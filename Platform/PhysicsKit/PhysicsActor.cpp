/*
 * Ties an actor to the Bullet objects that stand for it. A dynamic actor has a rigid body placed
 * at its mass frame, a static one a plain collision object with its pose kept in m_StaticPose.
 * Solid shapes share that one object, through a compound or directly when there is a single one,
 * while a trigger shape has an object of its own that follows the actor's pose. Changes to shapes
 * or flags end in FilteringChanged, which has the pairs made again. Kinematic targets, damping and
 * smooth forces are stored by the setters and turned into Bullet velocities and forces by the
 * methods that take a time step.
 */
#include "Platform/PhysicsKit/PhysicsActor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/CCDSkeleton.h"
#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Platform/PhysicsKit/KitErrors.h"
#include "Platform/PhysicsKit/KitObjects.h"
#include "Platform/PhysicsKit/KitSceneState.h"
#include "Platform/PhysicsKit/PhysicsMaterial.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Platform/PhysicsKit/WheelShape.h"

namespace PhysicsKit
{
namespace
{
// Bullet calls its contact-added callback only for contacts in which one of the objects has this
// flag.
constexpr int kCollisionFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;

// A frozen axis gets 0 and a free one 1, so with only y frozen the result is (1, 0, 1), ready to
// multiply a velocity or to serve as a Bullet factor.
btVector3 AxisFactors(uint32_t flags, uint32_t xBit, uint32_t yBit, uint32_t zBit)
{
    return btVector3((flags & xBit) ? 0.0f : 1.0f, (flags & yBit) ? 0.0f : 1.0f, (flags & zBit) ? 0.0f : 1.0f);
}
}

// The order matters: the object and its pose come first, because a trigger shape enters the world
// as soon as it is attached and reads the actor's pose. The object itself is added after its
// shapes, so the solid ones are in place when Bullet first computes its bounds.
Actor::Actor(Scene& scene, const ActorDesc& desc)
    : userData(desc.userData),
      m_Scene(scene),
      m_Compound(MakeKitPtr<btCompoundShape>(true, static_cast<int>(desc.shapes.size()))),
      m_ID(scene.NextObjectID()),
      m_Group(desc.group),
      m_ActorFlags(desc.flags)
{
    if (desc.body != nullptr)
    {
        const BodyDesc& body = *desc.body;
        m_MassLocalPose = body.massLocalPose;
        // A body without mass of its own gets it from its shapes once they exist.
        m_Mass = body.mass > 0.0f ? body.mass : 1.0f;
        // Bullet takes a mass of 0 for a static body, so the mass and the inertia both start at 1
        // here.
        m_Inertia = body.mass > 0.0f ? body.massSpaceInertia : Vector3f(1.0f, 1.0f, 1.0f);
        m_LinearDamping = body.linearDamping;
        m_AngularDamping = body.angularDamping;
        m_MaxAngularVelocity = body.maxAngularVelocity;
        m_SleepLinearVelocity = body.sleepLinearVelocity;
        m_SleepAngularVelocity = body.sleepAngularVelocity;
        // Counts outside the range are pulled in: 0 becomes 1 and 300 becomes 255.
        m_SolverIterationCount = std::clamp(body.solverIterationCount, 1u, 255u);
        btRigidBody::btRigidBodyConstructionInfo info(m_Mass, nullptr, m_Compound.get(), ToBullet(m_Inertia));
        // ApplyDampingAndSmoothForces does the damping, and Bullet's own on top of it would damp
        // the body twice.
        info.m_linearDamping = 0.0f;
        info.m_angularDamping = 0.0f;
        m_Body = KitNew<btRigidBody>(info);
        // m_Object owns the body; m_Body is a second pointer to it, null for a static actor, and
        // must not be freed.
        m_Object.reset(m_Body);
        // Bullet's pose of a body is that of its centre of mass, hence the product with the mass
        // frame. GetGlobalPose undoes it.
        m_Body->setWorldTransform(ToBullet(desc.globalPose * m_MassLocalPose));
        // setWorldTransform leaves the interpolation pose alone, which would otherwise stay at the
        // pose the body was constructed with.
        m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
        m_Body->setLinearVelocity(ToBullet(body.linearVelocity));
        m_Body->setAngularVelocity(ToBullet(body.angularVelocity));
    }
    else
    {
        m_Object.reset(KitNew<btCollisionObject>());
        m_Object->setCollisionShape(m_Compound.get());
        m_StaticPose = desc.globalPose;
        m_Object->setWorldTransform(ToBullet(desc.globalPose));
    }
    // Added to the present flags, because a plain collision object starts out with
    // CF_STATIC_OBJECT and has to keep it.
    m_Object->setCollisionFlags(m_Object->getCollisionFlags() | kCollisionFlags);
    m_Object->setUserPointer(this);
    // The index tells what the user pointer points to: an actor here, a shape for the objects made
    // in AttachShape.
    m_Object->setUserIndex(kObjectActor);

    for (const ShapeDesc* shapeDesc : desc.shapes)
    {
        // Built by hand in kit memory, so the end of a shape is an explicit destructor call
        // followed by KitFree, not delete.
        Shape* shape = new (KitAllocate(sizeof(Shape))) Shape(*this, *shapeDesc);
        m_Shapes.push_back(shape);
        AttachShape(*shape);
    }

    KitWorld& world = m_Scene.m_State->world;
    if (m_Body != nullptr)
    {
        // Adding a body gives it the Bullet world's gravity, so ApplyGravity has to come after
        // this call to put the scene's in its place.
        world.addRigidBody(m_Body);
        ApplyGravity();
        SetBodyFlags(desc.body->flags);
        // Set last, since a kinematic flag makes SetBodyFlags wake the body and restart the timer.
        // Bullet's timer counts up while the kit's counter runs down: a counter of kSleepDelay
        // starts it at 0, a counter of 0 starts it at kSleepDelay, and longer counters are cut to
        // 0.
        m_Body->setDeactivationTime(std::max(0.0f, kSleepDelay - desc.body->wakeUpCounter));
    }
    else
    {
        world.addCollisionObject(m_Object.get());
        // Bullet skips a pair when neither object is active, so a static object that sleeps costs
        // nothing against resting bodies. Its bounds are not refreshed by the step either, which
        // is why code that moves it updates them.
        m_Object->forceActivationState(ISLAND_SLEEPING);
    }
}

Actor::~Actor()
{
    // The scene lets go of the actor and its object while both still exist. The object then leaves
    // the world before the shapes whose geometry it points to are destroyed.
    m_Scene.ForgetActor(*this);
    m_Scene.ForgetObject(*m_Object);
    if (m_Body != nullptr)
        m_Scene.m_State->world.removeRigidBody(m_Body);
    else
        m_Scene.m_State->world.removeCollisionObject(m_Object.get());
    for (Shape* shape : m_Shapes)
    {
        // Triggers have objects of their own in the world and must be taken out one by one. Solid
        // shapes left it with the actor's object, so there is no need to rebuild the compound for
        // them.
        if (shape->m_TriggerObject != nullptr)
            DetachShape(*shape);
        m_Scene.ForgetShape(*shape);
        shape->~Shape();
        KitFree(shape);
    }
    m_Shapes.clear();
}

// Gives null, with the actor unchanged, when the description is not valid. The shape belongs to
// the actor and ends with ReleaseShape or with the actor.
Shape* Actor::CreateShape(const ShapeDesc& desc)
{
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "Actor::CreateShape: the shape description is not valid");
        return nullptr;
    }
    Shape* shape = new (KitAllocate(sizeof(Shape))) Shape(*this, desc);
    m_Shapes.push_back(shape);
    AttachShape(*shape);
    return shape;
}

void Actor::ReleaseShape(Shape& shape)
{
    const auto found = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
    if (found == m_Shapes.end())
    {
        KIT_ERROR(kErrorInvalidOperation, "Actor::ReleaseShape: the shape is not the actor's");
        return;
    }
    m_Shapes.erase(found);
    // Detaching comes before the destructor, because the compound or the object still points to
    // the shape's geometry.
    DetachShape(shape);
    m_Scene.ForgetShape(shape);
    shape.~Shape();
    KitFree(&shape);
}

// A wheel gets no Bullet geometry, a trigger gets its own object, and a solid shape becomes a
// child of the compound. m_TriggerObject and m_ChildIndex record which case applied, and
// DetachShape relies on them.
void Actor::AttachShape(Shape& shape)
{
    KitWorld& world = m_Scene.m_State->world;
    if (shape.GetType() == ShapeType::kWheel)
        return;
    if (shape.IsTrigger())
    {
        btCollisionObject* object = KitNew<btCollisionObject>();
        shape.m_TriggerObject.reset(object);
        object->setCollisionShape(shape.m_Geometry.get());
        // A trigger finds overlaps without pushing anything. It counts as static to Bullet even on
        // a moving actor, since UpdateTriggerPoses places it rather than the simulation.
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setUserPointer(&shape);
        object->setUserIndex(kObjectTrigger);
        object->setWorldTransform(ToBullet(GetGlobalPose() * shape.m_LocalPose));
        world.addCollisionObject(object);
        // A trigger keeps its overlaps up to date whether or not its actor moves.
        object->forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    // The compound sits at the object's frame, which for a body is the mass frame, so the shape's
    // pose in the actor is converted first.
    m_Compound->addChildShape(ToBullet(BodyFromShapeLocal(shape.m_LocalPose)), shape.m_Geometry.get());
    // A new child goes to the end, so the third one gets index 2. The index holds until a removal
    // moves the child.
    shape.m_ChildIndex = m_Compound->getNumChildShapes() - 1;
    UpdateRepresentation();
    FilteringChanged();
}

void Actor::DetachShape(Shape& shape)
{
    if (shape.GetType() == ShapeType::kWheel)
        return;
    if (shape.m_TriggerObject != nullptr)
    {
        m_Scene.ForgetObject(*shape.m_TriggerObject);
        m_Scene.m_State->world.removeCollisionObject(shape.m_TriggerObject.get());
        shape.m_TriggerObject.reset();
        return;
    }
    // With children 0 to 3, removing 1 moves child 3 into its place, and that shape's index must
    // become 1. Removing child 3 leaves a count of 3, so the test below finds nothing to correct.
    const int index = shape.m_ChildIndex;
    m_Compound->removeChildShapeByIndex(index);
    // The last child takes the removed one's place.
    if (index < m_Compound->getNumChildShapes())
        ShapeOf(m_Compound->getChildShape(index))->m_ChildIndex = index;
    // Removing a child does not shrink the compound's local bounds, so they are computed afresh.
    m_Compound->recalculateLocalAabb();
    // A negative index marks a shape outside the compound, and UpdateRepresentation skips it when
    // counting.
    shape.m_ChildIndex = -1;
    UpdateRepresentation();
    FilteringChanged();
}

// Chooses what Bullet collides with: the geometry itself when there is exactly one solid shape,
// otherwise the compound, also when it is empty. A static object can take the shape's offset into
// its own transform, but a body's transform is tied to its centre of mass, so there the shape must
// sit exactly on it.
void Actor::UpdateRepresentation()
{
    const Shape* single = nullptr;
    int solidCount = 0;
    for (const Shape* shape : m_Shapes)
    {
        if (shape->m_ChildIndex >= 0)
        {
            single = shape;
            ++solidCount;
        }
    }
    bool direct = solidCount == 1;
    if (direct && m_Body != nullptr)
    {
        const Pose offset = BodyFromShapeLocal(single->m_LocalPose);
        // The offset may be at most about 1e-6 long, as the limit is on its square. The absolute
        // value of w is taken because a quaternion and its negative are the same rotation. A box
        // 0.1 off centre gives 0.01 and stays in the compound.
        direct = SqrMagnitude(offset.position) < 1e-12f && std::fabs(offset.rotation.w) > 1.0f - 1e-6f;
    }
    btCollisionShape* geometry = direct ? single->m_Geometry.get() : m_Compound.get();
    const bool changed = m_Object->getCollisionShape() != geometry;
    if (changed)
        m_Object->setCollisionShape(geometry);
    if (m_Body == nullptr)
    {
        // The object's transform may thus hold the shape's pose rather than the actor's, which is
        // why a static actor's pose is read from m_StaticPose.
        m_Object->setWorldTransform(ToBullet(direct ? m_StaticPose * single->m_LocalPose : m_StaticPose));
        // With new geometry the bounds are refreshed by FilteringChanged below; this covers a
        // static object that merely moved.
        if (!changed && m_Object->getBroadphaseHandle() != nullptr)
            m_Scene.m_State->world.updateSingleAabb(m_Object.get());
    }
    if (changed)
        FilteringChanged();
}

// The pairs of the actor's body are made again under the changed shapes or flags.
void Actor::FilteringChanged()
{
    // Without a broadphase handle the object is not in the world yet, as while the constructor
    // attaches shapes. Bounds and pairs are then made when it is added.
    if (m_Object->getBroadphaseHandle() == nullptr)
        return;
    m_Scene.MarkFilteringChanged(*m_Object);
    m_Scene.m_State->world.updateSingleAabb(m_Object.get());
}

void Actor::SetGroup(uint16_t group)
{
    if (group >= 32)
    {
        KIT_ERROR(kErrorInvalidParameter, "Actor::SetGroup: groups are 0 to 31");
        return;
    }
    m_Group = group;
}

// For a body this inverts the product used to place it: with the mass frame 1 above the actor's
// origin and no rotation, a body at height 5 means an actor at height 4.
Pose Actor::GetGlobalPose() const
{
    if (m_Body == nullptr)
        return m_StaticPose;
    return FromBullet(m_Object->getWorldTransform()) * Inverse(m_MassLocalPose);
}

// Puts the actor at the pose at once, without touching its velocities or waking it. The static
// case goes through UpdateRepresentation, since the object's transform depends on whether a single
// shape is used directly.
void Actor::PlaceBody(const Pose& actorPose)
{
    if (m_Body == nullptr)
    {
        m_StaticPose = actorPose;
        UpdateRepresentation();
    }
    else
    {
        const btTransform transform = ToBullet(actorPose * m_MassLocalPose);
        m_Body->setWorldTransform(transform);
        m_Body->setInterpolationWorldTransform(transform);
        if (m_Body->getBroadphaseHandle() != nullptr)
            m_Scene.m_State->world.updateSingleAabb(m_Body);
    }
    // Comes after the new pose is stored, because the triggers are placed from GetGlobalPose.
    UpdateTriggerPoses();
}

void Actor::SetGlobalPose(const Pose& pose)
{
    if (!IsFinite(pose))
    {
        KIT_ERROR(kErrorInvalidParameter, "Actor::SetGlobalPose: the pose is not finite");
        return;
    }
    PlaceBody(pose);
}

void Actor::SetGlobalPosition(const Vector3f& position)
{
    Pose pose = GetGlobalPose();
    pose.position = position;
    SetGlobalPose(pose);
}

void Actor::SetGlobalOrientation(const Quaternionf& rotation)
{
    Pose pose = GetGlobalPose();
    pose.rotation = rotation;
    SetGlobalPose(pose);
}

// Stores the target and wakes the body; nothing moves yet. SetKinematicVelocities aims at the
// target and ReachKinematicTarget puts the actor there. A second call before that replaces the
// first target.
void Actor::MoveGlobalPose(const Pose& pose)
{
    if (!RequireBody("Actor::MoveGlobalPose"))
        return;
    if (!IsKinematic())
    {
        KIT_ERROR(kErrorInvalidOperation, "Actor::MoveGlobalPose: only kinematic actors are moved");
        return;
    }
    if (!IsFinite(pose))
    {
        KIT_ERROR(kErrorInvalidParameter, "Actor::MoveGlobalPose: the pose is not finite");
        return;
    }
    m_KinematicTarget = pose;
    m_HasKinematicTarget = true;
    WakeUp();
}

void Actor::MoveGlobalPosition(const Vector3f& position)
{
    // Starting from a pending target lets a position call and an orientation call in a row add up;
    // starting from the current pose would discard the earlier one.
    Pose pose = m_HasKinematicTarget ? m_KinematicTarget : GetGlobalPose();
    pose.position = position;
    MoveGlobalPose(pose);
}

void Actor::MoveGlobalOrientation(const Quaternionf& rotation)
{
    Pose pose = m_HasKinematicTarget ? m_KinematicTarget : GetGlobalPose();
    pose.rotation = rotation;
    MoveGlobalPose(pose);
}

bool Actor::RequireBody(const char* operation) const
{
    if (m_Body != nullptr)
        return true;
    char message[160];
    std::snprintf(message, sizeof(message), "%s: the actor has no body", operation);
    KIT_ERROR(kErrorInvalidOperation, message);
    return false;
}

// A static actor and a kinematic one both fail, each with its own error, so callers can simply
// return.
bool Actor::RequireMovable(const char* operation) const
{
    if (!RequireBody(operation))
        return false;
    if (!IsKinematic())
        return true;
    char message[160];
    std::snprintf(message, sizeof(message), "%s: the actor is kinematic", operation);
    KIT_ERROR(kErrorInvalidOperation, message);
    return false;
}

void Actor::SetBodyFlags(uint32_t flags)
{
    if (!RequireBody("Actor::SetBodyFlags"))
        return;
    // The exclusive or leaves the bits that differ, so setting the same flags again does no work.
    // The new flags are stored before the branches because ApplyGravity reads them.
    const uint32_t changed = flags ^ m_BodyFlags;
    m_BodyFlags = flags;
    if (changed & kBodyFlagDisableGravity)
        ApplyGravity();
    if (changed & kBodyFlagFrozen)
    {
        const btVector3 linear = AxisFactors(flags, kBodyFlagFrozenPositionX, kBodyFlagFrozenPositionY, kBodyFlagFrozenPositionZ);
        const btVector3 angular = AxisFactors(flags, kBodyFlagFrozenRotationX, kBodyFlagFrozenRotationY, kBodyFlagFrozenRotationZ);
        m_Body->setLinearFactor(linear);
        m_Body->setAngularFactor(angular);
        // Bullet's factors scale forces and impulses but not the velocity a body already has, so
        // motion along a newly frozen axis is removed here.
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() * linear);
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() * angular);
    }
    if (changed & kBodyFlagKinematic)
    {
        if (IsKinematic())
        {
            m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            m_Body->setLinearVelocity(btVector3(0, 0, 0));
            m_Body->setAngularVelocity(btVector3(0, 0, 0));
            // Smooth forces gathered while the actor was dynamic are dropped, or they would act
            // once it stops being kinematic.
            m_SmoothImpulse = m_SmoothVelocityChange = Vector3f(0.0f, 0.0f, 0.0f);
            m_SmoothAngularImpulse = m_SmoothAngularVelocityChange = Vector3f(0.0f, 0.0f, 0.0f);
        }
        else
        {
            m_Body->setCollisionFlags(m_Body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // A target left over from the kinematic time must not place a body that is simulated
            // again.
            m_HasKinematicTarget = false;
        }
        ApplyMassProperties();
        // Triggers are separate objects in the broadphase, so the FilteringChanged call for the
        // actor's own object does not reach them.
        for (Shape* shape : m_Shapes)
        {
            if (shape->m_TriggerObject != nullptr)
                m_Scene.MarkFilteringChanged(*shape->m_TriggerObject);
        }
        FilteringChanged();
        WakeUp();
    }
}

void Actor::SetActorFlags(uint32_t flags)
{
    const uint32_t changed = flags ^ m_ActorFlags;
    m_ActorFlags = flags;
    // Other flags are just stored; a change of the collision flag also has to reach the pairs
    // Bullet already holds.
    if ((changed & kActorFlagDisableCollision) == 0)
        return;
    for (Shape* shape : m_Shapes)
    {
        if (shape->m_TriggerObject != nullptr)
            m_Scene.MarkFilteringChanged(*shape->m_TriggerObject);
    }
    FilteringChanged();
}

void Actor::ApplyGravity()
{
    if (m_Body == nullptr)
        return;
    if (m_BodyFlags & kBodyFlagDisableGravity)
    {
        // The flag keeps Bullet's world from giving the body its gravity again, for instance when
        // the world's gravity is set; the zero removes what the body has now.
        m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(btVector3(0, 0, 0));
    }
    else
    {
        m_Body->setFlags(m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(ToBullet(m_Scene.GetGravity()));
    }
}

void Actor::SetLinearDamping(float damping)
{
    // Damping is stored here and takes effect in ApplyDampingAndSmoothForces. Negative values
    // become 0, as they would speed the body up.
    if (RequireBody("Actor::SetLinearDamping"))
        m_LinearDamping = std::max(damping, 0.0f);
}

void Actor::SetAngularDamping(float damping)
{
    if (RequireBody("Actor::SetAngularDamping"))
        m_AngularDamping = std::max(damping, 0.0f);
}

void Actor::SetLinearVelocity(const Vector3f& velocity)
{
    if (!RequireMovable("Actor::SetLinearVelocity"))
        return;
    // The factor removes frozen axes: with y frozen, (3, 4, 5) is stored as (3, 0, 5).
    m_Body->setLinearVelocity(ToBullet(velocity) * m_Body->getLinearFactor());
    WakeUp();
}

Vector3f Actor::GetLinearVelocity() const
{
    return m_Body != nullptr ? FromBullet(m_Body->getLinearVelocity()) : Vector3f::zero;
}

void Actor::SetAngularVelocity(const Vector3f& velocity)
{
    if (!RequireMovable("Actor::SetAngularVelocity"))
        return;
    m_Body->setAngularVelocity(ToBullet(velocity) * m_Body->getAngularFactor());
    ClampAngularVelocity();
    WakeUp();
}

Vector3f Actor::GetAngularVelocity() const
{
    return m_Body != nullptr ? FromBullet(m_Body->getAngularVelocity()) : Vector3f::zero;
}

void Actor::SetMaxAngularVelocity(float velocity)
{
    if (RequireBody("Actor::SetMaxAngularVelocity"))
        m_MaxAngularVelocity = velocity;
}

float Actor::GetMaxAngularVelocity() const
{
    // A negative limit stands for the SDK's parameter, which is read on each call, so a later
    // change of the parameter applies to the actor too.
    return m_MaxAngularVelocity >= 0.0f ? m_MaxAngularVelocity : m_Scene.GetSDK().GetParameter(kParameterMaxAngularVelocity);
}

void Actor::SetSleepLinearVelocity(float velocity)
{
    if (RequireBody("Actor::SetSleepLinearVelocity"))
        m_SleepLinearVelocity = velocity;
}

float Actor::GetSleepLinearVelocity() const
{
    if (m_SleepLinearVelocity >= 0.0f)
        return m_SleepLinearVelocity;
    // The parameter holds the square of the speed, so 0.04 gives 0.2.
    return std::sqrt(m_Scene.GetSDK().GetParameter(kParameterDefaultSleepLinearVelocitySquared));
}

void Actor::SetSleepAngularVelocity(float velocity)
{
    if (RequireBody("Actor::SetSleepAngularVelocity"))
        m_SleepAngularVelocity = velocity;
}

float Actor::GetSleepAngularVelocity() const
{
    if (m_SleepAngularVelocity >= 0.0f)
        return m_SleepAngularVelocity;
    return std::sqrt(m_Scene.GetSDK().GetParameter(kParameterDefaultSleepAngularVelocitySquared));
}

void Actor::SetSolverIterationCount(uint32_t count)
{
    if (RequireBody("Actor::SetSolverIterationCount"))
        m_SolverIterationCount = std::clamp(count, 1u, 255u);
}

void Actor::WakeUp(float counter)
{
    if (!RequireBody("Actor::WakeUp"))
        return;
    // Forced, since Bullet's plain setter refuses to leave some activation states. The counter
    // becomes Bullet's rising timer in the same way as in the constructor.
    m_Body->forceActivationState(ACTIVE_TAG);
    m_Body->setDeactivationTime(std::max(0.0f, kSleepDelay - counter));
}

void Actor::PutToSleep()
{
    if (!RequireBody("Actor::PutToSleep"))
        return;
    m_Body->forceActivationState(ISLAND_SLEEPING);
    // The velocities are cleared so that the body does not resume its old motion when it wakes.
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
}

bool Actor::IsSleeping() const
{
    return RequireBody("Actor::IsSleeping") && m_Body->getActivationState() == ISLAND_SLEEPING;
}

// Static actors give false and leave the description untouched. The velocity limits are saved as
// stored, so a negative one still means the SDK's parameter in an actor made from the description.
bool Actor::SaveBodyToDesc(BodyDesc& desc) const
{
    if (m_Body == nullptr)
        return false;
    desc.massLocalPose = m_MassLocalPose;
    desc.massSpaceInertia = m_Inertia;
    desc.mass = m_Mass;
    desc.linearVelocity = GetLinearVelocity();
    desc.angularVelocity = GetAngularVelocity();
    // The reverse of WakeUp: the counter is what remains of kSleepDelay after the time Bullet has
    // counted, and 0 for a sleeping body.
    desc.wakeUpCounter = IsSleeping() ? 0.0f : std::max(0.0f, kSleepDelay - m_Body->getDeactivationTime());
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    desc.sleepLinearVelocity = m_SleepLinearVelocity;
    desc.sleepAngularVelocity = m_SleepAngularVelocity;
    desc.flags = m_BodyFlags;
    desc.solverIterationCount = m_SolverIterationCount;
    return true;
}

Vector3f Actor::GetPointVelocity(const Vector3f& worldPoint) const
{
    if (m_Body == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    // Bullet wants the point relative to the centre of mass and adds the spin's share to the
    // linear velocity: a spin of 2 about z gives a point 3 along x an extra 6 along y.
    return FromBullet(m_Body->getVelocityInLocalPoint(ToBullet(worldPoint) - m_Body->getCenterOfMassPosition()));
}

Vector3f Actor::GetLocalPointVelocity(const Vector3f& localPoint) const
{
    return GetPointVelocity(TransformPoint(GetGlobalPose(), localPoint));
}

// Has to run after whatever moves the actor, since Bullet knows nothing of the link between a
// trigger's object and the body.
void Actor::UpdateTriggerPoses()
{
    const Pose actorPose = GetGlobalPose();
    for (const Shape* shape : m_Shapes)
    {
        if (shape->m_TriggerObject == nullptr)
            continue;
        shape->m_TriggerObject->setWorldTransform(ToBullet(actorPose * shape->m_LocalPose));
        // Scene queries between steps find the trigger where it now is.
        if (shape->m_TriggerObject->getBroadphaseHandle() != nullptr)
            m_Scene.m_State->world.updateSingleAabb(shape->m_TriggerObject.get());
    }
}

// Bullet scales friction per axis of a body: the first solid shape with an anisotropic
// material sets the axis scales of the whole body, the friction across the direction of
// anisotropy falling to the material's first pair.
void Actor::UpdateAnisotropicFriction()
{
    for (const Shape* shape : m_Shapes)
    {
        if (shape->IsTrigger())
            continue;
        const Material* material = m_Scene.GetMaterialFromIndex(shape->GetMaterial());
        if (material == nullptr || (material->GetFlags() & kMaterialFlagAnisotropic) == 0)
            continue;
        const float across = std::max(material->GetDynamicFriction(), 0.0f);
        const float along = std::max(material->GetDynamicFrictionV(), 0.0f);
        const float largest = std::max(across, along);
        const Vector3f direction = NormalizeSafe(material->GetDirOfAnisotropy());
        // Without friction or a direction there is nothing to scale by, and the break leads to the
        // reset at the end, not to the next shape.
        if (largest <= 0.0f || direction == Vector3f(0.0f, 0.0f, 0.0f))
            break;
        const Vector3f axis = RotateVectorByQuat(BodyFromShapeLocal(shape->m_LocalPose).rotation, direction);
        const float acrossScale = across / largest;
        const float alongScale = along / largest;
        // Each scale blends from across to along by the square of the axis component, and the
        // squares add up to 1. Frictions of 0.2 across and 0.8 along give scales of 0.25 and 1: a
        // direction along x yields (1, 0.25, 0.25), and one halfway between x and y yields 0.625
        // on both and 0.25 on z.
        const btVector3 scales(acrossScale + (alongScale - acrossScale) * axis.x * axis.x,
                               acrossScale + (alongScale - acrossScale) * axis.y * axis.y,
                               acrossScale + (alongScale - acrossScale) * axis.z * axis.z);
        m_Object->setAnisotropicFriction(scales, btCollisionObject::CF_ANISOTROPIC_FRICTION);
        return;
    }
    // Undoes scales left from an earlier call once no shape asks for them.
    if (m_Object->hasAnisotropicFriction())
        m_Object->setAnisotropicFriction(btVector3(1, 1, 1), btCollisionObject::CF_ANISOTROPIC_FRICTION_DISABLED);
}

// Gives the body the velocity that would take it to the target in the step, so contacts see it
// moving: 0.1 away with a step of 0.02 gives 5. The world does not integrate kinematic bodies, so
// this alone does not move it. Needs a body and a positive time.
void Actor::SetKinematicVelocities(float timeStep)
{
    if (!m_HasKinematicTarget)
    {
        // Without a new target the actor stands still, and the velocity of the last move must not
        // linger.
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    btVector3 linear;
    btVector3 angular;
    btTransformUtil::calculateVelocity(m_Body->getWorldTransform(), ToBullet(m_KinematicTarget * m_MassLocalPose), timeStep,
                                       linear, angular);
    m_Body->setLinearVelocity(linear);
    m_Body->setAngularVelocity(angular);
}

// Places the actor exactly on the target, so no rounding from the velocities builds up. Meant for
// when a target is pending, since the stored pose is used without a check.
void Actor::ReachKinematicTarget()
{
    m_HasKinematicTarget = false;
    PlaceBody(m_KinematicTarget);
}

// Needs a body and a positive time step, as the gathered impulses are divided by it.
void Actor::ApplyDampingAndSmoothForces(float timeStep)
{
    // Damping of 0.5 over 0.02 keeps 0.99 of the velocity. Damping of 100 would give -1 and turn
    // the motion round, so the scale stops at 0.
    const float linearScale = std::max(0.0f, 1.0f - m_LinearDamping * timeStep);
    const float angularScale = std::max(0.0f, 1.0f - m_AngularDamping * timeStep);
    m_Body->setLinearVelocity(m_Body->getLinearVelocity() * linearScale);
    m_Body->setAngularVelocity(m_Body->getAngularVelocity() * angularScale);
    ClampAngularVelocity();

    const Vector3f zero(0.0f, 0.0f, 0.0f);
    if (m_SmoothImpulse != zero || m_SmoothVelocityChange != zero)
    {
        // An impulse spread over the step is a force of impulse / time. With a mass of 2, an
        // impulse of 4 and a velocity change of 1 make 4 + 2 = 6, or a force of 300 over 0.02.
        // Both sums are then cleared so that they act once.
        m_Body->applyCentralForce(ToBullet((m_SmoothImpulse + m_SmoothVelocityChange * m_Mass) / timeStep));
        m_SmoothImpulse = m_SmoothVelocityChange = zero;
    }
    if (m_SmoothAngularImpulse != zero || m_SmoothAngularVelocityChange != zero)
    {
        // The angular counterpart, where the inertia in world axes takes the place of the mass.
        m_Body->applyTorque(ToBullet((m_SmoothAngularImpulse + WorldInertiaTimes(m_SmoothAngularVelocityChange)) / timeStep));
        m_SmoothAngularImpulse = m_SmoothAngularVelocityChange = zero;
    }
}

// Shortens the spin and keeps its axis: a speed of 10 with a limit of 7 is scaled by 0.7. The
// world also calls it after the solver, just before the bodies are moved.
void Actor::ClampAngularVelocity()
{
    const float limit = GetMaxAngularVelocity();
    const btVector3 velocity = m_Body->getAngularVelocity();
    const float speed = velocity.length();
    if (speed > limit && speed > 0.0f)
        m_Body->setAngularVelocity(velocity * (limit / speed));
}

// Takes the largest inscribed radius among the skeletons of the non-trigger shapes. A result of 0
// means no swept collision, and one shape with the dynamic flag is enough to have the whole body
// swept against dynamic actors.
float Actor::GetSweptSphereRadius(bool& sweepsDynamic) const
{
    float radius = 0.0f;
    sweepsDynamic = false;
    for (const Shape* shape : m_Shapes)
    {
        if (shape->IsTrigger() || shape->GetCCDSkeleton() == nullptr)
            continue;
        radius = std::max(radius, shape->GetCCDSkeleton()->GetInscribedRadius());
        sweepsDynamic = sweepsDynamic || shape->GetFlag(kShapeFlagDynamicContinuous);
    }
    return radius;
}

// Counts first and simulates second, so the wheels all receive the same total, taken before the
// first of them is simulated. With three of four wheels touching, each gets 3, the one in the air
// included.
void Actor::SimulateWheels(float timeStep)
{
    uint32_t grounded = 0;
    bool any = false;
    for (const Shape* shape : m_Shapes)
    {
        if (const Wheel* wheel = shape->GetWheel())
        {
            any = true;
            grounded += wheel->GetContact() != nullptr ? 1u : 0u;
        }
    }
    if (!any)
        return;
    for (Shape* shape : m_Shapes)
    {
        if (Wheel* wheel = shape->GetWheel())
            wheel->Simulate(*shape, timeStep, grounded);
    }
}
}

/*
 * Keeps one kit actor in step with the component's saved fields and its Transform. Create puts the
 * actor into the main scene for an active object and into the inactive-body scene otherwise,
 * carrying its state when it moves between them. Setters write the field and the actor together,
 * and many accessors use the actor without a test, so they need Create to have succeeded. Outside
 * moves arrive through TransformChanged, while simulated poses leave through the fixed step;
 * m_PoseFromTransform tells that step which kinematic bodies already got their pose from the
 * Transform.
 */
#include "Runtime/Dynamics/Rigidbody.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/DynamicsConstants.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Log.h"

using PhysicsKit::Actor;
using PhysicsKit::ActorDesc;
using PhysicsKit::BodyDesc;
using PhysicsKit::Bounds;
using PhysicsKit::ForceMode;
using PhysicsKit::Pose;
using PhysicsKit::Scene;
using PhysicsKit::Shape;

namespace
{
constexpr float kSmallestMass = 1e-7f;
constexpr uint32_t kBodyFlagsOfNewActors = PhysicsKit::kBodyFlagEnergySleepTest | PhysicsKit::kBodyFlagFilterSleepVelocity;
constexpr TransferMetaFlags kConstraintsMetaFlags = 0x400001;
// Colliders collected from an actor's shapes stay on the stack up to this many bytes.
constexpr size_t kStackColliderBytes = 2000;

bool GameObjectIsActive(const Rigidbody& body)
{
    const Tamso::GameObject* gameObject = body.GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

AABB ToAABB(const Bounds& bounds)
{
    // Turns corners into centre and half size: (0, 0, 0) and (2, 4, 6) give the centre (1, 2, 3)
    // and the extent (1, 2, 3).
    return AABB((bounds.max + bounds.min) * 0.5f, (bounds.max - bounds.min) * 0.5f);
}

// The colliders of an actor's shapes, collected before any of them changes the shape list.
class ShapeColliders
{
public:
    explicit ShapeColliders(const Actor& actor)
        : m_Count(actor.GetShapeCount()), m_Heap(kMemTempAlloc)
    {
        Collider** slots = m_Stack;
        // With 8-byte pointers, 250 colliders fit on the stack and the 251st moves the list to the
        // heap.
        if (m_Count * sizeof(Collider*) > kStackColliderBytes)
        {
            m_Heap.resize_uninitialized(m_Count);
            slots = m_Heap.data();
        }
        for (size_t i = 0; i < m_Count; ++i)
            slots[i] = static_cast<Collider*>(actor.GetShapes()[i]->userData);
        m_Colliders = slots;
    }

    Collider** begin() const { return m_Colliders; }
    Collider** end() const { return m_Colliders + m_Count; }

private:
    Collider* m_Stack[kStackColliderBytes / sizeof(Collider*)];
    size_t m_Count;
    dynamic_array<Collider*, 16> m_Heap;
    // May point into this object's own m_Stack, so a copy of the object would refer to the
    // original's storage.
    Collider** m_Colliders = nullptr;
};

void ForwardBodyTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->TransformChanged(static_cast<uint32_t>(data.data));
}

void ForwardBodyAnimatorMove(Object* receiver, int, MessageData& data)
{
    // The message carries a pointer to the sender's data, through which ApplyAnimatorMove also
    // reports back that the move was handled.
    static_cast<Rigidbody*>(receiver)->ApplyAnimatorMove(*reinterpret_cast<AnimatorMoveData*>(data.data));
}
}

Rigidbody::Rigidbody(MemLabelId label, ObjectCreationMode mode) : Component(label, mode), m_DepthNode(this)
{
}

Rigidbody::~Rigidbody()
{
    // The colliders are not made again here, since the body they would have to ignore is going
    // away.
    ReleaseActor(false);
    m_DepthNode.RemoveFromList();
}

void Rigidbody::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &ForwardBodyTransformChanged, kMessageParamInt);
    RegisterMessageCallback(kClassID, kOnAnimatorMoveBuiltin, &ForwardBodyAnimatorMove, kMessageParamAnimatorMove);
}

template<class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", kMetaFlagEditableSetting);
    transfer.Transfer(m_Drag, "m_Drag", kMetaFlagEditableSetting);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", kMetaFlagEditableSetting);
    transfer.Transfer(m_UseGravity, "m_UseGravity", kMetaFlagEditableSetting);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", kConstraintsMetaFlags);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that a NaN mass is replaced too.
    if (!(m_Mass > kSmallestMass))
        m_Mass = kSmallestMass;
}

void Rigidbody::Create(bool inMainScene)
{
    // A body already in the wanted scene is left as it is, so this can be called on every awake.
    if (GetPhysicsSDK() == nullptr || (m_Actor != nullptr && m_InMainScene == inMainScene))
        return;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    BodyDesc body;
    body.wakeUpCounter = kWakeCounter;
    body.maxAngularVelocity = -1.0f;
    body.sleepLinearVelocity = -1.0f;
    body.sleepAngularVelocity = -1.0f;
    body.sleepEnergyThreshold = -1.0f;
    body.continuousMotionThreshold = 0.0f;
    body.sleepDamping = 0.0f;
    body.contactReportThreshold = FLT_MAX;
    // Without a manager the count falls back to 6.
    body.solverIterationCount = static_cast<uint32_t>(manager != nullptr ? manager->GetSolverIterationCount() : 6);
    body.flags = kBodyFlagsOfNewActors;
    ActorDesc desc;
    if (m_Actor != nullptr)
    {
        // Moving between the scenes: the state goes along, the pose too.
        m_Actor->SaveBodyToDesc(body);
        desc.globalPose = m_Actor->GetGlobalPose();
        // The pose and body state must be read before this, as it destroys the actor. The
        // colliders are made again without this body, because its new actor does not exist yet.
        ReleaseActor(true);
    }
    else
    {
        body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
        body.mass = m_Mass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        if (!m_UseGravity)
            body.flags |= PhysicsKit::kBodyFlagDisableGravity;
        if (m_IsKinematic)
            body.flags |= PhysicsKit::kBodyFlagKinematic;
        // The constraint bits are the kit's frozen flags themselves, so they need masking but no
        // translation.
        body.flags |= static_cast<uint32_t>(m_Constraints) & PhysicsKit::kBodyFlagFrozen;
    }
    // The description points to the local body, which therefore has to live until CreateActor
    // returns.
    desc.body = &body;
    desc.userData = this;
    Scene& scene = inMainScene ? GetPhysicsScene() : GetInactiveBodyScene();
    m_Actor = scene.CreateActor(desc);
    // Set even if the kit refused the actor. A later call still tries again, because the test at
    // the top also asks for an actor.
    m_InMainScene = inMainScene;
    // The contact group depends on the messages the object's components want, and a new actor does
    // not know it yet.
    if (m_Actor != nullptr && inMainScene)
    {
        if (const Tamso::GameObject* gameObject = GetGameObject())
            MessageMaskChanged(gameObject->GetSupportedMessages());
    }
    // The move above freed the node, and only a body in the main scene gets one.
    UpdateInterpolationNode();
}

void Rigidbody::ReleaseActor(bool restoreColliders)
{
    if (m_Actor != nullptr)
    {
        // The list is copied first because each ReleaseShape changes the actor's own list. It also
        // outlives the actor, so the colliders can still be reached for the second loop.
        const ShapeColliders colliders(*m_Actor);
        for (Collider* collider : colliders)
            collider->ReleaseShape();
        m_Actor->GetScene().ReleaseActor(*m_Actor);
        // Cleared before the colliders are made again, so that none of them can find the released
        // actor through this body.
        m_Actor = nullptr;
        if (restoreColliders)
        {
            for (Collider* collider : colliders)
                collider->CreateIgnoring(this);
        }
        FreeInterpolationNode();
        // No shape is left that was made with an older mode, so the applied mode can match the
        // field again.
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    // Done even without an actor: a body in a depth bucket would otherwise still be visited by the
    // write-back.
    m_DepthNode.RemoveFromList();
}

void Rigidbody::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Reached on activation as well, which is when an actor waiting in the inactive-body scene
    // moves to the main one.
    Create(GameObjectIsActive(*this));
    if (m_Actor == nullptr)
        return;
    // An actor just made from a disk load took its values from the fields in Create. In other
    // cases it may have existed before the fields changed, so they are all sent to it again.
    if ((awakeMode & kDidLoadFromDisk) == 0)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(GetCollisionDetectionMode());
        SetConstraints(static_cast<RigidbodyConstraints>(m_Constraints));
    }
    UpdateInterpolationNode();
    // Create does not read the Transform, so a fresh actor is placed here. An inactive body is
    // placed when it becomes active.
    if (GameObjectIsActive(*this))
        SetActorPoseFromTransform();
    if (!ActorIsKinematic())
        m_PoseFromTransform = 0;
    // The colliders below this object were made while the body's actor was absent or in the other
    // scene; this message has them made again.
    if ((awakeMode & kActivateAwakeFromLoad) != 0)
    {
        if (Transform* transform = GetGameObject()->GetTransform())
        {
            MessageData data;
            SendMessageToHierarchy(*transform, kForceRecreateCollider, data);
        }
    }
    // Comes last because the bucket needs an actor in the main scene.
    UpdateDepthBucket();
}

void Rigidbody::Reset()
{
    Super::Reset();
    if (m_Actor != nullptr)
    {
        SetMass(1.0f);
        SetAngularDrag(0.05f);
        SetDrag(0.0f);
        SetConstraints(kNoConstraints);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(kCollisionDetectionDiscrete);
    }
    else
    {
        // The setters write to the actor, so without one the fields are set directly. The two
        // collision detection fields are reset together, or the next SetCollisionDetectionMode
        // would compare with a stale mode.
        m_Mass = 1.0f;
        m_AngularDrag = 0.05f;
        m_Drag = 0.0f;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = 0;
        m_AppliedCollisionDetection = 0;
    }
    m_Interpolate = 0;
}

void Rigidbody::MessageMaskChanged(uint32_t mask)
{
    // The first bit wins: a mask of 0x3 gives group 2, which also reports staying contacts, 0x2
    // gives group 1 with enter and exit, and 0 gives no contact reports.
    if (m_Actor != nullptr)
        m_Actor->SetGroup((mask & 0x1) ? 2 : ((mask & 0x2) ? 1 : 0));
}

void Rigidbody::Deactivate(DeactivateOperation kind)
{
    Super::Deactivate(kind);
    // Moves the actor to the inactive-body scene instead of destroying it, so that velocity and
    // other body state are there on the next activation.
    if (kind != 3)
        Create(false);
    m_DepthNode.RemoveFromList();
}

void Rigidbody::SetActorPoseFromTransform()
{
    const Transform* transform = TransformOf(*this);
    if (m_Actor == nullptr || transform == nullptr)
        return;
    Pose pose;
    transform->GetPositionAndRotation(pose.position, pose.rotation);
    m_Actor->SetGlobalPose(pose);
    if (ActorIsKinematic())
    {
        // The move target is set along with the pose, so that the next step does not carry the
        // body towards an older target.
        m_Actor->MoveGlobalPose(pose);
        // Tells the fixed step not to write this pose back to the Transform it came from.
        m_PoseFromTransform = 1;
    }
}

void Rigidbody::FreeInterpolationNode()
{
    m_Interpolation.reset();
}

void Rigidbody::UpdateInterpolationNode()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The node exists exactly while all four conditions hold. An existing one is kept, since it
    // stores the previous pose that Interpolate blends from.
    if (m_Interpolate != 0 && m_InMainScene && m_Actor != nullptr && manager != nullptr)
    {
        if (m_Interpolation == nullptr)
        {
            m_Interpolation = TAMSO_NEW_OWNED(RigidbodyInterpolation, kMemPhysics)(this);
            manager->GetInterpolatedBodies().PushBack(m_Interpolation->node);
        }
        return;
    }
    FreeInterpolationNode();
}

void Rigidbody::UpdateDepthBucket()
{
    // Removed first because the depth may have changed since the body was filed, and because it
    // may no longer qualify at all.
    m_DepthNode.RemoveFromList();
    const Transform* transform = TransformOf(*this);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_InMainScene && m_Actor != nullptr && transform != nullptr && manager != nullptr)
        manager->AddToDepthBucket(transform->GetDepth(), m_DepthNode);
}

void Rigidbody::UpdateMassDistribution()
{
    // Setting the centre of mass, the inertia tensor or its rotation by hand switches this off, so
    // that later shape or mass changes do not overwrite those values.
    if (!m_AutomaticMassDistribution || m_Actor == nullptr)
        return;
    bool hasSolidShape = false;
    for (uint32_t i = 0; i < m_Actor->GetShapeCount(); ++i)
    {
        const Shape& shape = *m_Actor->GetShapes()[i];
        const Collider* collider = static_cast<const Collider*>(shape.userData);
        // Triggers and raycast colliders carry no mass. A shape without a collider counts as
        // solid.
        if (!shape.IsTrigger() && (collider == nullptr || collider->GetClassID() != ClassID(RaycastCollider)))
            hasSolidShape = true;
    }
    // Density 0 with a mass makes the kit spread that total over the shapes; SetDensity passes the
    // opposite pair. Without solid shapes, or if the kit refuses, the body gets its mass at the
    // origin with unit inertia.
    if (hasSolidShape && m_Actor->UpdateMassFromShapes(0.0f, m_Mass))
        return;
    m_Actor->SetMass(m_Mass);
    m_Actor->SetCMassOffsetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    m_Actor->SetCMassOffsetLocalOrientation(Quaternionf::identity());
    m_Actor->SetMassSpaceInertiaTensor(Vector3f(1.0f, 1.0f, 1.0f));
}

bool Rigidbody::ActorIsKinematic() const
{
    return m_Actor != nullptr && m_Actor->ReadBodyFlag(PhysicsKit::kBodyFlagKinematic);
}

void Rigidbody::WakeActor()
{
    m_Actor->WakeUp(kWakeCounter);
}

// A Transform moved by anything but the fixed step's write-back teleports the actor, or, for a
// kinematic one, places it and sets its move target.
void Rigidbody::TransformChanged(uint32_t flags)
{
    if (m_Actor == nullptr)
        return;
    const bool kinematic = ActorIsKinematic();
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool writingPoses = manager != nullptr && !manager->GetColliderTransformMessagesEnabled();
    // During a pose write-back an awake simulated body is itself the source of its pose. A
    // kinematic or sleeping one goes on, because a parent that was just written may have moved it.
    if (writingPoses && !kinematic && !m_Actor->IsSleeping())
        return;
    const Transform& transform = *TransformOf(*this);
    const bool position = (flags & TransformChangePosition) != 0;
    const bool rotation = (flags & TransformChangeRotation) != 0;
    const bool fromAnimation = (flags & 0x10) != 0;
    // A change of scale alone also takes the full pose, since scaling a parent can move its
    // children.
    if ((position && rotation) || (flags & TransformChangeScale) != 0)
    {
        Pose pose;
        transform.GetPositionAndRotation(pose.position, pose.rotation);
        if (kinematic)
        {
            // A move from animation sets only the target, so the body travels there during the
            // next step instead of jumping.
            if (!fromAnimation)
                m_Actor->SetGlobalPose(pose);
            m_Actor->MoveGlobalPose(pose);
            m_PoseFromTransform = 1;
        }
        else
        {
            m_Actor->SetGlobalPose(pose);
            // Keeps Interpolate from sliding the body between its old pose and the teleported one;
            // the flag is cleared by the next fixed step.
            if (m_Interpolation != nullptr)
                m_Interpolation->skipThisStep = 1;
        }
    }
    else if (position)
    {
        // Only the position goes to the actor, which keeps its own rotation; the branch below does
        // the reverse.
        const Vector3f worldPosition = transform.GetPosition();
        if (kinematic)
        {
            if (!fromAnimation)
                m_Actor->SetGlobalPosition(worldPosition);
            m_Actor->MoveGlobalPosition(worldPosition);
            m_PoseFromTransform = 1;
        }
        else
        {
            m_Actor->SetGlobalPosition(worldPosition);
            if (m_Interpolation != nullptr)
                m_Interpolation->skipThisStep = 1;
        }
    }
    else if (rotation)
    {
        const Quaternionf worldRotation = transform.GetRotation();
        if (kinematic)
        {
            if (!fromAnimation)
                m_Actor->SetGlobalOrientation(worldRotation);
            m_Actor->MoveGlobalOrientation(worldRotation);
            m_PoseFromTransform = 1;
        }
        else
        {
            m_Actor->SetGlobalOrientation(worldRotation);
            if (m_Interpolation != nullptr)
                m_Interpolation->skipThisStep = 1;
        }
    }
}

float Rigidbody::GetMass() const
{
    // Read from the actor and not from m_Mass, because SetDensity changes the actor's mass without
    // touching the field.
    return m_Actor->GetMass();
}

void Rigidbody::SetMass(float mass)
{
    m_Mass = mass;
    // In automatic mode the inertia has to follow the new mass, so the whole distribution is
    // worked out again; otherwise the values set by hand stay and the mass alone changes.
    if (m_AutomaticMassDistribution)
        UpdateMassDistribution();
    else
        m_Actor->SetMass(mass);
}

float Rigidbody::GetDrag() const
{
    return m_Actor->GetLinearDamping();
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    m_Actor->SetLinearDamping(drag);
}

float Rigidbody::GetAngularDrag() const
{
    return m_Actor->GetAngularDamping();
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    m_Actor->SetAngularDamping(drag);
}

bool Rigidbody::GetUseGravity() const
{
    return !m_Actor->ReadBodyFlag(PhysicsKit::kBodyFlagDisableGravity);
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (useGravity)
    {
        m_Actor->ClearBodyFlag(PhysicsKit::kBodyFlagDisableGravity);
        // A sleeping body would not start to fall by itself. Turning gravity off needs no such
        // wake.
        WakeActor();
    }
    else
    {
        m_Actor->RaiseBodyFlag(PhysicsKit::kBodyFlagDisableGravity);
    }
    m_UseGravity = useGravity;
}

bool Rigidbody::GetIsKinematic() const
{
    return ActorIsKinematic();
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (kinematic)
        m_Actor->RaiseBodyFlag(PhysicsKit::kBodyFlagKinematic);
    else
        m_Actor->ClearBodyFlag(PhysicsKit::kBodyFlagKinematic);
    m_IsKinematic = kinematic;
    // The interpolation node is checked again, and the pose flag is cleared until the Transform
    // next moves the body.
    UpdateInterpolationNode();
    m_PoseFromTransform = 0;
}

RigidbodyConstraints Rigidbody::GetConstraints() const
{
    // Collected from the actor flag by flag, which works because the constraint values equal the
    // kit's flag values.
    int constraints = 0;
    for (const uint32_t flag : {PhysicsKit::kBodyFlagFrozenPositionX, PhysicsKit::kBodyFlagFrozenPositionY, PhysicsKit::kBodyFlagFrozenPositionZ,
                                PhysicsKit::kBodyFlagFrozenRotationX, PhysicsKit::kBodyFlagFrozenRotationY, PhysicsKit::kBodyFlagFrozenRotationZ})
    {
        if (m_Actor->ReadBodyFlag(flag))
            constraints |= static_cast<int>(flag);
    }
    return static_cast<RigidbodyConstraints>(constraints);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints)
{
    // Wakes the body only if a lock is lifted, as it may now be free to move. Going from X and Y
    // locked to X alone wakes it; adding a lock does not.
    if ((m_Constraints & ~constraints & kFreezeAll) != 0)
        WakeActor();
    // All locks are cleared before the wanted ones are raised, since raising alone would never
    // remove one.
    m_Actor->ClearBodyFlag(PhysicsKit::kBodyFlagFrozen);
    m_Actor->RaiseBodyFlag(static_cast<uint32_t>(constraints) & PhysicsKit::kBodyFlagFrozen);
    m_Constraints = constraints & kFreezeAll;
}

bool Rigidbody::GetFreezeRotation() const
{
    // A body with just one or two rotation axes locked does not count as frozen.
    return (GetConstraints() & kFreezeRotation) == kFreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    // Starts from the actor's current locks so that the position locks survive the change.
    const int constraints = GetConstraints();
    SetConstraints(static_cast<RigidbodyConstraints>(freeze ? (constraints | kFreezeRotation)
                                                            : (constraints & ~kFreezeRotation)));
}

// Every shape of the body is made again with the new skeletons and flags.
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode)
{
    // Compared with the mode the shapes were made with, not with the saved field, because loading
    // can change the field while the shapes still have the old mode.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr)
        return;
    // Copied first, since making a shape again changes the list being walked.
    const ShapeColliders colliders(*m_Actor);
    for (Collider* collider : colliders)
        collider->RecreateShape();
}

void Rigidbody::SetInterpolation(RigidbodyInterpolationMode interpolation)
{
    m_Interpolate = static_cast<uint8_t>(interpolation);
    UpdateInterpolationNode();
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor->GetLinearVelocity();
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    m_Actor->SetLinearVelocity(velocity);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor->GetAngularVelocity();
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    m_Actor->SetAngularVelocity(velocity);
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor->GetCMassLocalPosition();
}

void Rigidbody::SetCenterOfMass(const Vector3f& centre)
{
    m_Actor->SetCMassOffsetLocalPosition(centre);
    // Without this, the next SetMass would replace the chosen centre with one worked out from the
    // shapes.
    m_AutomaticMassDistribution = false;
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    return m_Actor->GetCMassGlobalPosition();
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return m_Actor->GetMassSpaceInertiaTensor();
}

void Rigidbody::SetInertiaTensor(const Vector3f& inertia)
{
    m_AutomaticMassDistribution = false;
    // Every component must be clearly positive. NaN fails the comparison as well, so it is refused
    // with the same error.
    if (inertia.x > FLT_EPSILON && inertia.y > FLT_EPSILON && inertia.z > FLT_EPSILON)
        m_Actor->SetMassSpaceInertiaTensor(inertia);
    else
        ErrorStringWithID("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
}

Quaternionf Rigidbody::GetInertiaTensorRotation() const
{
    return m_Actor->GetCMassLocalOrientation();
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_AutomaticMassDistribution = false;
    m_Actor->SetCMassOffsetLocalOrientation(rotation);
}

float Rigidbody::GetMaxAngularVelocity() const
{
    return m_Actor->GetMaxAngularVelocity();
}

void Rigidbody::SetMaxAngularVelocity(float velocity)
{
    m_Actor->SetMaxAngularVelocity(velocity);
}

int Rigidbody::GetSolverIterationCount() const
{
    return static_cast<int>(m_Actor->GetSolverIterationCount());
}

void Rigidbody::SetSolverIterationCount(int count)
{
    // Clamped before the conversion, as a negative count would turn into a huge unsigned one: both
    // 0 and -3 become 1.
    m_Actor->SetSolverIterationCount(static_cast<uint32_t>(std::max(count, 1)));
}

float Rigidbody::GetSleepVelocity() const
{
    return m_Actor->GetSleepLinearVelocity();
}

void Rigidbody::SetSleepVelocity(float velocity)
{
    m_Actor->SetSleepLinearVelocity(velocity);
}

float Rigidbody::GetSleepAngularVelocity() const
{
    return m_Actor->GetSleepAngularVelocity();
}

void Rigidbody::SetSleepAngularVelocity(float velocity)
{
    m_Actor->SetSleepAngularVelocity(velocity);
}

bool Rigidbody::GetDetectCollisions() const
{
    // Without an actor the answer is the default, true.
    return m_Actor == nullptr || !m_Actor->ReadActorFlag(PhysicsKit::kActorFlagDisableCollision);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    // The setting lives in the actor's flag and has no field, so without an actor the call has no
    // effect.
    if (m_Actor == nullptr)
        return;
    if (detect)
        m_Actor->ClearActorFlag(PhysicsKit::kActorFlagDisableCollision);
    else
        m_Actor->RaiseActorFlag(PhysicsKit::kActorFlagDisableCollision);
}

bool Rigidbody::GetUseConeFriction() const
{
    return m_Actor == nullptr || !m_Actor->ReadActorFlag(PhysicsKit::kActorFlagForceConeFriction);
}

void Rigidbody::SetUseConeFriction(bool use)
{
    if (m_Actor == nullptr)
        return;
    if (use)
        m_Actor->ClearActorFlag(PhysicsKit::kActorFlagForceConeFriction);
    else
        m_Actor->RaiseActorFlag(PhysicsKit::kActorFlagForceConeFriction);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor->GetGlobalPosition();
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (ActorIsKinematic())
    {
        m_Actor->SetGlobalPosition(position);
        // The target moves with the pose; an older one would pull the body away again in the next
        // step.
        m_Actor->MoveGlobalPosition(position);
        // The pose came from a call and not from the Transform, so the fixed step has to write it
        // back.
        m_PoseFromTransform = 0;
        return;
    }
    // Marks a teleport, which must not be drawn as movement from the previous pose.
    if (m_Interpolation != nullptr)
        m_Interpolation->skipThisStep = 1;
    m_Actor->SetGlobalPosition(position);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor->GetGlobalOrientation();
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (ActorIsKinematic())
    {
        m_Actor->SetGlobalOrientation(rotation);
        m_Actor->MoveGlobalOrientation(rotation);
        m_PoseFromTransform = 0;
        return;
    }
    if (m_Interpolation != nullptr)
        m_Interpolation->skipThisStep = 1;
    m_Actor->SetGlobalOrientation(rotation);
}

void Rigidbody::AddForce(const Vector3f& force, ForceMode mode)
{
    // Forces and torques are dropped for a kinematic body, which moves by its targets alone. The
    // same holds for the four methods that follow.
    if (!ActorIsKinematic())
        m_Actor->AddForce(force, mode);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, ForceMode mode)
{
    if (!ActorIsKinematic())
        m_Actor->AddLocalForce(force, mode);
}

void Rigidbody::AddTorque(const Vector3f& torque, ForceMode mode)
{
    if (!ActorIsKinematic())
        m_Actor->AddTorque(torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, ForceMode mode)
{
    if (!ActorIsKinematic())
        m_Actor->AddLocalTorque(torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, ForceMode mode)
{
    if (!ActorIsKinematic())
        m_Actor->AddForceAtPos(force, position, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, ForceMode mode)
{
    // Lowering the origin tilts the push upwards. An explosion level with the body and a modifier
    // of 1 pushes as if it came from one unit below.
    const Vector3f shifted = position - Vector3f(0.0f, upwardsModifier, 0.0f);
    Vector3f closest;
    float squaredDistance;
    // The distance for the falloff is measured from the true position; the lowered origin affects
    // only the direction and the point the force acts on.
    ClosestPointOnBounds(position, closest, squaredDistance);
    if (upwardsModifier != 0.0f)
    {
        float ignored;
        ClosestPointOnBounds(shifted, closest, ignored);
    }
    float falloff = 1.0f;
    // With radius 10 and a distance of 4, the falloff is 0.6, so a force of 100 acts as 60; from
    // the radius outwards it is 0. A radius of almost zero gives full force at any distance.
    if (radius > 1e-5f)
        falloff = 1.0f - std::clamp(std::sqrt(squaredDistance) / radius, 0.0f, 1.0f);
    const Vector3f offset = closest - shifted;
    const float length = Magnitude(offset);
    // When the closest point coincides with the lowered origin there is no direction to normalize,
    // and the push goes straight up.
    const Vector3f direction = length > 1e-5f ? offset / length : Vector3f(0.0f, 1.0f, 0.0f);
    AddForceAtPosition(direction * force * falloff, closest, mode);
}

void Rigidbody::ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& squaredDistance) const
{
    // A body without shapes has no bounds, so its centre of mass stands in for them.
    if (m_Actor->GetShapeCount() == 0)
    {
        closest = m_Actor->GetCMassGlobalPosition();
        squaredDistance = SqrMagnitude(closest - point);
        return;
    }
    squaredDistance = std::numeric_limits<float>::infinity();
    for (uint32_t i = 0; i < m_Actor->GetShapeCount(); ++i)
    {
        Vector3f candidate;
        float candidateDistance;
        // Uses each shape's world-aligned box, so the point can lie off the real surface of a
        // round or rotated shape.
        ClosestPointOnAABB(point, ToAABB(m_Actor->GetShapes()[i]->GetWorldBounds()), candidate, candidateDistance);
        if (candidateDistance < squaredDistance)
        {
            squaredDistance = candidateDistance;
            closest = candidate;
        }
    }
}

Vector3f Rigidbody::GetPointVelocity(const Vector3f& worldPoint) const
{
    return m_Actor->GetPointVelocity(worldPoint);
}

Vector3f Rigidbody::GetRelativePointVelocity(const Vector3f& localPoint) const
{
    return m_Actor->GetLocalPointVelocity(localPoint);
}

void Rigidbody::SetDensity(float density)
{
    // The saved mass is not updated, so a later mass update from m_Mass replaces this result.
    if (m_Actor != nullptr)
        m_Actor->UpdateMassFromShapes(density, 0.0f);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (ActorIsKinematic())
    {
        // Unlike SetPosition, this sets only the target, and the body travels there during the
        // next step.
        m_Actor->MoveGlobalPosition(position);
        m_PoseFromTransform = 0;
        return;
    }
    // The teleport flag is not set here, so an interpolated body is drawn moving smoothly to the
    // new place.
    m_Actor->SetGlobalPosition(position);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (ActorIsKinematic())
    {
        // As in MovePosition, a kinematic body gets a target and any other body turns at once.
        m_Actor->MoveGlobalOrientation(rotation);
        m_PoseFromTransform = 0;
        return;
    }
    m_Actor->SetGlobalOrientation(rotation);
}

void Rigidbody::Sleep()
{
    m_Actor->PutToSleep();
}

void Rigidbody::WakeUp()
{
    WakeActor();
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor->IsSleeping();
}

void Rigidbody::ApplyAnimatorMove(AnimatorMoveData& data)
{
    // The first receiver to apply the move marks it as handled, so that it is not applied twice.
    if (m_Actor == nullptr || data.hasBeenHandled)
        return;
    if (ActorIsKinematic())
    {
        SetPosition(m_Actor->GetGlobalPosition() + data.positionDelta);
        SetRotation(data.rotation);
    }
    else
    {
        const Quaternionf rotation = m_Actor->GetGlobalOrientation();
        // The conjugate is the inverse only for a unit quaternion, which a rotation is.
        const Quaternionf inverse = Conjugate(rotation);
        // The frame's movement times the inverse frame time gives the velocity the animation
        // wants, here in the body's own axes.
        const Vector3f a = RotateVectorByQuat(inverse, data.positionDelta * GetTimeManager().GetInvDeltaTime());
        const Vector3f b = RotateVectorByQuat(inverse, m_Actor->GetLinearVelocity());
        const float w = data.gravityWeight;
        // Sideways and forward speed come from the animation, while the vertical part is blended
        // by the gravity weight. With a weight of 0.25, a falling speed of -4 and an animated
        // speed of 2, the result is -1 + 1.5 = 0.5.
        const Vector3f local(a.x, w * b.y + (1.0f - w) * a.y, a.z);
        if (!m_Actor->ReadBodyFlag(PhysicsKit::kBodyFlagDisableGravity))
            AddForce(-(1.0f - w) * GetPhysicsManager().GetGravity(), PhysicsKit::kForceModeForce);
        // The blend was made in the body's axes, so it is turned back into world space with the
        // rotation read before MoveRotation changes it.
        m_Actor->SetLinearVelocity(RotateVectorByQuat(rotation, local));
        MoveRotation(data.rotation);
    }
    data.hasBeenHandled = true;
}

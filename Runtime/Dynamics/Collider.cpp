/*
 * Turns a collider's settings and Transform into a physics shape and keeps the two in step.
 * Loading, enabling and messages lead to the virtual Create, whose shape description reaches
 * FinalizeCreate; that joins it to a rigid body's actor or to a new static actor. From then on the
 * user data links everything: a shape's points to its collider, a body's actor's to its Rigidbody,
 * and a null one on the actor marks a static actor that belongs to the collider. Much of the code
 * branches on that null, so the shape must be released through ReleaseShape, which knows both
 * cases.
 */
#include "Runtime/Dynamics/Collider.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "Platform/PhysicsKit/CCDSkeleton.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/DynamicsConstants.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

using PhysicsKit::Actor;
using PhysicsKit::ActorDesc;
using PhysicsKit::Bounds;
using PhysicsKit::CCDSkeleton;
using PhysicsKit::Pose;
using PhysicsKit::ShapeDesc;
using PhysicsKit::SimpleTriangleMesh;

namespace
{
// TransferEnabled in the header passes the same value for this field; the two have to stay equal,
// or the flag's metadata would differ between colliders.
constexpr TransferMetaFlags kEnabledMetaFlags = 0x101;

const char kCouldNotCreateActor[] = "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

// Without a physics manager the answer is true, so triggers are then created without the
// raycast-skip flag.
bool RaycastsHitTriggers()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager == nullptr || manager->GetRaycastsHitTriggers();
}

// A body's first Rigidbody, when it is not the one ignored and its game object is active.
Rigidbody* UsableBody(const Tamso::GameObject& gameObject, const Rigidbody* ignore)
{
    Rigidbody* body = static_cast<Rigidbody*>(gameObject.QueryComponentDerivedFrom(ClassID(Rigidbody)));
    if (body == nullptr || body == ignore || !gameObject.IsActive())
        return nullptr;
    return body;
}

// Writes the same value FinalizeCreate puts in the description's group. A collider without a shape
// needs nothing, as it reads the layer when its shape is made.
void ForwardLayersChanged(Object* receiver, int, MessageData&)
{
    Collider& collider = *static_cast<Collider*>(receiver);
    if (collider.GetShape() != nullptr)
        collider.GetShape()->SetGroup(static_cast<uint16_t>(collider.GetGameObject()->GetLayer()));
}

// Unlike RecreateShape, this also builds a shape where there was none, for example after an
// earlier creation failed.
void ForwardRecreate(Object* receiver, int, MessageData&)
{
    Collider& collider = *static_cast<Collider*>(receiver);
    const Tamso::GameObject* gameObject = collider.GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive() && collider.GetEnabled())
        collider.Create(nullptr);
}

// The cast to unsigned lets the flags be tested as bits, including kShapeChanged, which is the top
// bit and would make a 32-bit int negative.
void ForwardColliderTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Collider*>(receiver)->TransformChanged(static_cast<uint32_t>(data.data));
}
}

Collider::Collider(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
}

// A virtual call from a destructor runs this class's ReleaseShape, not an override in a derived
// collider, whose part is already destroyed by now.
Collider::~Collider()
{
    ReleaseShape();
}

void Collider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnLayersChanged, &ForwardLayersChanged);
    RegisterMessageCallback(kClassID, kForceRecreateCollider, &ForwardRecreate);
    RegisterMessageCallback(kClassID, kOnTransformChanged, &ForwardColliderTransformChanged, kMessageParamInt);
}

// The order of these calls is the order of the serialized fields. Align follows the two one-byte
// flags so that whatever a derived collider transfers next starts on an aligned position.
template<class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material", kMetaFlagEditableSetting);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", kMetaFlagEditableSetting);
    transfer.Transfer(m_Enabled, "m_Enabled", kEnabledMetaFlags);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Collider)

bool Collider::ShouldHaveShape() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive() && m_Enabled;
}

void Collider::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (!ShouldHaveShape())
    {
        ReleaseShape();
        return;
    }
    // A shape that survived a reload is kept, and the freshly loaded material and trigger flag are
    // pushed into it. A new shape needs neither step, since FinalizeCreate reads both fields
    // itself.
    if (m_Shape != nullptr)
    {
        if (SupportsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    EnsureShape();
}

// Completes a description that already holds the geometry, then creates the shape. Each failing
// exit leaves m_Shape as it was, so callers have to look at GetShape to learn whether it worked.
void Collider::FinalizeCreate(ShapeDesc& desc, bool applyMaterial, const Rigidbody* ignore)
{
    if (GetPhysicsSDK() == nullptr)
        return;
    if (m_IsTrigger)
    {
        desc.flags |= PhysicsKit::kShapeFlagTrigger;
        if (!RaycastsHitTriggers())
            desc.flags |= PhysicsKit::kShapeFlagRaycastSkip;
    }
    Rigidbody* body = FindAttachedRigidbody(ignore);
    // ColliderOfShape casts this pointer back to a Collider, so it must be the collider itself and
    // nothing else.
    desc.userData = this;
    if (applyMaterial)
        desc.materialIndex = GetMaterialIndex();
    desc.group = static_cast<uint16_t>(GetGameObject()->GetLayer());
    // Checked before any actor or skeleton is made, so this exit has nothing to release.
    if (!desc.IsValid())
    {
        ErrorStringWithID(kIllegalColliderParameters, GetInstanceID());
        return;
    }

    if (body == nullptr)
    {
        ActorDesc actorDesc;
        actorDesc.shapes.push_back(&desc);
        Actor* actor = GetPhysicsScene().CreateActor(actorDesc);
        if (actor == nullptr)
        {
            ErrorStringWithID(kCouldNotCreateActor, GetInstanceID());
            return;
        }
        // The actor was described with exactly one shape, so the first entry is this collider's.
        m_Shape = actor->GetShapes()[0];
        // The actor description carried no pose, so the shape is moved to the Transform here. Both
        // this call and MessageMaskChanged work on m_Shape and have to come after it is set.
        UpdateStaticPose();
        MessageMaskChanged(GetGameObject()->GetSupportedMessages());
        return;
    }

    // A skeleton made here belongs to the shape; without a shape it goes again.
    if (body->GetCollisionDetectionMode() != kCollisionDetectionDiscrete)
    {
        if (body->GetCollisionDetectionMode() == kCollisionDetectionContinuousDynamic)
            desc.flags |= PhysicsKit::kShapeFlagDynamicContinuous;
        // The result may be null, as it is from the base class; ReleaseSkeleton accepts null on
        // the exits below.
        desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
    }
    body->Create(true);
    Actor* actor = body->GetActor();
    if (actor == nullptr)
    {
        ErrorString(kCouldNotCreateActor);
        ReleaseSkeleton(desc.ccdSkeleton);
        return;
    }
    if (!GetShapeLocalPose(*TransformOf(*this), *TransformOf(*body), desc.localPose))
    {
        ReleaseSkeleton(desc.ccdSkeleton);
        return;
    }
    m_Shape = actor->CreateShape(desc);
    if (m_Shape == nullptr)
    {
        ReleaseSkeleton(desc.ccdSkeleton);
        return;
    }
    // Triggers and raycast colliders leave the body's mass properties alone. For the others the
    // actor's own current mass is handed back in, rather than a density.
    if (!m_IsTrigger && GetClassID() != ClassID(RaycastCollider))
        actor->UpdateMassFromShapes(0.0f, actor->GetMass());
}

// Tests the collider's own game object first, then climbs from the parent. An unusable body
// doesn't end the climb: if the parent's body is the ignored one and the grandparent has an active
// body, the grandparent's is returned. Null means the collider belongs on a static actor.
Rigidbody* Collider::FindAttachedRigidbody(const Rigidbody* ignore) const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    if (Rigidbody* body = UsableBody(*gameObject, ignore))
        return body;
    const Transform* transform = gameObject->GetTransform();
    for (const Transform* walk = transform != nullptr ? transform->GetParent() : nullptr; walk != nullptr;
         walk = walk->GetParent())
    {
        if (const Tamso::GameObject* ancestor = walk->GetGameObject())
        {
            if (Rigidbody* body = UsableBody(*ancestor, ignore))
                return body;
        }
    }
    return nullptr;
}

// Can still return null, either because the collider should have no shape or because Create
// failed.
PhysicsKit::Shape* Collider::EnsureShape()
{
    if (m_Shape == nullptr && ShouldHaveShape())
        Create(nullptr);
    return m_Shape;
}

// Calls Create even when a shape exists, so that the shape can move off the ignored body;
// EnsureShape would keep the old one.
void Collider::CreateIgnoring(const Rigidbody* ignore)
{
    if (ShouldHaveShape())
        Create(ignore);
}

// Tells which body the shape is on now, while FindAttachedRigidbody tells which one it belongs on.
// TransformChanged compares the two.
Rigidbody* Collider::GetAttachedRigidbody() const
{
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->GetActor().userData) : nullptr;
}

void Collider::ReleaseSkeleton(CCDSkeleton* skeleton) const
{
    if (skeleton != nullptr && GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->ReleaseCCDSkeleton(*skeleton);
}

void Collider::ReleaseShape()
{
    if (m_Shape == nullptr)
        return;
    // Skeleton and actor are read from the shape first, because the shape can't be asked once it
    // is released.
    CCDSkeleton* skeleton = m_Shape->GetCCDSkeleton();
    Actor& actor = m_Shape->GetActor();
    // A body's actor lives on and loses just this shape. A static actor was made for this shape
    // alone and goes as a whole.
    if (actor.userData != nullptr)
        actor.ReleaseShape(*m_Shape);
    else
        actor.GetScene().ReleaseActor(actor);
    // Released after the shape, so that no live shape refers to a freed skeleton.
    ReleaseSkeleton(skeleton);
    m_Shape = nullptr;
}

// Does nothing without a shape, so an inactive or disabled collider doesn't gain one here.
void Collider::RecreateShape()
{
    if (m_Shape == nullptr)
        return;
    ReleaseShape();
    Create(nullptr);
}

void Collider::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    ReleaseShape();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // Stored before EnsureShape, which decides by it: after disabling, the shape is released and
    // none is made; after enabling, a new one is built if the game object is active.
    m_Enabled = enabled;
    ReleaseShape();
    EnsureShape();
}

void Collider::SetIsTrigger(bool trigger)
{
    // Kept even without a shape, for FinalizeCreate to read later.
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    m_Shape->SetFlag(PhysicsKit::kShapeFlagTriggerOnEnter, trigger);
    m_Shape->SetFlag(PhysicsKit::kShapeFlagTriggerOnLeave, trigger);
    m_Shape->SetFlag(PhysicsKit::kShapeFlagTriggerOnStay, trigger);
    // Set just for a trigger while raycasts are configured to pass triggers by; in the other cases
    // the flag is cleared, which also undoes an earlier trigger state.
    m_Shape->SetFlag(PhysicsKit::kShapeFlagRaycastSkip, trigger && !RaycastsHitTriggers());
    UpdateAttachedRigidbodyMass();
}

AABB Collider::GetBounds()
{
    if (m_Shape != nullptr)
    {
        const Bounds bounds = m_Shape->GetWorldBounds();
        // Converts corners to centre and extents: a minimum of 1 and a maximum of 5 on an axis
        // give centre 3 and extent 2.
        return AABB((bounds.max + bounds.min) * 0.5f, (bounds.max - bounds.min) * 0.5f);
    }
    const Transform* transform = TransformOf(*this);
    return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

bool Collider::GetShapeLocalPose(const Transform& own, const Transform& body, Pose& pose)
{
    // On the body's own game object the offset is the default pose, with no rounding from
    // inverting and multiplying.
    if (&own == &body)
    {
        pose = Pose();
        return true;
    }
    Pose ownPose;
    own.GetPositionAndRotation(ownPose.position, ownPose.rotation);
    Pose bodyPose;
    body.GetPositionAndRotation(bodyPose.position, bodyPose.rotation);
    // Expresses the collider's world pose in the body's frame: with an unrotated body at x = 10
    // and a collider at x = 12, the local x is 2. Both positions are world positions, so scaling
    // between the two objects is already part of the distance.
    pose = PhysicsKit::Inverse(bodyPose) * ownPose;
    if (PhysicsKit::IsFinite(pose))
        return true;
    ErrorString("Invalid parameter because it was infinity or nan.");
    return false;
}

// Like GetShapeLocalPose, but for a shape centred on localCentre. It has no shortcut for a shared
// Transform, because the centre still offsets the shape there.
bool Collider::ComputeRelativePose(const Transform& own, const Transform& body, const Vector3f& localCentre, Pose& pose)
{
    Pose ownPose;
    ownPose.position = own.TransformPoint(localCentre);
    ownPose.rotation = own.GetRotation();
    Pose bodyPose;
    body.GetPositionAndRotation(bodyPose.position, bodyPose.rotation);
    pose = PhysicsKit::Inverse(bodyPose) * ownPose;
    if (PhysicsKit::IsFinite(pose))
        return true;
    ErrorString("Invalid parameter because it was infinity or nan.");
    return false;
}

void Collider::TransformChanged(uint32_t flags)
{
    // Handles reparenting alone, since only that flag passes; a shape is rebuilt just when the new
    // ancestry leads to a different body.
    if (m_Shape == nullptr || (flags & TransformChangeParent) == 0)
        return;
    if (GetAttachedRigidbody() != FindAttachedRigidbody(nullptr))
        RecreateShape();
}

// The shape takes its new size before the body's mass follows it, so that the mass frame is
// the new shape's.
void Collider::FollowTransform(uint32_t flags)
{
    if (m_Shape == nullptr)
        return;
    Rigidbody* body = GetAttachedRigidbody();
    if (body != nullptr)
    {
        Pose pose;
        if (GetShapeLocalPose(*TransformOf(*this), *TransformOf(*body), pose))
            m_Shape->SetLocalPose(pose);
    }
    else
    {
        UpdateStaticPose();
    }
    if ((flags & TransformChangeScale) != 0)
        ScaleChanged();
    // On the body's own game object a plain move carries body and shape together, so the mass
    // distribution changes only with scale or geometry. On a child object any change may shift the
    // shape relative to the body.
    if (body != nullptr && (body->GetGameObject() != GetGameObject() || (flags & (TransformChangeScale | kShapeChanged)) != 0))
        UpdateAttachedRigidbodyMass();
}

// Needs an existing shape, as does SetWorldPoseFromCenter; neither tests for null.
void Collider::UpdateStaticPose()
{
    const Transform& transform = *TransformOf(*this);
    Pose pose;
    transform.GetPositionAndRotation(pose.position, pose.rotation);
    m_Shape->SetGlobalPose(pose);
}

void Collider::SetWorldPoseFromCenter(const Vector3f& localCentre)
{
    const Transform& transform = *TransformOf(*this);
    Pose pose;
    pose.position = transform.TransformPoint(localCentre);
    pose.rotation = transform.GetRotation();
    m_Shape->SetGlobalPose(pose);
}

CCDSkeleton* Collider::CreateCCDSkeleton(float)
{
    return nullptr;
}

// The mesh description only points at the caller's arrays, which must stay valid during the call.
// The caller takes over the returned skeleton, normally by giving it to a shape; null comes back
// without an SDK.
CCDSkeleton* Collider::CreateSkeletonFromMesh(const Vector3f* points, uint32_t pointCount, const uint32_t* triangles,
                                              uint32_t triangleCount) const
{
    SimpleTriangleMesh mesh;
    mesh.points = points;
    mesh.pointCount = pointCount;
    mesh.triangles = triangles;
    mesh.triangleCount = triangleCount;
    return GetPhysicsSDK() != nullptr ? GetPhysicsSDK()->CreateCCDSkeleton(mesh) : nullptr;
}

void Collider::MessageMaskChanged(uint32_t mask)
{
    if (m_Shape == nullptr || m_Shape->GetActor().userData != nullptr)
        return;
    // Bit 0 wins over bit 1: masks 1 and 3 give group 2, mask 2 gives group 1, and mask 4 gives
    // group 0.
    m_Shape->GetActor().SetGroup((mask & 0x1) ? 2 : ((mask & 0x2) ? 1 : 0));
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
    {
        ErrorStringWithID(("Setting the Material property is not supported for Colliders of type " + GetClassName() + ".").c_str(),
                          GetInstanceID());
    }
    // Assigned before the shape is updated, because GetMaterialIndex reads this member.
    m_Material = material;
    if (m_Shape != nullptr)
        m_Shape->SetMaterial(GetMaterialIndex());
}

// Index 0 stands in for a missing material or one with a negative index. The sign is tested before
// the cast, which would turn -1 into 65535.
uint16_t Collider::GetMaterialIndex() const
{
    const PhysicMaterial* material = m_Material;
    if (material == nullptr || material->GetMaterialIndex() < 0)
        return 0;
    return static_cast<uint16_t>(material->GetMaterialIndex());
}

void Collider::UpdateAttachedRigidbodyMass()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}

void Collider::UpdateCCDSkeleton()
{
    // A non-null body also proves that m_Shape exists, which the lines below rely on.
    const Rigidbody* body = GetAttachedRigidbody();
    if (body == nullptr || body->GetCollisionDetectionMode() == kCollisionDetectionDiscrete)
        return;
    CCDSkeleton* old = m_Shape->GetCCDSkeleton();
    // The new skeleton goes in before the old one is released, so the shape never holds a freed
    // pointer.
    m_Shape->SetCCDSkeleton(CreateCCDSkeleton(0.5f));
    ReleaseSkeleton(old);
}

void Collider::ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& squaredDistance)
{
    squaredDistance = std::numeric_limits<float>::infinity();
    if (m_Shape != nullptr)
    {
        const Bounds bounds = m_Shape->GetWorldBounds();
        ClosestPointOnAABB(point, AABB((bounds.max + bounds.min) * 0.5f, (bounds.max - bounds.min) * 0.5f), closest,
                           squaredDistance);
        return;
    }
    // Without a shape the Transform's position counts as the whole bounds: if it lies 3 and 4
    // units away on two axes, the squared distance is 25.
    closest = TransformOf(*this)->GetPosition();
    squaredDistance = SqrMagnitude(closest - point);
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit)
{
    if (m_Shape == nullptr)
        return false;
    // An infinite length becomes FLT_MAX, so the kit gets a finite number.
    const float distance = std::isinf(maxDistance) ? FLT_MAX : maxDistance;
    PhysicsKit::RaycastHit kitHit;
    // On a miss hit is left untouched; callers may read it only after a true result.
    if (!m_Shape->Raycast(ray.origin, ray.direction, distance, kitHit))
        return false;
    hit = ConvertRayHit(kitHit, this);
    return true;
}

Collider* ColliderOfShape(const PhysicsKit::Shape* shape)
{
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

/*
 * Keeps a collider's Box2D fixtures in step with its game object, transform and rigid body. A
 * primitive's Create goes through BeginPrimitiveShapes, which destroys the old fixtures and finds
 * the body, then through CreateFixtures, which attaches the new ones and remembers the local pose.
 * TransformChanged later uses that pose and the kind of body to decide whether a rebuild is
 * needed. The fixture list and the ground body flag belong together: the flag must describe the
 * present fixtures until DestroyFixtures has released them.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scene/TransformTypes.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
// Bits of the mask that TransformChanged receives. Several can be set at once: 0x21 is a new
// parent together with a new position.
constexpr uint32_t kPositionChanged = 1;
constexpr uint32_t kRotationChanged = 2;
constexpr uint32_t kScaleChanged = 8;
constexpr uint32_t kParentChanged = 0x20;

// The message's integer carries the change mask. The cast relies on InitializeClass registering
// this handler for Collider2D's class ID.
void ForwardCollider2DTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Collider2D*>(receiver)->TransformChanged(static_cast<uint32_t>(data.GetInt()));
}

// The game object's first rigid body when it can carry fixtures now: not the ignored one, on an
// active game object, with a body.
Rigidbody2D* UsableRigidbody(const Tamso::GameObject& gameObject, const Rigidbody2D* ignore)
{
    Rigidbody2D* rigidbody = static_cast<Rigidbody2D*>(gameObject.QueryComponentDerivedFrom(ClassID(Rigidbody2D)));
    if (rigidbody == nullptr || rigidbody == ignore || !gameObject.IsActive() || rigidbody->GetBody() == nullptr)
        return nullptr;
    return rigidbody;
}

// Friction and restitution of the collider's material, else of the settings' default, else the
// built-in ones.
void ApplySurface(const PPtr<PhysicsMaterial2D>& material, b2FixtureDef& definition)
{
    // Null when no material is assigned, which leads to the default below.
    const PhysicsMaterial2D* surface = material;
    if (surface == nullptr)
    {
        if (const Physics2DSettings* settings = GetPhysics2DSettingsPtr())
            surface = settings->GetDefaultMaterial();
    }
    definition.friction = surface != nullptr ? surface->GetFriction() : PhysicsMaterial2D::kDefaultFriction;
    definition.restitution = surface != nullptr ? surface->GetBounciness() : PhysicsMaterial2D::kDefaultBounciness;
}
}

Collider2D::Collider2D(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_Fixtures(kMemPhysics)
{
}

Collider2D::~Collider2D()
{
    DestroyFixtures();
    // The listener's contact records hold plain pointers to colliders, so the pairs with this one
    // must be dropped before its memory goes.
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->RemoveCollider(*this);
}

void Collider2D::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &ForwardCollider2DTransformChanged, kMessageParamInt);
}

template<class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    // Pads after the bool, so that the fields a derived collider transfers after its Super call
    // start aligned.
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Collider2D)

b2Vec2 Collider2D::ToBodySpace(const Matrix4x4f& colliderToBody, const Vector3f& lossyScale, const Vector2f& point)
{
    // The scale is applied here because the matrix holds only rotation and translation. Under a
    // scale of (2, 3) the point (1, 1) becomes (2, 3, 0) before the matrix moves it; the resulting
    // z is dropped.
    const Vector3f result = colliderToBody.MultiplyPoint3(Vector3f(lossyScale.x * point.x, lossyScale.y * point.y, 0.0f));
    return b2Vec2(result.x, result.y);
}

float Collider2D::AngleAboutZ(const Matrix4x4f& colliderToBody)
{
    Quaternionf rotation;
    MatrixToQuaternion(colliderToBody, rotation);
    return QuaternionToEuler(rotation).z;
}

Transform* Collider2D::GetOwnTransform() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

bool Collider2D::IsGameObjectActiveForShapes() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

void Collider2D::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The enabled state is not tested here: CreateFixtures refuses a disabled collider, after
    // Create has cleared the old fixtures.
    if (IsGameObjectActiveForShapes())
        Create(nullptr);
}

void Collider2D::Reset()
{
    Super::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
}

void Collider2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    DestroyFixtures();
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->DestroyCollisionsForCollider(*this);
}

void Collider2D::AddToManager()
{
    // Fixtures that already exist, for example from AwakeAfterLoad, are kept and not built twice.
    if (m_Fixtures.empty())
        Create(nullptr);
}

void Collider2D::RemoveFromManager()
{
    DestroyFixtures();
}

bool Collider2D::BeginPrimitiveShapes(const Rigidbody2D* ignore, b2Body*& body, Matrix4x4f& colliderToBody,
                                      Vector3f& lossyScale)
{
    // Must come before FindAttachedBody, which overwrites the ground body flag that
    // DestroyFixtures needs to release the old fixtures from the right body.
    DestroyFixtures();
    if (!IsGameObjectActiveForShapes())
        return false;
    FindAttachedBody(ignore, body, colliderToBody);
    lossyScale = GetOwnTransform()->GetWorldScaleLossy();
    return true;
}

bool Collider2D::FindAttachedBody(const Rigidbody2D* ignore, b2Body*& body, Matrix4x4f& colliderToBody)
{
    Tamso::GameObject& gameObject = *GetGameObject();
    Transform& transform = *gameObject.GetTransform();
    // A body on the same game object shares the collider's space, hence the identity matrix. When
    // that body is ignored or not usable, the search goes on with the parents.
    if (Rigidbody2D* own = UsableRigidbody(gameObject, ignore))
    {
        colliderToBody.SetIdentity();
        body = own->GetBody();
        m_AttachedToGroundBody = false;
        return false;
    }
    for (Transform* ancestor = transform.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        const Tamso::GameObject* ancestorObject = ancestor->GetGameObject();
        Rigidbody2D* rigidbody = ancestorObject != nullptr ? UsableRigidbody(*ancestorObject, ignore) : nullptr;
        if (rigidbody == nullptr)
            continue;
        // Collider to world, then world to body, both without scale because the shapes have it
        // applied to their points. Without rotation, a collider at (12, 1) under a body at (10, 0)
        // gets a translation of (2, 1).
        Matrix4x4f worldToBody;
        ancestor->GetWorldToLocalMatrixNoScale(worldToBody);
        Vector3f position;
        Quaternionf rotation;
        transform.GetPositionAndRotation(position, rotation);
        Matrix4x4f colliderToWorld;
        colliderToWorld.SetTranslationRotation(position, rotation);
        Matrix4x4f::MultiplyAffine(worldToBody, colliderToWorld, colliderToBody);
        body = rigidbody->GetBody();
        m_AttachedToGroundBody = false;
        return false;
    }
    // The ground body's space is taken as world space, so the collider's world pose goes into the
    // shape itself. This is why TransformChanged rebuilds such a collider on every move.
    transform.GetLocalToWorldMatrixNoScale(colliderToBody);
    body = GetPhysics2DGroundBody();
    m_AttachedToGroundBody = true;
    return true;
}

bool Collider2D::CreateFixtures(const b2FixtureDef& definition, b2Body* body, const b2Shape* const* shapes, int shapeCount)
{
    // The active state is tested again for callers that did not come through BeginPrimitiveShapes;
    // the enabled state is tested only here.
    if (!IsGameObjectActiveForShapes() || !GetEnabled() || body == nullptr)
        return false;
    // A copy, so the caller's template stays unchanged while surface, density, user data and
    // sensor flag are filled in.
    b2FixtureDef fixtureDefinition = definition;
    ApplySurface(m_Material, fixtureDefinition);
    fixtureDefinition.density = 1.0f;
    fixtureDefinition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtureDefinition.isSensor = m_IsTrigger;
    if (shapes != nullptr)
    {
        m_Fixtures.reserve(shapeCount);
        for (int i = 0; i < shapeCount; ++i)
        {
            fixtureDefinition.shape = shapes[i];
            // Box2D clones the shape, so a caller may pass one that lives on its stack.
            m_Fixtures.push_back(body->CreateFixture(&fixtureDefinition));
        }
    }
    else
    {
        m_Fixtures.push_back(body->CreateFixture(&fixtureDefinition));
    }
    // Runs once after the whole set is attached, so the mass data reflects every new fixture. The
    // ground body has no rigid body to update.
    if (Rigidbody2D* rigidbody = RigidbodyOfBody(*body))
        rigidbody->UpdateMassData();
    CacheLocalPose();
    return true;
}

void Collider2D::DestroyFixtures()
{
    // Without a world the fixture pointers are not followed, only forgotten below.
    if (!m_Fixtures.empty() && GetPhysics2DWorld() != nullptr)
    {
        // Box2D requires a fixture to be destroyed through the body that owns it, and the flag
        // tells which body that is.
        if (m_AttachedToGroundBody)
        {
            b2Body* ground = GetPhysics2DGroundBody();
            for (b2Fixture* fixture : m_Fixtures)
                ground->DestroyFixture(fixture);
        }
        else if (b2Body* body = m_Fixtures[0]->GetBody(); Rigidbody2D* rigidbody = RigidbodyOfBody(*body))
        {
            for (b2Fixture* fixture : m_Fixtures)
                body->DestroyFixture(fixture);
            rigidbody->UpdateMassData();
        }
    }
    // Read before the list is cleared, so the manager is told only when fixtures were really given
    // up.
    const bool hadFixtures = !m_Fixtures.empty();
    m_Fixtures.clear_dealloc();
    if (hadFixtures)
    {
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->InvalidateCollisionsForCollider(*this);
    }
    m_AttachedToGroundBody = false;
}

void Collider2D::Recreate(const Rigidbody2D* ignore)
{
    if (IsGameObjectActiveForShapes() && GetEnabled())
        Create(ignore);
    else
        DestroyFixtures();
}

void Collider2D::TransformChanged(uint32_t flags)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    // With transform messages switched off the change is dropped; nothing is remembered for later.
    if (manager == nullptr || !manager->GetTransformMessagesEnabled())
        return;
    if ((flags & kParentChanged) != 0)
    {
        // A new parent alone forces a rebuild only if it leads to another rigid body. Moving from
        // one parent without a body to another gives null on both sides, and the remaining flags
        // decide.
        if (FindRigidbody2DInParents(*GetGameObject(), nullptr) != GetAttachedRigidbody())
        {
            Create(nullptr);
            return;
        }
    }
    // Scale is part of the shapes' dimensions and no body transform can supply it, so a change
    // needs new fixtures.
    if ((flags & kScaleChanged) != 0)
    {
        Create(nullptr);
        return;
    }
    if ((flags & (kPositionChanged | kRotationChanged)) == 0)
        return;
    // World poses on the ground body go stale with any move. Fixtures of a body on the same game
    // object move with it and need nothing. Under a parent's body only a change of the collider's
    // own local pose counts, so moving that parent does not trigger a rebuild.
    if (m_AttachedToGroundBody)
        Create(nullptr);
    else if (GetGameObject()->QueryComponentDerivedFrom(ClassID(Rigidbody2D)) != nullptr)
        return;
    else if (HasLocalPoseChanged())
        Create(nullptr);
}

bool Collider2D::HasLocalPoseChanged() const
{
    // No fixture has been created yet, so there is no pose to compare with and a rebuild is due.
    if (!m_LocalPoseCached)
        return true;
    const Transform& transform = *GetOwnTransform();
    const Vector3f& position = transform.GetLocalPosition();
    const Quaternionf& rotation = transform.GetLocalRotation();
    // An exact comparison without tolerance: the smallest change of a component counts.
    return position.x != m_CachedLocalPosition.x || position.y != m_CachedLocalPosition.y ||
           position.z != m_CachedLocalPosition.z || rotation.x != m_CachedLocalRotation.x ||
           rotation.y != m_CachedLocalRotation.y || rotation.z != m_CachedLocalRotation.z ||
           rotation.w != m_CachedLocalRotation.w;
}

void Collider2D::CacheLocalPose()
{
    const Transform& transform = *GetOwnTransform();
    m_CachedLocalPosition = transform.GetLocalPosition();
    m_CachedLocalRotation = transform.GetLocalRotation();
    m_LocalPoseCached = true;
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    // Also guards the access to the first fixture below. One fixture is enough, since
    // CreateFixtures puts a whole set on one body.
    if (m_AttachedToGroundBody || m_Fixtures.empty())
        return nullptr;
    return RigidbodyOfBody(*m_Fixtures[0]->GetBody());
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (!IsGameObjectActiveForShapes())
        return false;
    const b2Vec2 worldPoint(point.x, point.y);
    for (const b2Fixture* fixture : m_Fixtures)
    {
        // Box2D takes the point in world space and uses the body's transform to bring it into the
        // shape's space.
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), worldPoint))
            return true;
    }
    return false;
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    // The sensor flag is handed over when a fixture is created, so existing ones are replaced.
    // Otherwise the stored value waits for the next Create.
    if (IsGameObjectActiveForShapes() && GetEnabled())
        Create(nullptr);
}

Rigidbody2D* FindRigidbody2DInParents(Tamso::GameObject& gameObject, const Rigidbody2D* excluded)
{
    for (Transform* transform = gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        const Tamso::GameObject* current = transform->GetGameObject();
        // An inactive object is passed over, but the walk continues with its parents.
        if (current == nullptr || !current->IsActive())
            continue;
        Rigidbody2D* rigidbody = static_cast<Rigidbody2D*>(current->QueryComponentDerivedFrom(ClassID(Rigidbody2D)));
        if (rigidbody != nullptr && rigidbody != excluded)
            return rigidbody;
    }
    return nullptr;
}

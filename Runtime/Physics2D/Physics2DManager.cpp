#include "Runtime/Physics2D/Physics2DManager.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Prefetch.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr float kSmallestAngularSpeed = 1e-5f;
// How many poses ahead of the write-back each stage of its memory requests runs.
constexpr size_t kPosesAhead = 8;

// The process's 2D world and what hangs on it; all null outside InitializePhysics2D and
// CleanupPhysics2D. The world is declared last, to go first: it refers to the filter and the
// listener.
struct Physics2DState
{
    OwnedPtr<Physics2DManager, kMemPhysics> manager;
    ContactFilter2D filter;
    OwnedPtr<CollisionListener2D, kMemPhysics> listener;
    OwnedPtr<b2World, kMemPhysics> world;
    b2Body* groundBody = nullptr;
};

Physics2DState s_State;

void Physics2DFixedUpdateHook()
{
    if (s_State.manager != nullptr)
        s_State.manager->FixedUpdate();
}

void Physics2DDynamicUpdateHook()
{
    if (s_State.manager != nullptr)
        s_State.manager->DynamicUpdate();
}

void Physics2DResetInterpolationsHook()
{
    if (s_State.manager != nullptr)
        s_State.manager->ResetInterpolations();
}

// EulerToQuaternion of (0, 0, angle), whose turns about x and y multiply out exactly.
Quaternionf RotationAboutZ(float angle)
{
    return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

// Asks the memory, without waiting, for what the write-back reads of a body: its flags, transform
// and sweep, which come ahead of its velocity.
void PrefetchBodyPose(const b2Body& body)
{
    PrefetchLine(&body);
    PrefetchLine(reinterpret_cast<const char*>(&body.GetLinearVelocity()) - 1);
}

// The body's pose at the transform's depth.
Vector3f BodyPosition(const b2Body& body, const Transform& transform)
{
    const b2Vec2& position = body.GetPosition();
    return Vector3f(position.x, position.y, transform.GetPosition().z);
}

// The rotation about z of the pose's body angle, made again only when the angle has changed.
const Quaternionf& PoseRotationAboutZ(Rigidbody2DPose& pose, float angle)
{
    const uint32_t bits = std::bit_cast<uint32_t>(angle);
    if (!pose.hasRotationAboutZ || bits != pose.angleBits)
    {
        pose.rotationAboutZ = RotationAboutZ(angle);
        pose.angleBits = bits;
        pose.hasRotationAboutZ = true;
    }
    return pose.rotationAboutZ;
}

// Whether a pose written back is announced to the game object's components.
enum class PoseNotice
{
    kMessage,
    // No class takes "OnTransformChanged": the transforms are only marked changed.
    kUnheard
};

void SetPose(Transform& transform, const Vector3f& position, const Quaternionf& rotation, PoseNotice notice)
{
    if (notice == PoseNotice::kMessage)
        transform.SetPositionAndRotation(position, rotation);
    else
        transform.SetPositionAndRotationUnheard(position, rotation);
}

void WriteBack(Rigidbody2DPose& pose, PoseNotice notice)
{
    const b2Body& body = *pose.body;
    Transform& transform = *pose.transform;
    // The body's pose at the transform's depth. The transform keeps its turns about x and y; a
    // rotation about z alone, as 2D bodies almost always have, is the body's angle at once.
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    const b2Vec2& bodyPosition = body.GetPosition();
    position = Vector3f(bodyPosition.x, bodyPosition.y, position.z);
    if (rotation.x == 0.0f && rotation.y == 0.0f)
    {
        SetPose(transform, position, PoseRotationAboutZ(pose, body.GetAngle()), notice);
        return;
    }
    Vector3f euler = QuaternionToEuler(rotation);
    euler.z = body.GetAngle();
    SetPose(transform, position, EulerToQuaternion(euler), notice);
}
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const Collider2D* colliderA = ColliderOfFixture(*fixtureA);
    const Collider2D* colliderB = ColliderOfFixture(*fixtureB);
    if (colliderA == nullptr || colliderB == nullptr || !colliderA->GetEnabled() || !colliderB->GetEnabled())
        return false;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (settings == nullptr)
        return true;
    const uint32_t layerA = colliderA->GetGameObject()->GetLayer();
    const uint32_t layerB = colliderB->GetGameObject()->GetLayer();
    return (settings->GetLayerCollisionMask(static_cast<int>(layerA)) & (1u << layerB)) != 0;
}

Physics2DManager::Physics2DManager() : m_ColliderClassIDs(kMemPhysics), m_Poses(kMemPhysics)
{
    Object::FindAllDerivedClasses(ClassID(Collider2D), m_ColliderClassIDs, 1);
}

void Physics2DManager::SetTransformMessageEnabled(bool enabled)
{
    MessageHandler& handler = GetMessageHandler();
    handler.SetMessageEnabled(ClassID(Rigidbody2D), kOnTransformChanged.messageID, enabled);
    for (const int classID : m_ColliderClassIDs)
        handler.SetMessageEnabled(classID, kOnTransformChanged.messageID, enabled);
    m_TransformMessagesEnabled = enabled;
}

void Physics2DManager::InvalidateCollisionsForCollider(Collider2D& collider)
{
    if (s_State.listener != nullptr)
        s_State.listener->InvalidateCollider(collider);
}

void Physics2DManager::DestroyCollisionsForCollider(Collider2D& collider)
{
    if (s_State.listener != nullptr)
        s_State.listener->RemoveCollider(collider);
}

void Physics2DManager::FixedUpdate()
{
    for (auto* node = m_InterpolationList.Begin(); node != m_InterpolationList.End(); node = node->GetNext())
    {
        Rigidbody2DInterpolation& record = *node->GetOwner();
        record.poseSetExternally = 0;
        const b2Body* body = record.owner->GetBody();
        const Transform* transform = TransformOf(*record.owner);
        if (body == nullptr || transform == nullptr || record.owner->GetInterpolation() != kRigidbody2DInterpolate)
            continue;
        record.previousPosition = BodyPosition(*body, *transform);
        record.previousRotation = RotationAboutZ(body->GetAngle());
    }

    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const int velocityIterations = settings != nullptr ? settings->GetVelocityIterations() : Physics2DSettings::kDefaultVelocityIterations;
    const int positionIterations = settings != nullptr ? settings->GetPositionIterations() : Physics2DSettings::kDefaultPositionIterations;
    s_State.world->Step(GetTimeManager().GetFixedDeltaTime(), velocityIterations, positionIterations);

    SetTransformMessageEnabled(false);
    WriteBackPoses();
    SetTransformMessageEnabled(true);

    const bool wasBlocked = IsImmediateDestroyBlocked();
    SetImmediateDestroyBlocked(true);
    s_State.listener->ProcessContacts();
    SetImmediateDestroyBlocked(wasBlocked);
}

void Physics2DManager::AddPose(Rigidbody2D& rigidbody)
{
    if (rigidbody.m_PoseIndex >= 0 || rigidbody.GetBody() == nullptr)
        return;
    Rigidbody2DPose& pose = m_Poses.push_back(Rigidbody2DPose());
    pose.body = rigidbody.GetBody();
    pose.gameObject = rigidbody.GetGameObject();
    pose.transform = pose.gameObject != nullptr ? pose.gameObject->GetTransform() : nullptr;
    pose.owner = &rigidbody;
    rigidbody.m_PoseIndex = static_cast<int>(m_Poses.size()) - 1;
}

void Physics2DManager::RemovePose(Rigidbody2D& rigidbody)
{
    const int index = rigidbody.m_PoseIndex;
    if (index < 0)
        return;
    rigidbody.m_PoseIndex = -1;
    if (static_cast<size_t>(index) + 1 != m_Poses.size())
    {
        m_Poses[index] = m_Poses.back();
        m_Poses[index].owner->m_PoseIndex = index;
    }
    m_Poses.pop_back();
}

void Physics2DManager::WriteBackPoses()
{
    // The bodies, transforms, game objects and component lists lie spread over the heap. The
    // memory is asked for them a few poses ahead of the write-back, in stages: the body first,
    // then for an awake body its transform and game object, then the component list whose
    // address the game object holds, so that each read finds what the stage before asked for.
    // Only the lines the write-back and the transform's message send touch are asked for, to
    // leave the memory free for those.
    // With the 2D classes off, often no class at all takes "OnTransformChanged" (nothing else
    // listens to the transforms): no send could reach a component then, so none is made, and
    // the game objects and component lists are left alone.
    const PoseNotice notice = GetMessageHandler().HasReceiverClasses(kOnTransformChanged.messageID)
                                  ? PoseNotice::kMessage
                                  : PoseNotice::kUnheard;
    const size_t count = m_Poses.size();
    const auto askForBody = [this](size_t index) { PrefetchBodyPose(*m_Poses[index].body); };
    const auto askForObjects = [this, notice](size_t index) {
        const Rigidbody2DPose& pose = m_Poses[index];
        if (!pose.body->IsAwake() || pose.transform == nullptr)
            return;
        pose.transform->PrefetchPose();
        if (notice == PoseNotice::kMessage && pose.gameObject != nullptr)
            pose.gameObject->PrefetchMessageData();
    };
    const auto askForComponents = [this, notice](size_t index) {
        const Rigidbody2DPose& pose = m_Poses[index];
        if (notice == PoseNotice::kMessage && pose.body->IsAwake() && pose.gameObject != nullptr)
        {
            const Tamso::GameObject::Container& components = pose.gameObject->GetComponentContainer();
            PrefetchArray(components.data(), components.size());
        }
    };
    for (size_t i = 0; i < std::min(count, 3 * kPosesAhead); ++i)
        askForBody(i);
    for (size_t i = 0; i < std::min(count, 2 * kPosesAhead); ++i)
        askForObjects(i);
    for (size_t i = 0; i < std::min(count, kPosesAhead); ++i)
        askForComponents(i);
    for (size_t i = 0; i < count; ++i)
    {
        if (i + 3 * kPosesAhead < count)
            askForBody(i + 3 * kPosesAhead);
        if (i + 2 * kPosesAhead < count)
            askForObjects(i + 2 * kPosesAhead);
        if (i + kPosesAhead < count)
            askForComponents(i + kPosesAhead);
        Rigidbody2DPose& pose = m_Poses[i];
        if (pose.body->IsAwake() && pose.transform != nullptr)
            WriteBack(pose, notice);
    }
}

void Physics2DManager::DynamicUpdate()
{
    SetTransformMessageEnabled(false);

    const TimeManager& time = GetTimeManager();
    const float elapsed = static_cast<float>(time.GetCurTime()) - static_cast<float>(time.GetFixedTime());
    const float ratio = elapsed / time.GetFixedDeltaTime();
    const float t = ratio < 0.0f ? 0.0f : std::min(1.0f, ratio);
    for (auto* node = m_InterpolationList.Begin(); node != m_InterpolationList.End(); node = node->GetNext())
    {
        const Rigidbody2DInterpolation& record = *node->GetOwner();
        const b2Body* body = record.owner->GetBody();
        Transform* transform = TransformOf(*record.owner);
        if (record.poseSetExternally != 0 || body == nullptr || transform == nullptr || !body->IsAwake())
            continue;
        const Vector3f current = BodyPosition(*body, *transform);
        switch (record.owner->GetInterpolation())
        {
            case kRigidbody2DInterpolate:
                transform->SetPositionAndRotation(record.previousPosition * (1.0f - t) + current * t,
                                                  QuaternionSlerp(record.previousRotation,
                                                                  RotationAboutZ(body->GetAngle()), t));
                break;
            case kRigidbody2DExtrapolate:
            {
                const b2Vec2& velocity = body->GetLinearVelocity();
                const float angularVelocity = body->GetAngularVelocity();
                const float angle = std::abs(angularVelocity) > kSmallestAngularSpeed
                                        ? body->GetAngle() + angularVelocity * elapsed
                                        : body->GetAngle();
                transform->SetPositionAndRotation(current + Vector3f(velocity.x * elapsed, velocity.y * elapsed, 0.0f),
                                                  RotationAboutZ(angle));
                break;
            }
            default:
                break;
        }
    }

    SetTransformMessageEnabled(true);
}

void Physics2DManager::ResetInterpolations()
{
    for (auto* node = m_InterpolationList.Begin(); node != m_InterpolationList.End(); node = node->GetNext())
    {
        const Rigidbody2DInterpolation& record = *node->GetOwner();
        const b2Body* body = record.owner->GetBody();
        Transform* transform = TransformOf(*record.owner);
        if (body == nullptr || transform == nullptr || !body->IsAwake())
            continue;
        transform->SetPositionAndRotationSafeWithoutNotification(BodyPosition(*body, *transform),
                                                                 RotationAboutZ(body->GetAngle()));
    }
}

void InitializePhysics2D()
{
    s_State.manager = TAMSO_NEW_OWNED(Physics2DManager, kMemPhysics)();
    Seams::Set<IPhysics2D>(s_State.manager.get());

    s_State.world = TAMSO_NEW_OWNED(b2World, kMemPhysics)(b2Vec2(0.0f, -9.81f));
    s_State.listener = TAMSO_NEW_OWNED(CollisionListener2D, kMemPhysics)();
    s_State.world->SetContactListener(s_State.listener.get());
    s_State.world->SetContactFilter(&s_State.filter);

    const b2BodyDef groundDefinition;
    s_State.groundBody = s_State.world->CreateBody(&groundDefinition);

    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physics2DInterpolate = &Physics2DDynamicUpdateHook;
    hooks.physics2DFixedUpdate = &Physics2DFixedUpdateHook;
    hooks.physics2DResetInterpolations = &Physics2DResetInterpolationsHook;
}

void CleanupPhysics2D()
{
    DestroyOwned(s_State.world);
    s_State.groundBody = nullptr;
    DestroyOwned(s_State.listener);
    Seams::Set<IPhysics2D>(nullptr);
    DestroyOwned(s_State.manager);
}

Physics2DManager* GetPhysics2DManager()
{
    return s_State.manager.get();
}

b2World* GetPhysics2DWorld()
{
    return s_State.world.get();
}

b2Body* GetPhysics2DGroundBody()
{
    return s_State.groundBody;
}

CollisionListener2D* GetCollisionListener2D()
{
    return s_State.listener.get();
}

Collider2D* ColliderOfFixture(const b2Fixture& fixture)
{
    // Box2D offers the user data of mutable objects only; reading it changes nothing.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

Rigidbody2D* RigidbodyOfBody(const b2Body& body)
{
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body&>(body).GetUserData().pointer);
}

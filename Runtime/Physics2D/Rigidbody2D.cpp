/*
 * Keeps one Box2D body in step with a component's settings and its transform. The settings live in
 * the member fields, so they can be changed without a body; Create copies them into a new one, and
 * the setters store the value first and then pass it to a body that exists. Velocity, forces and
 * sleep state belong to the body alone and go with it in Cleanup. Mass needs care: Box2D derives
 * its own from the fixtures, so UpdateMassData puts m_Mass back after changes that make it
 * recompute.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr float kMaximumDrag = 1000000.0f;
constexpr float kMaximumGravityScale = 1000000.0f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.017453292f;
// Stands in for a shape's inertia when fixtures supply none: a mass of 2 gets an inertia of 20.
constexpr float kInertiaPerMassWithoutFixtures = 10.0f;
// Bits of the flags that TransformChanged receives; several may be set at once.
constexpr uint32_t kPositionChanged = 1;
constexpr uint32_t kRotationChanged = 2;
constexpr uint32_t kScaleChanged = 8;

void ForwardBody2DTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody2D*>(receiver)->TransformChanged(static_cast<uint32_t>(data.GetInt()));
}

// The joints on the body, collected first: cleaning one up changes the body's joint list.
void CollectJoints(b2Body& body, dynamic_array<Joint2D*>& joints)
{
    for (b2JointEdge* edge = body.GetJointList(); edge != nullptr; edge = edge->next)
        joints.push_back(JointOfB2Joint(*edge->joint));
}

float ClampMass(float mass)
{
    // The lower bound is above zero, so a mass of 0 becomes 0.0001 and the body still responds to
    // forces.
    return std::clamp(mass, Rigidbody2D::kMinimumMass, Rigidbody2D::kMaximumMass);
}

float ClampDrag(float drag)
{
    return std::clamp(drag, 0.0f, kMaximumDrag);
}

float ClampGravityScale(float scale)
{
    // Negative scales are allowed and push the body against gravity.
    return std::clamp(scale, -kMaximumGravityScale, kMaximumGravityScale);
}
}

Rigidbody2D::Rigidbody2D(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
}

Rigidbody2D::~Rigidbody2D()
{
    // Does nothing when Deactivate has already removed the body.
    Cleanup();
}

void Rigidbody2D::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &ForwardBody2DTransformChanged, kMessageParamInt);
}

template<class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    // The flags and modes above are single bytes, five in all, so the stream is padded before
    // whatever follows.
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody2D)

void Rigidbody2D::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    const Tamso::GameObject* gameObject = GetGameObject();
    // An inactive object gets no body here; it is made on a later awake with the object active.
    if (gameObject != nullptr && gameObject->IsActive() && m_Body == nullptr)
        Create();
    // In the other modes the fields may have changed under a living body, so they are pushed to it
    // again. The setters bring their side effects: SetIsKinematic wakes the body, and stops it
    // when it is kinematic.
    if ((awakeMode & (kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad)) == 0 && m_Body != nullptr)
    {
        m_Mass = ClampMass(m_Mass);
        UpdateMassData();
        m_LinearDrag = ClampDrag(m_LinearDrag);
        m_AngularDrag = ClampDrag(m_AngularDrag);
        m_Body->SetLinearDamping(m_LinearDrag);
        m_Body->SetAngularDamping(m_AngularDrag);
        SetGravityScale(m_GravityScale);
        SetIsKinematic(m_IsKinematic);
        SetFixedAngle(m_FixedAngle);
        m_Body->SetBullet(m_CollisionDetection == kCollisionDetection2DContinuous);
        SetSleepMode(GetSleepMode());
    }
    // Colliders look for their body when they are built, so they are rebuilt now that this one can
    // be found.
    if ((awakeMode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        RecreateAttachedColliders();
}

void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = ClampMass(m_Mass);
    m_LinearDrag = ClampDrag(m_LinearDrag);
    m_AngularDrag = ClampDrag(m_AngularDrag);
    m_GravityScale = ClampGravityScale(m_GravityScale);
    // The modes are unsigned bytes, so only the upper end needs a test. An unknown value falls
    // back to the default, which for sleeping is 1, not 0.
    if (m_Interpolate > kRigidbody2DExtrapolate)
        m_Interpolate = kRigidbody2DInterpolateNone;
    if (m_SleepingMode > kRigidbody2DStartAsleep)
        m_SleepingMode = kRigidbody2DStartAwake;
    if (m_CollisionDetection > kCollisionDetection2DContinuous)
        m_CollisionDetection = kCollisionDetection2DDiscrete;
}

void Rigidbody2D::Reset()
{
    Super::Reset();
    // The same values as the member initializers in the header. Only fields change here; an
    // existing body keeps its settings until they are pushed to it.
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = kRigidbody2DInterpolateNone;
    m_SleepingMode = kRigidbody2DStartAwake;
    m_CollisionDetection = kCollisionDetection2DDiscrete;
}

void Rigidbody2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // Velocity is not held in a field, so a body made on reactivation starts at rest.
    Cleanup();
}

void Rigidbody2D::GetTransformPose2D(Vector2f& position, float& angle) const
{
    // Needs a game object; Create tests for one before calling. Depth and tilt about x and y are
    // dropped.
    const Transform& transform = *GetGameObject()->GetTransform();
    Vector3f worldPosition;
    Quaternionf worldRotation;
    transform.GetPositionAndRotation(worldPosition, worldRotation);
    position = Vector2f(worldPosition.x, worldPosition.y);
    angle = QuaternionToEuler(worldRotation).z;
}

b2Body* Rigidbody2D::Create()
{
    // Makes repeated calls harmless: the same body comes back and its pose is not added twice.
    if (m_Body != nullptr)
        return m_Body;
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return nullptr;
    b2BodyDef definition;
    definition.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    const Tamso::GameObject* gameObject = GetGameObject();
    // Without an active game object the body starts at Box2D's default pose, the origin at angle
    // 0.
    if (gameObject != nullptr && gameObject->IsActive())
    {
        Vector2f position;
        GetTransformPose2D(position, definition.angle);
        definition.position.Set(position.x, position.y);
    }
    definition.linearDamping = m_LinearDrag;
    definition.angularDamping = m_AngularDrag;
    definition.gravityScale = m_GravityScale;
    definition.fixedRotation = m_FixedAngle;
    definition.bullet = m_CollisionDetection == kCollisionDetection2DContinuous;
    definition.allowSleep = m_SleepingMode != kRigidbody2DNeverSleep;
    // The only place where starting asleep takes effect; SetSleepMode does not put a living body
    // to sleep.
    definition.awake = m_SleepingMode != kRigidbody2DStartAsleep;
    definition.enabled = true;
    // Leads from a Box2D body back to its component, so the component must outlive the body; the
    // destructor's Cleanup sees to that.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Body = world->CreateBody(&definition);
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddPose(*this);
    UpdateMassData();
    UpdateInterpolationRecord();
    return m_Body;
}

void Rigidbody2D::Cleanup()
{
    if (m_Body == nullptr)
        return;
    // Without a world there is nothing to destroy the body in, and only this component's own
    // records are cleared.
    if (b2World* world = GetPhysics2DWorld())
    {
        // Collected before anything is destroyed, since DestroyFixtures changes the list being
        // walked. Each collider is listed once: a polygon collider of five pieces has five
        // fixtures here but needs one call.
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            Collider2D* collider = ColliderOfFixture(*fixture);
            if (std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
                colliders.push_back(collider);
        }
        for (Collider2D* collider : colliders)
            collider->DestroyFixtures();
        // Must come before DestroyBody, which destroys attached joints itself and would leave the
        // Joint2D objects pointing at freed ones.
        dynamic_array<Joint2D*> joints(kMemTempAlloc);
        CollectJoints(*m_Body, joints);
        for (Joint2D* joint : joints)
            joint->Cleanup();
        world->DestroyBody(m_Body);
    }
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemovePose(*this);
    m_PoseIndex = -1;
    m_Body = nullptr;
    m_Interpolation.reset();
}

bool Rigidbody2D::IsDynamicBody() const
{
    // Asks the body rather than m_IsKinematic, so it is also false while there is no body.
    return m_Body != nullptr && m_Body->GetType() == b2_dynamicBody;
}

void Rigidbody2D::UpdateMassData()
{
    if (!IsDynamicBody())
        return;
    // Recomputes mass, centre and inertia from the fixtures. Without it GetMassData would return
    // what the last SetMassData stored, and shape changes would go unnoticed.
    m_Body->ResetMassData();
    b2MassData computed;
    m_Body->GetMassData(&computed);
    b2MassData data;
    data.mass = m_Mass;
    data.center = m_Body->GetLocalCenter();
    // Inertia grows in proportion to mass, so the shapes' value is scaled to the wanted mass: a
    // computed mass of 4 with inertia 2 and m_Mass 10 gives 2 * (10 / 4) = 5. The mass test also
    // keeps the division from a zero divisor.
    if (m_Body->GetFixtureList() != nullptr && computed.mass > 0.0f)
        data.I = computed.I * (m_Mass / computed.mass);
    else
        data.I = kInertiaPerMassWithoutFixtures * m_Mass;
    m_Body->SetMassData(&data);
}

void Rigidbody2D::UpdateInterpolationRecord()
{
    if (m_Interpolate != kRigidbody2DInterpolateNone)
    {
        Physics2DManager* manager = GetPhysics2DManager();
        // An existing record is kept, so switching between interpolation and extrapolation neither
        // replaces it nor links it twice.
        if (m_Interpolation == nullptr && manager != nullptr)
        {
            m_Interpolation = TAMSO_NEW_OWNED(Rigidbody2DInterpolation, kMemPhysics)(this);
            manager->GetInterpolationList().PushBack(m_Interpolation->node);
        }
        return;
    }
    m_Interpolation.reset();
}

void Rigidbody2D::RecreateAttachedColliders()
{
    Tamso::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    dynamic_array<Tamso::Component*> colliders(kMemTempAlloc);
    GetComponentsInChildren(*gameObject, false, ClassID(Collider2D), colliders);
    for (Tamso::Component* component : colliders)
    {
        Collider2D& collider = static_cast<Collider2D&>(*component);
        // Disabled colliders are passed over, so they do not gain fixtures here.
        if (collider.GetEnabled())
            collider.Recreate(nullptr);
    }
}

void Rigidbody2D::TransformChanged(uint32_t flags)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    // The manager can switch these messages off; transform changes made meanwhile do not reach the
    // body.
    if (m_Body == nullptr || manager == nullptr || !manager->GetTransformMessagesEnabled())
        return;
    if ((flags & (kPositionChanged | kRotationChanged)) != 0)
    {
        Vector2f position;
        float angle;
        GetTransformPose2D(position, angle);
        m_Body->SetTransform(b2Vec2(position.x, position.y), angle);
        // SetTransform does not wake a sleeping body, which would then hang in its new place
        // without falling.
        m_Body->SetAwake(true);
        if (m_Interpolation != nullptr)
            m_Interpolation->poseSetExternally = 1;
    }
    if ((flags & kScaleChanged) != 0)
    {
        // Joints are rebuilt on a scale change alone; with only that flag set, the pose is left as
        // it is. The list is copied first because Recreate alters the body's own.
        dynamic_array<Joint2D*> joints(kMemTempAlloc);
        CollectJoints(*m_Body, joints);
        for (Joint2D* joint : joints)
            joint->Recreate();
    }
}

Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0f, 0.0f);
    const b2Vec2& velocity = m_Body->GetLinearVelocity();
    return Vector2f(velocity.x, velocity.y);
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    // Not remembered without a body: a velocity set before Create is lost.
    if (m_Body != nullptr)
        m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::GetAngularVelocity() const
{
    return m_Body != nullptr ? m_Body->GetAngularVelocity() * kRadiansToDegrees : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    // Box2D works in radians: 180 degrees per second becomes about 3.1416.
    if (m_Body != nullptr)
        m_Body->SetAngularVelocity(degreesPerSecond * kDegreesToRadians);
}

void Rigidbody2D::SetMass(float mass)
{
    // Stored for a kinematic body too, where UpdateMassData does nothing; it takes effect when
    // SetIsKinematic turns the body dynamic.
    m_Mass = ClampMass(mass);
    UpdateMassData();
}

void Rigidbody2D::SetDrag(float drag)
{
    m_LinearDrag = ClampDrag(drag);
    if (m_Body != nullptr)
        m_Body->SetLinearDamping(m_LinearDrag);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    m_AngularDrag = ClampDrag(drag);
    if (m_Body != nullptr)
        m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampGravityScale(scale);
    if (m_Body == nullptr)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    // A sleeping body would not notice the new gravity. At scale 0 gravity has no pull, so sleep
    // is left undisturbed.
    if (m_GravityScale != 0.0f)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    m_Body->SetAwake(true);
    // Neither damping nor forces slow a kinematic body, so any speed left from before would carry
    // it on for ever.
    if (kinematic)
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
    // SetType makes Box2D recompute the mass from the fixtures, so m_Mass has to be applied again.
    UpdateMassData();
}

void Rigidbody2D::SetFixedAngle(bool fixed)
{
    m_FixedAngle = fixed;
    if (m_Body == nullptr)
        return;
    m_Body->SetFixedRotation(fixed);
    // SetFixedRotation also resets the mass data, which would otherwise replace m_Mass.
    UpdateMassData();
}

bool Rigidbody2D::IsSleeping() const
{
    // False without a body, so IsAwake reports true then.
    return m_Body != nullptr && !m_Body->IsAwake();
}

void Rigidbody2D::Sleep()
{
    if (m_Body != nullptr)
        m_Body->SetAwake(false);
}

void Rigidbody2D::WakeUp()
{
    if (m_Body != nullptr)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetInterpolation(RigidbodyInterpolation2D mode)
{
    m_Interpolate = static_cast<uint8_t>(mode);
    // Without a body only the mode is stored, and Create makes the record later.
    if (m_Body != nullptr)
        UpdateInterpolationRecord();
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode)
{
    m_SleepingMode = static_cast<uint8_t>(mode);
    if (m_Body == nullptr)
        return;
    // Both start modes act alike on a living body: they only allow it to sleep.
    m_Body->SetSleepingAllowed(mode != kRigidbody2DNeverSleep);
    if (mode == kRigidbody2DNeverSleep)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode)
{
    m_CollisionDetection = static_cast<uint8_t>(mode);
    // A bullet is also swept against other moving bodies, so it does not tunnel through them at
    // speed.
    if (m_Body != nullptr)
        m_Body->SetBullet(mode == kCollisionDetection2DContinuous);
}

void Rigidbody2D::AddForce(const Vector2f& force)
{
    // Ignored for kinematic bodies and without a body; the true wakes a sleeping one so that the
    // force counts.
    if (IsDynamicBody())
        m_Body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::AddTorque(float torque)
{
    if (IsDynamicBody())
        m_Body->ApplyTorque(torque, true);
}

void Rigidbody2D::AddForceAtPosition(const Vector2f& force, const Vector2f& position)
{
    // Off the centre of mass the force also turns the body: (0, 10) applied 2 metres to its right
    // adds a torque of 2 * 10 = 20.
    if (IsDynamicBody())
        m_Body->ApplyForce(b2Vec2(force.x, force.y), b2Vec2(position.x, position.y), true);
}

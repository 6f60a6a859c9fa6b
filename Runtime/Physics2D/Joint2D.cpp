/*
 * Makes, rebuilds and drops the Box2D joint behind a component as that component loads, changes or
 * goes away. Loading, AddToManager and the setters go through Recreate, which lets the subclass's
 * Create fill a definition; CreateJointFromDefinition then adds the bodies and stores the result
 * in m_Joint. Deactivation, removal, reset and destruction end in Cleanup. Box2D fixes the bodies
 * and the collide flag when it creates a joint, so changing them takes a new one.
 */
#include "Runtime/Physics2D/Joint2D.h"

#include <cmath>

#include <box2d/b2_world.h>

#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

Joint2D::Joint2D(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

Joint2D::~Joint2D()
{
    Cleanup();
}

template<class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CollideConnected, "m_CollideConnected");
    // Pads after the bool so that the reference behind it starts aligned.
    transfer.Align();
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}

IMPLEMENT_OBJECT_SERIALIZE(Joint2D)

bool Joint2D::IsGameObjectActiveForJoint() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

void Joint2D::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (awakeMode == kDefaultAwakeFromLoad)
        Recreate();
}

void Joint2D::Reset()
{
    Super::Reset();
    Cleanup();
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_CollideConnected = false;
}

void Joint2D::Deactivate(DeactivateOperation operation)
{
    Cleanup();
    Super::Deactivate(operation);
}

void Joint2D::AddToManager()
{
    Recreate();
}

void Joint2D::RemoveFromManager()
{
    Cleanup();
}

bool Joint2D::IsJointWanted() const
{
    return IsGameObjectActiveForJoint() && GetEnabled();
}

void Joint2D::Recreate()
{
    // The old joint goes first, wanted again or not: CreateJointFromDefinition overwrites m_Joint
    // without destroying what it held.
    Cleanup();
    if (IsJointWanted())
        Create();
}

void Joint2D::Cleanup()
{
    if (m_Joint == nullptr)
        return;
    // After CleanupPhysics2D there is no world; Box2D freed its joints with it, so the pointer is
    // only dropped.
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

void Joint2D::SetConnectedBody(PPtr<Rigidbody2D> rigidbody)
{
    m_ConnectedRigidBody = rigidbody;
    // Runs even without a joint, unlike SetDefinitionValue: one refused for connecting to itself
    // can succeed with the new body.
    Recreate();
}

void Joint2D::SetCollideConnected(bool collide)
{
    m_CollideConnected = collide;
    Recreate();
}

// Needs a game object; CreateJointFromDefinition and GetJointBodies make sure of it through
// IsGameObjectActiveForJoint.
b2Body* Joint2D::GetOwnBody() const
{
    Rigidbody2D* rigidbody = static_cast<Rigidbody2D*>(GetGameObject()->QueryComponentDerivedFrom(ClassID(Rigidbody2D)));
    return rigidbody != nullptr ? rigidbody->Create() : nullptr;
}

b2Body* Joint2D::GetConnectedB2Body() const
{
    Rigidbody2D* rigidbody = m_ConnectedRigidBody;
    // The ground body lies unrotated at the origin, so the connected anchor is then a world
    // position.
    return rigidbody != nullptr ? rigidbody->Create() : GetPhysics2DGroundBody();
}

b2Vec2 Joint2D::ScaledAnchor(const Vector2f& anchor) const
{
    const Vector3f scale = GetGameObject()->GetTransform()->GetWorldScaleLossy();
    // Box2D bodies carry no scale, so it goes into the anchor: (0.5, 1) at scale (2, 3) becomes
    // (1, 3).
    return b2Vec2(anchor.x * scale.x, anchor.y * scale.y);
}

b2Vec2 Joint2D::ScaledConnectedAnchor(const Vector2f& anchor) const
{
    const Rigidbody2D* rigidbody = m_ConnectedRigidBody;
    if (rigidbody == nullptr || rigidbody->GetGameObject() == nullptr)
        return b2Vec2(anchor.x, anchor.y);
    const Vector3f scale = rigidbody->GetGameObject()->GetTransform()->GetWorldScaleLossy();
    return b2Vec2(anchor.x * scale.x, anchor.y * scale.y);
}

bool Joint2D::GetJointBodies(const b2Body*& bodyA, const b2Body*& bodyB) const
{
    // On this return the caller's pointers stay untouched; after the later one either may be null.
    if (!IsGameObjectActiveForJoint())
        return false;
    bodyA = GetOwnBody();
    bodyB = GetConnectedB2Body();
    return bodyA != nullptr && bodyB != nullptr;
}

void Joint2D::CreateJointFromDefinition(b2JointDef& definition)
{
    if (!IsGameObjectActiveForJoint())
        return;
    b2Body* bodyA = GetOwnBody();
    b2Body* bodyB = GetConnectedB2Body();
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    // Box2D requires two different bodies; naming the joint's own rigid body as the connected one
    // ends here, with a warning and no joint.
    if (bodyA == bodyB)
    {
        LogStringToConsole(
            FormatString("Cannot create 2D joint on '%s' as it connects to itself.\n", GetGameObject()->GetName()).c_str(), 0,
            __FILE__, __LINE__, kScriptingWarning, GetInstanceID());
        return;
    }
    definition.bodyA = bodyA;
    definition.bodyB = bodyB;
    definition.collideConnected = m_CollideConnected;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Joint = GetPhysics2DWorld()->CreateJoint(&definition);
}

void Joint2D::ResetAnchors()
{
    m_Anchor = Vector2f(0.0f, 0.0f);
    m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void Joint2D::MakeAnchorsFinite()
{
    m_Anchor = FiniteOrZero(m_Anchor);
    m_ConnectedAnchor = FiniteOrZero(m_ConnectedAnchor);
}

Joint2D* JointOfB2Joint(const b2Joint& joint)
{
    return reinterpret_cast<Joint2D*>(const_cast<b2Joint&>(joint).GetUserData().pointer);
}

Vector2f FiniteOrZero(const Vector2f& anchor)
{
    return std::isfinite(anchor.x) && std::isfinite(anchor.y) ? anchor : Vector2f(0.0f, 0.0f);
}

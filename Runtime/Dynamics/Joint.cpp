/*
 * Keeps one kit joint in line with the stored anchors, axis, break limits and connected body.
 * Concrete joints call FillDescCommon through CreateOrLoad: it places both actors, drops a kit
 * joint whose actors no longer match and works out the frames when needed. The frames go from the
 * own Transform to world space and from there into each body's space. Frame setters go through the
 * virtual UpdateFrame instead, which changes the live joint without rebuilding it.
 */
#include "Runtime/Dynamics/Joint.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Math/VectorRotations.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Tamso
{
namespace
{
Rigidbody* OwnRigidbody(const Component& component)
{
    const GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? static_cast<Rigidbody*>(gameObject->QueryComponentDerivedFrom(ClassID(Rigidbody))) : nullptr;
}

// The connected body's transform; null without a body (the joint is connected to the world).
const Transform* ConnectedTransformOf(const Rigidbody* body)
{
    return body != nullptr ? TransformOf(*body) : nullptr;
}

// The body's actor in the main scene, its pose taken from the Transform.
PhysicsKit::Actor* PlacedActor(Rigidbody& body)
{
    // The actor has to exist before it can be given the pose. The joint's frames are computed from
    // the Transforms, so the actors must agree with them.
    body.Create(true);
    body.SetActorPoseFromTransform();
    return body.GetActor();
}
}

PhysicsKit::Joint* CreateKitJoint(const PhysicsKit::JointDesc& desc)
{
    return GetPhysicsScene().CreateJoint(desc);
}

float KitBreakLimit(float limit)
{
    return limit == std::numeric_limits<float>::infinity() ? FLT_MAX : limit;
}

Joint::Joint(MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode),
      m_BreakForce(std::numeric_limits<float>::infinity()),
      m_BreakTorque(std::numeric_limits<float>::infinity())
{
}

Joint::~Joint()
{
    // The kit joint's user data points to this object, so it must not outlive it.
    ReleasePhysicsJoint();
}

template<class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(Joint)

bool Joint::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

const Transform& Joint::OwnTransform() const
{
    // Needs a game object: the pointer is used without a test.
    return *GetGameObject()->GetTransform();
}

void Joint::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Also runs after a reload of a live joint, where Create refreshes the kit joint from the
    // loaded fields.
    if (IsGameObjectActive())
        Create();
    else
        ReleasePhysicsJoint();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    const Rigidbody* own = OwnRigidbody(*this);
    // Otherwise the same actor would end up at both ends of the kit joint.
    if (own != nullptr && GetConnectedBody() == own)
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Super::Reset();
    AABB bounds;
    // Puts the anchor at the top of the local bounds: a center y of 0.5 and an extent of 1 give
    // 1.5. Without bounds it falls back to the origin.
    if (GetGameObject() != nullptr && CalculateLocalAABB(*GetGameObject(), bounds))
        m_Anchor = Vector3f(0.0f, bounds.GetCenter().y + bounds.GetExtent().y, 0.0f);
    else
        m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_ConnectedAnchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
}

void Joint::Deactivate(DeactivateOperation operation)
{
    ReleasePhysicsJoint();
    Super::Deactivate(operation);
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    UpdateFrame(kFrameAxes);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    UpdateFrame(kFrameAnchors);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    UpdateFrame(kFrameAnchors);
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure)
{
    m_AutoConfigureConnectedAnchor = autoConfigure;
    // Switching modes can move the connected anchor, so the whole frame is written again.
    UpdateFrame(kFrameAxes | kFrameAnchors);
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    if (m_ConnectedBody != body)
        m_ConnectedBody = body;
    // Runs even for an unchanged body. For a changed one, FillDescCommon finds a different actor
    // and releases the old kit joint, so a new one is built.
    if (IsGameObjectActive())
        Create();
}

Rigidbody* Joint::GetConnectedBody() const
{
    return m_ConnectedBody;
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = force;
    // The kit takes both limits in one call, so the torque limit is passed along unchanged.
    if (m_PhysicsJoint != nullptr)
        m_PhysicsJoint->SetBreakable(KitBreakLimit(m_BreakForce), KitBreakLimit(m_BreakTorque));
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = torque;
    if (m_PhysicsJoint != nullptr)
        m_PhysicsJoint->SetBreakable(KitBreakLimit(m_BreakForce), KitBreakLimit(m_BreakTorque));
}

void Joint::ReleasePhysicsJoint()
{
    if (m_PhysicsJoint == nullptr)
        return;
    GetPhysicsScene().ReleaseJoint(*m_PhysicsJoint);
    // The null pointer makes a second release harmless and tells CreateOrLoad to build a new
    // joint.
    m_PhysicsJoint = nullptr;
}

void Joint::CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    // Compares the squared length, so an axis shorter than about 0.003 falls back to x: (0.003, 0,
    // 0) gives 0.000009, below 0.00001.
    Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    // The cross product is zero when the anchor is at the origin or lies along the axis;
    // OrthoNormalize then receives a zero normal.
    Vector3f localNormal = Cross(localAxis, m_Anchor);
    OrthoNormalize(localAxis, localNormal);
    const Transform& transform = OwnTransform();
    anchor = transform.TransformPoint(m_Anchor);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(localNormal);
}

Vector3f Joint::GetWorldConnectedAnchor()
{
    const Transform* connected = ConnectedTransformOf(GetConnectedBody());
    if (m_AutoConfigureConnectedAnchor)
    {
        const Vector3f point = OwnTransform().TransformPoint(m_Anchor);
        if (connected == nullptr)
        {
            m_ConnectedAnchor = point;
            return point;
        }
        // With an own anchor at world (0, 3, 0) and an unrotated, unscaled connected body at (0,
        // 5, 0), this stores (0, -2, 0), which the return below turns back into (0, 3, 0).
        m_ConnectedAnchor = connected->InverseTransformPoint(point);
    }
    return connected != nullptr ? connected->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

// Actor frames carry no scale: only the rotation of each Transform is undone.
void Joint::SetupAxes(PhysicsKit::JointDesc& desc, uint32_t flags)
{
    Vector3f anchor;
    Vector3f axis;
    Vector3f normal;
    CalculateGlobalFrame(anchor, axis, normal);
    // Called whatever the flags are, so auto-configuration refreshes the stored connected anchor
    // even when only the axes are written.
    const Vector3f connectedAnchor = GetWorldConnectedAnchor();
    const Transform& own = OwnTransform();
    const Transform* connected = ConnectedTransformOf(GetConnectedBody());
    if ((flags & kFrameAnchors) != 0)
    {
        // The scale stays in the offset: an anchor of (0, 1, 0) on an unrotated Transform scaled
        // by 2 becomes (0, 2, 0) in the actor's space.
        desc.localAnchor[0] = own.InverseTransformDirection(anchor - own.GetPosition());
        desc.localAnchor[1] =
            connected != nullptr ? connected->InverseTransformDirection(connectedAnchor - connected->GetPosition()) : connectedAnchor;
    }
    if ((flags & kFrameAxes) != 0)
    {
        desc.localAxis[0] = own.InverseTransformDirection(axis);
        desc.localNormal[0] = own.InverseTransformDirection(normal);
        // Both ends get the same world axis and normal, so the bodies' pose at this moment is the
        // one in which the two frames line up.
        desc.localAxis[1] = connected != nullptr ? connected->InverseTransformDirection(axis) : axis;
        desc.localNormal[1] = connected != nullptr ? connected->InverseTransformDirection(normal) : normal;
    }
}

bool Joint::FillDescCommon(PhysicsKit::JointDesc& desc, int ownIndex, bool* framesComputed)
{
    desc.maxForce = KitBreakLimit(m_BreakForce);
    desc.maxTorque = KitBreakLimit(m_BreakTorque);
    desc.userData = this;
    Rigidbody* own = OwnRigidbody(*this);
    // Without a physics SDK the body is not touched and the joint counts as having no actor.
    PhysicsKit::Actor* ownActor = own != nullptr && GetPhysicsSDK() != nullptr ? PlacedActor(*own) : nullptr;
    if (ownActor == nullptr)
    {
        ReleasePhysicsJoint();
        return false;
    }
    // The description holds the actors of the joint saved into it beforehand, so a difference
    // means the live joint ties the wrong bodies and can't be reused.
    const bool ownChanged = desc.actor[ownIndex] != ownActor;
    desc.actor[ownIndex] = ownActor;
    Rigidbody* connected = GetConnectedBody();
    PhysicsKit::Actor* connectedActor = nullptr;
    if (connected != nullptr && connected->GetGameObject() != nullptr && connected->GetGameObject()->IsActive())
        connectedActor = PlacedActor(*connected);
    if (desc.actor[1 - ownIndex] != connectedActor)
    {
        desc.actor[1 - ownIndex] = connectedActor;
        ReleasePhysicsJoint();
    }
    else if (ownChanged)
    {
        ReleasePhysicsJoint();
    }
    // Has to follow the releases above: a joint dropped there needs fresh frames, while a kept one
    // retains the frames saved from it.
    if (!m_FrameInitialized || m_PhysicsJoint == nullptr)
    {
        SetupAxes(desc, kFrameAxes | kFrameAnchors);
        m_FrameInitialized = true;
        if (framesComputed != nullptr)
            *framesComputed = true;
    }
    return true;
}
}

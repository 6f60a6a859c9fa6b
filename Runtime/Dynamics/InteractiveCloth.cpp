/*
 * Builds a kit cloth from the mesh and the stored settings, and keeps the two in step afterwards.
 * Setters clamp and store a value, wake the cloth if it changed, then pass it to the live kit
 * cloth. Those values that a live cloth can't take over lead back to Create, which releases the
 * old cloth and starts again. Tearing is checked in the fixed step and before mesh data is
 * processed, and m_IsTeared then keeps the pressure off until the next build.
 */
#include "Runtime/Dynamics/InteractiveCloth.h"

#include "Platform/PhysicsKit/Cloth.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/DynamicsConstants.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Tamso
{
InteractiveCloth::InteractiveCloth(MemLabelId label, ObjectCreationMode mode) : Cloth(label, mode)
{
}

InteractiveCloth::~InteractiveCloth()
{
    // The list node is a member, so it has to leave its list before the cloth's memory goes away.
    m_FixedUpdateNode.RemoveFromList();
}

template<class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}

IMPLEMENT_OBJECT_SERIALIZE(InteractiveCloth)

void InteractiveCloth::Reset()
{
    Super::Reset();
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_TearFactor = 0.0f;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
}

void InteractiveCloth::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, kPhysicsComponentExecutionOrder);
}

void InteractiveCloth::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
}

void InteractiveCloth::Create()
{
    // Create also serves as the rebuild, so the previous kit cloth goes first, even when no new
    // one can follow.
    Release();
    // Recorded before the null test, so that a null mesh also counts as handled and SetMesh with
    // null again returns early.
    m_CreatedMesh = m_Mesh;
    if (static_cast<Mesh*>(m_Mesh) == nullptr)
        return;
    m_IsTeared = false;
    if (!SetupMeshData(true, false, m_TearFactor > 0.0f ? 2 : 1))
        return;
    PhysicsKit::ClothDesc desc;
    SetClothDescDefaults(desc);
    // The mesh is always cooked with room for tearing.
    FillClothDesc(desc, true);
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    // The kit factor is the stored one plus 1: 0.5 is sent as 1.5. A stored 0 means untearable, so
    // the default stays and the tearable flag is left off.
    if (m_TearFactor > 0.0f)
        desc.tearFactor = m_TearFactor + 1.0f;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0f;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    if (m_Pressure > 0.0f)
        desc.flags |= PhysicsKit::kClothPressure;
    if (m_CollisionResponse > 0.0f)
        desc.flags |= PhysicsKit::kClothCollisionTwoWay;
    if (m_TearFactor > 0.0f)
        desc.flags |= PhysicsKit::kClothTearable;
    m_PhysicsCloth = CreatePhysicsCloth(GetPhysicsScene(), desc);
    if (m_PhysicsCloth == nullptr)
        return;
    // Listed attachments are applied on each build because they belong to the released cloth. The
    // result is ignored: a collider that yields no shape is passed over and the others still
    // attach.
    for (const ClothAttachment& attachment : m_AttachedColliders)
        AttachToCollider(attachment.m_Collider, attachment.m_Tearable, attachment.m_TwoWayInteraction);
}

void InteractiveCloth::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    // Loading writes the fields directly, past the setters. Running each value through its setter
    // clamps it and brings the live cloth up to date. Create may leave no kit cloth behind, which
    // the setters tolerate.
    if (m_PhysicsCloth != nullptr)
    {
        // The mesh field already holds the loaded value, so the mesh last built from is what
        // reveals a change.
        if (m_Mesh != m_CreatedMesh)
            Create();
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void InteractiveCloth::FixedUpdate()
{
    Super::FixedUpdate();
    if (m_PhysicsCloth != nullptr)
        CheckTearing();
}

void InteractiveCloth::ProcessMeshData()
{
    // Runs before the base class processes the data, so the check sees the vertex counts as they
    // stood until then.
    CheckTearing();
    Super::ProcessMeshData();
}

void InteractiveCloth::PauseSimulation()
{
    Super::PauseSimulation();
    // The cloth is held still and taken out of collision together; ResumeSimulation clears the
    // same two flags.
    SetPhysicsFlag(PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision, true);
}

void InteractiveCloth::ResumeSimulation()
{
    Super::ResumeSimulation();
    SetPhysicsFlag(PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision, false);
}

void InteractiveCloth::CheckTearing()
{
    // Tearing splits vertices, so growth is the sign of it: 104 simulated against 100 processed
    // means torn, equal counts mean whole.
    if (m_PhysicsCloth == nullptr || m_SimVertexCount <= m_ProcessedVertexCount)
        return;
    // SetPressure reads this and refuses to switch pressure back on. Create clears it once it has
    // a mesh.
    m_IsTeared = true;
    SetPhysicsFlag(PhysicsKit::kClothPressure, false);
}

// ---- settings ----

void InteractiveCloth::SetMesh(PPtr<Mesh> mesh)
{
    if (mesh == m_CreatedMesh)
        return;
    m_Mesh = mesh;
    Create();
}

void InteractiveCloth::SetFriction(float value)
{
    value = ClampToUnit(value);
    if (value != m_Friction)
    {
        m_Friction = value;
        SetNeedsWakeUp();
    }
    // Sent even when the stored value is unchanged, because after a load the field is already new
    // while the kit cloth still has the old value.
    if (m_PhysicsCloth != nullptr)
        m_PhysicsCloth->SetFriction(value);
}

void InteractiveCloth::SetDensity(float value)
{
    value = ClampToAboveZero(value);
    if (value != m_Density)
    {
        m_Density = value;
        SetNeedsWakeUp();
    }
    // A live cloth keeps its density: it is built anew.
    if (m_PhysicsCloth != nullptr && m_PhysicsCloth->GetDensity() != value)
        Create();
}

void InteractiveCloth::SetPressure(float value)
{
    value = ClampToAtLeastZero(value);
    if (value != m_Pressure)
    {
        m_Pressure = value;
        SetNeedsWakeUp();
    }
    // The value is stored by now, so without a kit cloth it waits for the next Create.
    if (m_PhysicsCloth == nullptr)
        return;
    // A torn cloth takes this path for any value: the new pressure is remembered but not applied.
    if (!(value > 0.0f) || m_IsTeared)
    {
        SetPhysicsFlag(PhysicsKit::kClothPressure, false);
        return;
    }
    m_PhysicsCloth->SetPressure(value);
    SetPhysicsFlag(PhysicsKit::kClothPressure, true);
}

void InteractiveCloth::SetCollisionResponse(float value)
{
    value = ClampToAtLeastZero(value);
    if (value != m_CollisionResponse)
    {
        m_CollisionResponse = value;
        SetNeedsWakeUp();
    }
    if (m_PhysicsCloth == nullptr)
        return;
    // Zero is expressed by clearing the two-way flag below, so no zero coefficient reaches the
    // kit.
    if (value > 0.0f)
        m_PhysicsCloth->SetCollisionResponseCoefficient(value);
    SetPhysicsFlag(PhysicsKit::kClothCollisionTwoWay, value > 0.0f);
}

void InteractiveCloth::SetTearFactor(float value)
{
    value = ClampToAtLeastZero(value);
    if (value != m_TearFactor)
    {
        m_TearFactor = value;
        SetNeedsWakeUp();
    }
    if (m_PhysicsCloth == nullptr)
        return;
    // Tearability is fixed at build time, so crossing zero rebuilds: 0 to 0.3 calls Create, 0.3 to
    // 0.5 just sends 1.5, and 0 to 0 does nothing.
    if ((value > 0.0f) != GetPhysicsFlag(PhysicsKit::kClothTearable))
        Create();
    else if (value > 0.0f)
        m_PhysicsCloth->SetTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentTearFactor(float value)
{
    value = ClampToAtLeastZero(value);
    if (value != m_AttachmentTearFactor)
    {
        m_AttachmentTearFactor = value;
        SetNeedsWakeUp();
    }
    if (m_PhysicsCloth != nullptr && value > 0.0f)
        m_PhysicsCloth->SetAttachmentTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentResponse(float value)
{
    value = ClampToUnit(value);
    if (value != m_AttachmentResponse)
    {
        m_AttachmentResponse = value;
        SetNeedsWakeUp();
    }
    if (m_PhysicsCloth != nullptr)
        m_PhysicsCloth->SetAttachmentResponseCoefficient(value);
}

// ---- attachments and forces ----

bool InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWay)
{
    if (collider == nullptr || m_PhysicsCloth == nullptr)
        return false;
    PhysicsKit::Shape* shape = collider->EnsureShape();
    if (shape == nullptr)
        return false;
    m_PhysicsCloth->AttachToShape(*shape, (twoWay ? PhysicsKit::kClothAttachmentTwoWay : 0u) |
                                              (tearable ? PhysicsKit::kClothAttachmentTearable : 0u));
    SetNeedsWakeUp();
    return true;
}

bool InteractiveCloth::DetachFromCollider(Collider* collider)
{
    if (collider == nullptr || m_PhysicsCloth == nullptr)
        return false;
    const GameObject* gameObject = collider->GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    // Takes the shape only if one exists, unlike attaching, which asks for one to be made. Without
    // a shape there is nothing to detach, and the call still returns true.
    if (PhysicsKit::Shape* shape = collider->GetShape())
        m_PhysicsCloth->DetachFromShape(*shape);
    SetNeedsWakeUp();
    return true;
}

void InteractiveCloth::AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, PhysicsKit::ForceMode mode)
{
    if (m_PhysicsCloth == nullptr)
        return;
    if (!IsPausedBySystem())
        m_PhysicsCloth->WakeUp(kClothWakeUpCounter);
    m_PhysicsCloth->AddDirectedForceAtPos(position, force, radius, mode);
}
}

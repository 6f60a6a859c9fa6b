#pragma once

#include <cstdint>

#include "Runtime/Dynamics/Cloth.h"

namespace PhysicsKit
{
// How a force reaches a body (Platform/PhysicsKit/PhysicsTypes.h).
enum ForceMode : int;
}

class Collider;

namespace Tamso
{
// A collider the cloth is attached to whenever it is created.
struct ClothAttachment
{
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;

    static const char* GetTypeString() { return "ClothAttachment"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Collider, "m_Collider");
        transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(m_Tearable, "m_Tearable");
    }
};

// A free piece of cloth simulated from a mesh in world space in the main scene, stepped with the
// rigid bodies in the fixed step: it collides with the scene, inflates by its pressure until it
// first tears, tears past its tear factor, hangs on colliders and can be pushed. A cloth renderer
// on the same game object draws it. Changing the mesh, the density or whether it can tear
// builds it anew.
class InteractiveCloth : public Cloth
{
    TAMSO_OBJECT_CLASS(InteractiveCloth, Cloth)
    DECLARE_OBJECT_SERIALIZE()

public:
    InteractiveCloth(MemLabelId label, ObjectCreationMode mode);
    ~InteractiveCloth() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void ProcessMeshData() override;
    void PauseSimulation() override;
    void ResumeSimulation() override;
    void Create() override;

    void SetMesh(PPtr<Mesh> mesh);
    void SetFriction(float value);
    float GetFriction() const { return m_Friction; }
    void SetDensity(float value);
    float GetDensity() const { return m_Density; }
    void SetPressure(float value);
    float GetPressure() const { return m_Pressure; }
    void SetCollisionResponse(float value);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    void SetTearFactor(float value);
    float GetTearFactor() const { return m_TearFactor; }
    void SetAttachmentTearFactor(float value);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentResponse(float value);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    bool GetIsTeared() const { return m_IsTeared; }
    dynamic_array<ClothAttachment>& GetAttachedColliders() { return m_AttachedColliders; }

    // Attaches the vertices within the collider's shape (made now for an enabled collider on an
    // active game object); false without a shape or a kit cloth. Not kept for re-creations.
    bool AttachToCollider(Collider* collider, bool tearable, bool twoWay);
    bool DetachFromCollider(Collider* collider);
    // Wakes the cloth unless it is paused, then pushes the vertices within the radius.
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, PhysicsKit::ForceMode mode);
    // A cloth whose simulation has more vertices than were processed has torn: its pressure
    // goes off for good.
    void CheckTearing();

private:
    float m_Friction = 0.5f;
    float m_Density = 1.0f;
    float m_Pressure = 0.0f;
    float m_CollisionResponse = 0.0f;
    float m_TearFactor = 0.0f;
    float m_AttachmentTearFactor = 0.5f;
    float m_AttachmentResponse = 0.2f;
    dynamic_array<ClothAttachment> m_AttachedColliders{kMemPhysics};
    PPtr<Mesh> m_CreatedMesh;
    bool m_IsTeared = false;
    BehaviourListNode m_FixedUpdateNode{this};
};
}

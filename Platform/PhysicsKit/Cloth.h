#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/ClothDescs.h"
#include "Platform/PhysicsKit/ClothTopology.h"
#include "Platform/PhysicsKit/KitMemory.h"

namespace PhysicsKit
{
class ClothCollisionShape;

// A piece of cloth: the vertices of a cooked cloth mesh moved by a position-based solver in
// every step of its scene. Edges keep their rest length by the stretching stiffness, vertices
// across shared edges their rest distance by the bending stiffness; a closed surface keeps its
// pressure times its rest volume; vertices keep the thickness from the scene's solid shapes of
// colliding groups, pushing their bodies back with two-way collision; attached vertices follow
// their shapes; skinned vertices stay within their coefficients of the positions they are
// constrained to; edges stretched past the tear factor split a vertex. After every simulate
// call in which it moved, the cloth writes its vertices into its receive buffers. A cloth at
// rest for its wake-up counter falls asleep and is not simulated until woken. Settings out of
// their range are refused with an error; stiffness, thickness and density of 0 are kept and
// read back, but the solver works with 1e-5 for them.
class Cloth
{
public:
    Cloth(const Cloth&) = delete;
    Cloth& operator=(const Cloth&) = delete;

    Scene& GetScene() const { return m_Scene; }
    ClothMesh& GetClothMesh() const { return m_Mesh; }
    void* userData = nullptr;

    // ClothFlag bits.
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    uint32_t GetFlags() const { return m_Flags; }

    void SetThickness(float thickness);
    float GetThickness() const { return m_Thickness; }
    void SetSelfCollisionThickness(float thickness);
    float GetSelfCollisionThickness() const { return m_SelfCollisionThickness; }
    // Fixed when the cloth is created.
    float GetDensity() const { return m_Density; }
    void SetBendingStiffness(float stiffness);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetStretchingStiffness(float stiffness);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetDampingCoefficient(float damping);
    float GetDampingCoefficient() const { return m_Damping; }
    void SetFriction(float friction);
    float GetFriction() const { return m_Friction; }
    void SetPressure(float pressure);
    float GetPressure() const { return m_Pressure; }
    void SetTearFactor(float factor);
    float GetTearFactor() const { return m_TearFactor; }
    void SetCollisionResponseCoefficient(float coefficient);
    float GetCollisionResponseCoefficient() const { return m_CollisionResponse; }
    void SetAttachmentResponseCoefficient(float coefficient);
    float GetAttachmentResponseCoefficient() const { return m_AttachmentResponse; }
    void SetAttachmentTearFactor(float factor);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetExternalAcceleration(const Vector3f& acceleration);
    Vector3f GetExternalAcceleration() const { return m_ExternalAcceleration; }
    uint16_t GetGroup() const { return m_Group; }

    // The cloth falls asleep after counter seconds at rest.
    void WakeUp(float counter = 0.4f);
    void PutToSleep();
    bool IsSleeping() const { return m_Sleeping; }

    // Attaches every vertex within the thickness of the shape, which must be in this cloth's
    // scene, until the cloth is detached from it or the shape is released.
    // ClothAttachmentFlag bits.
    void AttachToShape(const Shape& shape, uint32_t flags);
    void DetachFromShape(const Shape& shape);
    uint32_t GetAttachedVertexCount() const { return static_cast<uint32_t>(m_Attachments.size()); }

    // Pushes the vertices within radius of the position at the next step, fading to nothing at
    // the radius, as ForceMode says (the mass-scaled modes by each vertex's own mass).
    void AddDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius, ForceMode mode);

    // Vertex positions from a buffer of as many vertices as the cloth has, byte stride apart.
    void SetPositions(const void* positions, uint32_t byteStride);
    // Skinning: the positions and normals of the mesh's vertices that the coefficients hold
    // them to. Setting constrain positions wakes the cloth.
    void SetConstrainPositions(const void* positions, uint32_t byteStride);
    void SetConstrainNormals(const void* normals, uint32_t byteStride);
    void SetConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride);

    // The vertices as the solver has them, torn ones included.
    uint32_t GetVertexCount() const { return static_cast<uint32_t>(m_Positions.size()); }
    const Vector3f* GetPositions() const { return m_Positions.data(); }
    const Vector3f* GetVelocities() const { return m_Velocities.data(); }
    // The volume the triangles enclose, by their winding.
    float GetVolume() const;

private:
    friend class Scene;

    struct Attachment
    {
        uint32_t vertex;
        const Shape* shape;
        Vector3f local;  // in the shape's frame
        uint32_t flags;
    };
    struct DirectedForce
    {
        Vector3f position;
        Vector3f force;
        float radius;
        ForceMode mode;
    };
    struct Contact
    {
        uint32_t vertex;
        uint32_t shape;       // index into the step's shapes
        Vector3f normal;
        float push;           // how far the last pass pushed the vertex out
    };

    Cloth(Scene& scene, const ClothDesc& desc);
    ~Cloth();

    void Step(float timeStep, const Vector3f& gravity);
    // Writes the vertices, normals, indices and parents into the receive buffers when the
    // cloth moved since the last call.
    void WriteReceiveBuffers();
    void ForgetShape(const Shape& shape);

    void RebuildTopology();
    void Integrate(float timeStep, const Vector3f& gravity);
    void ApplyDirectedForces(float timeStep);
    void DampEdges();
    void FindCollisionShapes();
    void SolveDistances(const KitVector<ClothEdge>& edges, float stiffness);
    void SolveVolume();
    void SolveAttachments(bool last, float timeStep);
    void SolveSkinning();
    void SolveCollisions(bool last);
    void SolveSelfCollision();
    void UpdateVelocities(float timeStep);
    void PushBodies(float timeStep);
    void Tear();
    bool SplitVertex(uint32_t vertex, const Vector3f& direction);
    void TearAttachments();
    void UpdateSleep(float timeStep);
    void ComputeNormals();
    float SleepVelocity() const;

    Scene& m_Scene;
    ClothMesh& m_Mesh;
    ClothReceiveBuffers m_Receive;
    uint32_t m_Flags;
    uint16_t m_Group;
    float m_Thickness;
    float m_SelfCollisionThickness;
    float m_Density;
    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Friction;
    float m_Pressure;
    float m_TearFactor;
    float m_CollisionResponse;
    float m_AttachmentResponse;
    float m_AttachmentTearFactor;
    uint32_t m_SolverIterations;
    Vector3f m_ExternalAcceleration;
    float m_SleepLinearVelocity;
    float m_WakeCounter;
    bool m_Sleeping = false;
    bool m_Moved = false;
    uint32_t m_Capacity;

    KitVector<Vector3f> m_Positions;
    KitVector<Vector3f> m_Previous;
    KitVector<Vector3f> m_Velocities;
    KitVector<Vector3f> m_Rest;
    KitVector<Vector3f> m_Normals;
    KitVector<float> m_Mass;
    KitVector<float> m_InverseMass;
    // The inverse masses of this step: 0 for vertices held in place.
    KitVector<float> m_SolveInverseMass;
    // Attached vertices of this step: they follow their shapes, not the collisions.
    KitVector<uint8_t> m_Held;
    KitVector<uint32_t> m_Parents;
    KitVector<uint32_t> m_Triangles;
    ClothTopology m_Topology;
    float m_RestVolume = 0.0f;

    KitVector<Attachment> m_Attachments;
    KitVector<DirectedForce> m_Forces;
    KitVector<Vector3f> m_ConstrainPositions;
    KitVector<Vector3f> m_ConstrainNormals;
    KitVector<ClothConstrainCoefficients> m_Coefficients;

    // Scratch of the steps.
    KitVector<ClothCollisionShape> m_Shapes;
    KitVector<Shape*> m_FoundShapes;
    KitVector<Contact> m_Contacts;
    KitVector<Vector3f> m_Gradients;
    KitVector<uint64_t> m_Cells;
};
}

#pragma once

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Mesh/Mesh.h"

// A collider of a mesh's triangles, or of the convex hull of its vertices. Unscaled colliders
// share the cooked mesh the Mesh keeps; under a scaled Transform the collider cooks a private
// copy with the scale baked in and releases it with its shape.
class MeshCollider : public Collider
{
    TAMSO_OBJECT_CLASS(MeshCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

public:
    MeshCollider(MemLabelId label, ObjectCreationMode mode);
    ~MeshCollider() override;

    // Message handler: "OnDidModifyMeshDelete" releases the shape.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Clears convex and smooth sphere collisions; the mesh stays.
    void Reset() override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Nothing when the shape was built from this mesh; otherwise stores it and builds the shape
    // while the collider is active and enabled.
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    // Stores the flag; an existing shape is built again.
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    // Whether the shape uses the mesh's shared cooked mesh (else a private one).
    bool UsesSharedKitMesh() const { return m_UsesSharedKitMesh; }
    // The instance ID of the mesh the shape was last built from; 0 for none.
    int GetBuiltMeshID() const { return m_BuiltMeshID; }

    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    void ReleaseShape() override;
    void RecreateShape() override;
    void TransformChanged(uint32_t flags) override;

private:
    // A shape around the kit mesh, a convex or a triangle mesh.
    void CreateShapeWithMesh(PhysicsKit::CollisionMesh* kitMesh, bool convex, const Rigidbody* ignore);
    PhysicsKit::CollisionMesh* GetShapeKitMesh() const;

    bool m_SmoothSphereCollisions = false;
    bool m_Convex = false;
    bool m_UsesSharedKitMesh = false;
    PPtr<Mesh> m_Mesh;
    int m_BuiltMeshID = 0;
    MeshUserNode m_MeshUserNode;
};

#pragma once

#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Scene/IntermediateUsers.h"

class Mesh;

// A drawable that lives for one frame, made by immediate drawing requests or the terrain: its
// transform data is fixed at creation and it draws one material. It hears of its asset through
// the asset's list of intermediate users.
class IntermediateRenderer : public BaseRenderer, public IntermediateUser
{
public:
    // A layer outside 0..31 becomes 0; the matrix is classified for its transform type and
    // inverse uniform scale; the renderer is visible from the start.
    IntermediateRenderer(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Tamso::Material> material, int layer,
                         bool castShadows = true, bool receiveShadows = true);
    ~IntermediateRenderer() override;

    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Tamso::Material> GetMaterial(int) const override { return m_Material; }

    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    // For renderers kept from frame to frame; a layer outside 0..31 becomes 0.
    void SetLayer(int layer) { m_Layer = static_cast<unsigned>(layer) < 32u ? layer : 0; }
    // Drops what the kind holds of its asset.
    virtual void ReleaseMesh() = 0;
    // Frees the renderer the way it was allocated (kMemRenderer unless the kind says otherwise).
    virtual void Destroy();

    void OnAssetDeleted() override { ReleaseMesh(); }
    void OnAssetBoundsChanged() override {}

protected:
    IntermediateUserNode m_UserNode;

private:
    PPtr<Tamso::Material> m_Material;
    int m_Layer;
};

// A one-frame draw of a mesh's submesh; blocks come from the "MeshIntermediateRenderer" pool.
class MeshIntermediateRenderer : public IntermediateRenderer
{
public:
    // A submesh index outside the mesh's submeshes becomes 0 (kept as it is without a mesh).
    MeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                             PPtr<Tamso::Material> material, int layer, bool castShadows, bool receiveShadows,
                             int subMeshIndex);

    // Nothing once the mesh is gone; else the property block, then the submesh.
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;
    void ReleaseMesh() override;
    void Destroy() override;

    Mesh* GetMesh() const { return m_Mesh; }
    int GetSubMeshIndex() const { return m_SubMeshIndex; }

private:
    Mesh* m_Mesh;
    int m_SubMeshIndex;
};

// A draw request of the mesh (null draws nothing) from the requests' pool, its local bounds the
// mesh's; the intermediate-renderer list it is added to owns it (AddMeshIntermediateRenderer of
// RenderManager.h picks the camera's or the renderer scene's).
MeshIntermediateRenderer* CreateMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, int materialInstanceID,
                                                         int layer, bool castShadows, bool receiveShadows,
                                                         int subMeshIndex);

#pragma once

#include "Runtime/Camera/BaseRenderer.h"

// A drawable that lives for one frame, made by immediate drawing requests or the terrain: its
// transform data is fixed at creation and it draws one material.
class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Tamso::Material> material, int layer);

    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Tamso::Material> GetMaterial(int) const override { return m_Material; }

    // 1 << layer, 0 for a layer of 32 or more.
    uint32_t GetLayerMask() const { return m_Layer < 32 ? 1u << m_Layer : 0u; }
    // Drops what the kind holds of its mesh.
    virtual void ReleaseMesh() = 0;

private:
    PPtr<Tamso::Material> m_Material;
    int m_Layer;
};

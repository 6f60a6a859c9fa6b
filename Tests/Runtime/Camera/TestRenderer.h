/*
 * Stands in for a real renderer in tests: it draws nothing, has no materials, and reports the
 * layer and bounds it was given.
 */
#pragma once

#include "Runtime/Camera/Renderers/BaseRenderer.h"

// A drawable of the given kind with fixed bounds that counts its transform updates.
class TestRenderer : public BaseRenderer
{
public:
    explicit TestRenderer(RendererType type = kRendererMesh, const AABB& bounds = AABB::zero, int layer = 0)
        : BaseRenderer(type), m_Bounds(bounds), m_Layer(layer)
    {
    }

    void Render(int, const VertexChannelBindings&) override {}
    void UpdateTransformInfo() override
    {
        ++updates;
        // World and local boxes get the same value, so the object's transform does not affect
        // them.
        m_TransformInfo.worldAABB = m_Bounds;
        m_TransformInfo.localAABB = m_Bounds;
    }
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Tamso::Material> GetMaterial(int) const override { return PPtr<Tamso::Material>(); }

    void SetBounds(const AABB& bounds)
    {
        // The new box reaches m_TransformInfo only when UpdateTransformInfo next runs.
        m_Bounds = bounds;
        SetBoundsDirty();
    }

    int updates = 0;

private:
    AABB m_Bounds;
    int m_Layer;
};

#pragma once

#include <memory>
#include <vector>

#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Math/AABB.h"

class Camera;
class Light;
namespace Tamso
{
class Material;
}

// A renderer of world-space triangles, drawn through the world matrix the loops set.
class TriangleRenderer : public BaseRenderer
{
public:
    explicit TriangleRenderer(std::vector<float> vertices);

    void Render(int, const VertexChannelBindings&) override;
    void UpdateTransformInfo() override;
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Tamso::Material> GetMaterial(int) const override { return PPtr<Tamso::Material>(material); }

    AABB bounds;
    int material = 0;

private:
    std::vector<float> m_Vertices;
};

// A horizontal square at the height, two triangles.
std::vector<float> HorizontalSquare(float minX, float maxX, float minZ, float maxZ, float y);

// A 16 x 16 plane at height 0 and a 2 x 2 square at height 2 over x boxLeft..boxLeft + 2 and
// z -1..1, both receivers and casters drawn with one material and lit by one light alone, as the
// camera's culling hands them to the render loops.
class PlaneAndBoxScene
{
public:
    // Puts both renderers and the light into the results, with the camera's shadow culling data;
    // the light is the main light when it is directional.
    void Fill(Camera& camera, Light& light, Tamso::Material& material, CullResults& results, float boxLeft = 0.5f);

    const AABB& PlaneBounds() const { return m_Bounds[0]; }
    // The plane and the box, in that order.
    const std::vector<std::unique_ptr<TriangleRenderer>>& Renderers() const { return m_Renderers; }
    // Destroys the renderers made so far.
    void Clear() { m_Renderers.clear(); }

private:
    std::vector<std::unique_ptr<TriangleRenderer>> m_Renderers;
    AABB m_Bounds[2];
    SceneNode m_Nodes[2];
};

/*
 * Builds a small shadow test scene: a plane with a square floating above it, both made of plain
 * world-space triangles. Fill creates the two renderers, records them as visible nodes and as
 * shadow caster candidates, adds one active light and then computes the shadow culling data from
 * all this. The results keep raw pointers into the scene object and its renderers, so the scene
 * has to outlive their use and must not be cleared before it.
 */
#include "PlaneAndBoxScene.h"

#include <utility>

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"

TriangleRenderer::TriangleRenderer(std::vector<float> vertices) : BaseRenderer(kRendererMesh), m_Vertices(std::move(vertices))
{
    MinMaxAABB box;
    // Three floats make a point; one or two left over at the end are ignored.
    for (size_t i = 0; i + 2 < m_Vertices.size(); i += 3)
        box.Encapsulate(Vector3f(m_Vertices[i], m_Vertices[i + 1], m_Vertices[i + 2]));
    bounds = AABB(box);
}

void TriangleRenderer::Render(int, const VertexChannelBindings&)
{
    GetGfxDevice().BeforeDrawCall(false);
    const GLES2Api& gl = GetGLES2Api();
    // With no buffer bound, GL takes the pointer below as an address in client memory. With one
    // bound it would be read as an offset into that buffer.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, m_Vertices.data());
    gl.EnableVertexAttribArray(0);
    // A square holds 18 floats, which gives 6 vertices.
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Vertices.size() / 3));
    gl.DisableVertexAttribArray(0);
}

void TriangleRenderer::UpdateTransformInfo()
{
    // The vertices are already in world space, so the matrix is the identity and the local and
    // world boxes are the same.
    m_TransformInfo.worldMatrix.SetIdentity();
    m_TransformInfo.worldAABB = bounds;
    m_TransformInfo.localAABB = bounds;
}

std::vector<float> HorizontalSquare(float minX, float maxX, float minZ, float maxZ, float y)
{
    // The two triangles share the diagonal from the (minX, minZ) corner to the (maxX, maxZ)
    // corner.
    return {minX, y, minZ, maxX, y, minZ, maxX, y, maxZ, minX, y, minZ, maxX, y, maxZ, minX, y, maxZ};
}

void PlaneAndBoxScene::Fill(Camera& camera, Light& light, Tamso::Material& material, CullResults& results, float boxLeft)
{
    const std::vector<float> squares[2] = {HorizontalSquare(-8.0f, 8.0f, -8.0f, 8.0f, 0.0f),
                                           HorizontalSquare(boxLeft, boxLeft + 2.0f, -1.0f, 1.0f, 2.0f)};
    for (int i = 0; i < 2; ++i)
    {
        TriangleRenderer& renderer = *m_Renderers.emplace_back(std::make_unique<TriangleRenderer>(squares[i]));
        renderer.material = material.GetInstanceID();
        m_Bounds[i] = renderer.bounds;
        m_Nodes[i].renderer = &renderer;
        VisibleNode visible;
        visible.worldMatrix.SetIdentity();
        visible.worldAABB = m_Bounds[i];
        visible.localAABB = m_Bounds[i];
        visible.renderer = &renderer;
        results.nodes.push_back(visible);
    }
    // This refers to the member arrays without copying them, so a second Fill changes what earlier
    // results see.
    results.sceneCullParameters.renderers[kDynamicRenderers] = {m_Bounds, m_Nodes, 2};
    results.sceneCullParameters.cullingMask = ~0u;
    const bool directional = light.GetType() == kLightDirectional;
    ActiveLight& active = results.activeLights.lights.push_back(ActiveLight());
    active.light = &light;
    active.lightType = light.GetType();
    active.renderMode = kLightRenderModeImportant;
    active.cullingMask = light.GetCullingMask();
    active.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    // The light culling makes every directional light a shadow candidate.
    active.isShadowCandidate = directional;
    results.activeLights.hasMainLight = directional;
    results.activeLights.numDirLights = directional ? 1 : 0;
    // Node i owns the light indices from offset i up to offset i + 1. Both nodes use light 0, so
    // the offsets become 0, 1, 2 and the indices 0, 0.
    results.lightIndexOffsets.push_back(0);
    for (int i = 0; i < 2; ++i)
    {
        results.lightIndices.push_back(0);
        results.lightIndexOffsets.push_back(i + 1);
    }
    // Comes last because it is given the scene parameters filled in above.
    CalculateShadowCullData(camera, nullptr, 0, false, &results.sceneCullParameters, results.shadowCullData);
}

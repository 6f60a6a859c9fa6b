/*
 * Fixes a one-frame drawable's transform data at construction and keeps such drawables in an
 * owning list. The list holds two parallel arrays, where entry i of the bounds belongs to scene
 * node i, so both grow and shrink together. Added renderers belong to the list, which deletes them
 * in Clear or on destruction.
 */
#include "Runtime/Camera/IntermediateRenderer.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Math/AABBUtility.h"

IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Tamso::Material> material,
                                           int layer)
    : BaseRenderer(kRendererIntermediate), m_Material(material), m_Layer(layer)
{
    m_TransformInfo.worldMatrix = matrix;
    m_TransformInfo.localAABB = localBounds;
    TransformAABB(localBounds, matrix, m_TransformInfo.worldAABB);
    // Both flags start cleared because UpdateTransformInfo is empty for this class and would not
    // refresh anything later.
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

IntermediateRenderers::IntermediateRenderers() : m_SceneNodes(kMemRenderer), m_BoundingBoxes(kMemRenderer)
{
}

IntermediateRenderers::~IntermediateRenderers()
{
    Clear();
}

void IntermediateRenderers::Add(IntermediateRenderer* renderer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = static_cast<uint32_t>(renderer->GetLayer());
    m_SceneNodes.push_back(node);
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    m_BoundingBoxes.push_back(bounds);
}

void IntermediateRenderers::Clear(size_t startIndex)
{
    for (size_t i = startIndex; i < m_SceneNodes.size(); ++i)
    {
        IntermediateRenderer* const renderer = static_cast<IntermediateRenderer*>(m_SceneNodes[i].renderer);
        renderer->ReleaseMesh();
        TAMSO_DELETE(renderer, kMemRenderer);
    }
    // Without this test a startIndex past the end would grow both arrays with uninitialized
    // entries.
    if (startIndex < m_SceneNodes.size())
    {
        m_SceneNodes.resize_uninitialized(startIndex);
        m_BoundingBoxes.resize_uninitialized(startIndex);
    }
}

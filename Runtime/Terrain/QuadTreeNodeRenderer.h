#pragma once

#include "Runtime/Camera/Renderers/IntermediateRenderer.h"

class MemoryPool;
class TerrainRenderer;
struct QuadTreeNode;

// The one-frame draw of one terrain patch with one material. When drawn it makes sure the
// patch's vertex buffer holds the patch's vertices and the index strip of its edge mask, then
// draws the strip; the renderers of one patch (one a splat pass) share the buffer, the first drawn
// builds it. Blocks come from the "QuadTreeNodeRenderer" pool.
class QuadTreeNodeRenderer final : public MeshIntermediateRenderer
{
public:
    // A new renderer for the camera's next render (the renderer scene's without a camera).
    static QuadTreeNodeRenderer* Create(const Matrix4x4f& matrix, const AABB& localBounds, Tamso::Material* material,
                                        int layer, bool castShadows, bool receiveShadows, Camera* camera);

    void SetPatch(TerrainRenderer* terrainRenderer, QuadTreeNode* node);
    // The patch drawn; null before SetPatch.
    const QuadTreeNode* GetNode() const { return m_Node; }
    // Nothing without a patch.
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;
    void Destroy() override;

private:
    QuadTreeNodeRenderer(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Tamso::Material> material, int layer,
                         bool castShadows, bool receiveShadows);

    TerrainRenderer* m_TerrainRenderer = nullptr;
    QuadTreeNode* m_Node = nullptr;
};

// The pool the renderers come from: one renderer a block, 65536-byte bubbles.
MemoryPool& GetQuadTreeNodeRendererPool();

// Writes the patch's vertices into its buffer and sets its vertex count and local bounds.
void BuildPatchVertices(VBO& buffer, QuadTreeNode& node, const TerrainRenderer& renderer);
// Puts the strip of the node's edge mask into its buffer and sets its index count.
void UpdatePatchIndices(VBO& buffer, QuadTreeNode& node);

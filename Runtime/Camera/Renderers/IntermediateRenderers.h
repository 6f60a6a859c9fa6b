#pragma once

#include "Runtime/Camera/Renderers/SceneNode.h"
#include "Runtime/Utilities/dynamic_array.h"

class IntermediateRenderer;

// A list of one frame's intermediate renderers, owned by the list, with the nodes and AABBs
// culling reads.
class IntermediateRenderers
{
public:
    IntermediateRenderers();
    ~IntermediateRenderers();
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    // Takes the renderer (allocated with kMemRenderer).
    void Add(IntermediateRenderer* renderer);
    // Releases the renderers from the index on.
    void Clear(size_t startIndex = 0);

    RendererCullData GetCullData() const { return {m_BoundingBoxes.data(), m_SceneNodes.data(), m_SceneNodes.size()}; }
    size_t GetRendererCount() const { return m_SceneNodes.size(); }

private:
    dynamic_array<SceneNode> m_SceneNodes;
    dynamic_array<AABB> m_BoundingBoxes;
};

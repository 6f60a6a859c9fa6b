#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Camera/Renderers/SceneNode.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Utilities/dynamic_array.h"

class BaseRenderer;
class OcclusionData;
class OcclusionQuery;
struct CullResults;

// Bits of a node's visibility byte.
enum SceneVisibilityBits : uint8_t
{
    kVisibleThisFrame = 1,
    kVisiblePreviousFrame = 2,
    kBecameVisibleSent = 4
};

// The one table cameras cull: a node per renderer in the scene, with parallel arrays of world
// bounds and visibility bytes. While the level's occlusion data is bound, the first nodes are
// its objects in the data's order (a node without renderer holds the place of a missing one)
// and every other node is dynamic. While the culling counter is raised, adding is refused and
// removing is deferred to the end of the camera. Main thread only.
class RendererScene
{
public:
    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // The new node's handle, or -1 while the culling counter is raised.
    int AddRenderer(BaseRenderer& renderer);
    // The renderer that was in the node; null with the error "Invalid SceneHandle" for a bad
    // handle. The last node moves into the gap and its renderer learns its new handle.
    BaseRenderer* RemoveRenderer(int handle);
    // Queues a node for a bounds refresh before the next cull (once until it is refreshed).
    void SetDirty(int handle);
    // Refreshes the world AABBs of nodes whose bounds are marked dirty.
    void RecalculateDirtyBounds();

    void SetPreventAddRemove(bool prevent);
    bool IsPreventAddRemove() const { return m_CullingCounter > 0; }
    // Around each camera's render: the first rebuilds a pending occlusion binding, the second
    // applies the removals deferred meanwhile.
    void BeginCameraRender();
    void EndCameraRender();

    // One camera's visible nodes: static node indices, and dynamic ones counted from the first
    // dynamic node. Nodes coming into view get their became-visible call, once per frame.
    void NotifyVisible(const int* staticVisible, size_t staticCount, const int* dynamicVisible, size_t dynamicCount);
    // The same for the visible nodes of a cull's static and dynamic queues.
    void NotifyVisible(const CullResults& results);
    // The frame step, before any camera: renderers seen in the previous frame and not since get
    // their became-invisible call; this frame's marks become the previous frame's.
    void UpdateDirtyRenderers();
    void ClearIntermediateRenderers();

    // Opens or closes a portal's gate in the query; "Invalid portal index" past the portals.
    void SetPortalOpen(int portalIndex, bool open);
    // Drops the occlusion binding now and rebuilds it before the next camera renders.
    void MarkForRebuild();
    bool NeedsRebuild() const { return m_NeedsRebuild; }

    // ---- node access ----
    size_t GetNodeCount() const { return m_Nodes.size(); }
    SceneNode& GetNode(int handle) { return m_Nodes[handle]; }
    const SceneNode& GetNode(int handle) const { return m_Nodes[handle]; }
    AABB& GetBounds(int handle) { return m_Bounds[handle]; }
    const AABB& GetBounds(int handle) const { return m_Bounds[handle]; }
    uint8_t GetVisibility(int handle) const { return m_Visibility[handle]; }
    // The number of objects of the bound occlusion data, 0 without.
    int GetStaticNodeCount() const;
    int GetDynamicNodeCount() const { return static_cast<int>(m_Nodes.size()) - GetStaticNodeCount(); }

    // ---- culling ----
    // The nodes covered by the occlusion data (none without it), then the others.
    RendererCullData GetStaticRenderers() const;
    RendererCullData GetDynamicRenderers() const;
    const IntermediateRenderers& GetIntermediateRenderers() const { return m_IntermediateRenderers; }
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    // The occlusion data of the scene and the query over it, null when it has none.
    const OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    OcclusionQuery* GetOcclusionQuery() const { return m_OcclusionQuery; }
    const uint32_t* GetPortalStates() const { return m_PortalStates.get(); }
    // Raised while "OnWillRenderObject" is sent; changes to the scene meanwhile are deferred.
    void BeginCullCallbacks() { SetPreventAddRemove(true); }
    void EndCullCallbacks() { SetPreventAddRemove(false); }

private:
    void ApplyPendingRemovals();
    void InitializeOcclusion();
    void CleanupOcclusion();
    int AppendPlaceholder();
    void SwapNodes(int a, int b);

    IntermediateRenderers m_IntermediateRenderers;
    dynamic_array<int> m_PendingRemoval{kMemDynamicArray};
    dynamic_array<SceneNode> m_Nodes{kMemDynamicArray};
    dynamic_array<AABB> m_Bounds{kMemDynamicArray};
    dynamic_array<uint8_t> m_Visibility{kMemDynamicArray};
    dynamic_array<int> m_DirtyHandles{kMemDynamicArray};
    OcclusionQuery* m_OcclusionQuery = nullptr;
    OwnedBlock<uint8_t> m_OcclusionQueryBlock;
    OwnedBlock<uint32_t> m_PortalStates;
    const OcclusionData* m_OcclusionData = nullptr;
    int m_CullingCounter = 0;
    bool m_NeedsRebuild = false;
};

// The global scene: created and destroyed with the scene settings' class, null outside.
RendererScene& GetRendererScene();
RendererScene* GetRendererScenePtr();
void InitializeRendererScene();
void CleanupRendererScene();

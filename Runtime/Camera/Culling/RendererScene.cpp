/*
 * Keeps the scene's renderers in parallel arrays of nodes, bounds and visibility bits, indexed by
 * the handle each renderer holds. With occlusion data bound, the first N slots match the data's N
 * objects index for index and the dynamic renderers follow; without it every slot is dynamic.
 * While the culling counter is above zero, AddRenderer refuses and RemoveRenderer queues its work
 * for ApplyPendingRemovals. MarkForRebuild drops the occlusion state at once, and the next
 * BeginCameraRender binds the data again and reorders the nodes.
 */
#include "Runtime/Camera/Culling/RendererScene.h"

#include <algorithm>
#include <cstring>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Platform/OcclusionKit/OcclusionQuery.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Culling/OcclusionPortal.h"
#include "Runtime/Camera/Culling/SceneSettings.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constinit OwnedPtr<RendererScene, kMemRenderer> s_RendererScene;

// A loaded object of the class (or derived), without loading anything from files.
Object* FindLoadedObject(int instanceID, int classID)
{
    if (instanceID == 0)
        return nullptr;
    Object* const object = Object::IDToPointer(instanceID);
    // The class check is what allows the caller to use static_cast on a portal found by its ID.
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), classID))
        return nullptr;
    return object;
}
}

RendererScene::RendererScene() = default;

RendererScene::~RendererScene()
{
    m_IntermediateRenderers.Clear();
    CleanupOcclusion();
}

int RendererScene::AddRenderer(BaseRenderer& renderer)
{
    // An addition during culling is refused, not queued as a removal is: the renderer gets no
    // handle and stays out of the scene.
    if (m_CullingCounter > 0)
        return -1;
    SceneNode node;
    node.renderer = &renderer;
    node.layer = static_cast<uint32_t>(renderer.GetLayer());
    m_Nodes.push_back(node);
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return static_cast<int>(m_Nodes.size()) - 1;
}

BaseRenderer* RendererScene::RemoveRenderer(int handle)
{
    if (handle < 0 || static_cast<size_t>(handle) >= m_Nodes.size())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    SceneNode& node = m_Nodes[handle];
    BaseRenderer* const renderer = node.renderer;
    if (m_CullingCounter > 0)
    {
        // The disable flag doubles as the mark for "already queued", so removing the same handle
        // twice queues it once.
        if (!node.disable)
            m_PendingRemoval.push_back(handle);
        node.disable = true;
        return renderer;
    }
    // A static slot is emptied but kept, because its index is the object's number in the occlusion
    // data; moving another node in would break that match.
    if (handle < GetStaticNodeCount())
    {
        node.renderer = nullptr;
        node.dirtyAABB = false;
        node.disable = false;
        m_Visibility[handle] = 0;
        return renderer;
    }
    const int last = static_cast<int>(m_Nodes.size()) - 1;
    // Fills the gap with the last node to keep the arrays dense. With 10 nodes, removing handle 4
    // moves node 9 to slot 4 and tells its renderer the new handle.
    if (handle != last)
    {
        // The last node moves even when it holds no renderer, so that the removed one goes.
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Visibility[handle] = m_Visibility[last];
        // The dirty list still names the old last index, which no longer exists after the pop, so
        // the new handle has to be listed as well.
        if (m_Nodes[handle].dirtyAABB)
            m_DirtyHandles.push_back(handle);
        if (BaseRenderer* const moved = m_Nodes[handle].renderer)
            moved->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
    return renderer;
}

void RendererScene::SetDirty(int handle)
{
    if (handle < 0 || static_cast<size_t>(handle) >= m_Nodes.size() || m_Nodes[handle].dirtyAABB)
        return;
    m_Nodes[handle].dirtyAABB = true;
    m_DirtyHandles.push_back(handle);
}

void RendererScene::RecalculateDirtyBounds()
{
    for (const int handle : m_DirtyHandles)
    {
        // Removals leave old handles in the list: those past the end are skipped here, and
        // repeated ones by the cleared flag below.
        if (static_cast<size_t>(handle) >= m_Nodes.size())
            continue;
        SceneNode& node = m_Nodes[handle];
        if (!node.dirtyAABB)
            continue;
        node.dirtyAABB = false;
        // A node waiting for its removal may outlive its renderer.
        if (node.renderer != nullptr && !node.disable)
            node.renderer->GetWorldAABB(m_Bounds[handle]);
    }
    m_DirtyHandles.clear();
}

void RendererScene::SetPreventAddRemove(bool prevent)
{
    // A counter rather than a flag, so that calls can nest; each true needs its matching false.
    m_CullingCounter += prevent ? 1 : -1;
}

void RendererScene::BeginCameraRender()
{
    if (!m_NeedsRebuild)
        return;
    m_NeedsRebuild = false;
    InitializeOcclusion();
}

void RendererScene::EndCameraRender()
{
    ApplyPendingRemovals();
}

void RendererScene::ApplyPendingRemovals()
{
    if (m_PendingRemoval.empty() || m_CullingCounter > 0)
        return;
    // Removal runs from the highest handle down, so the node moved into a gap is never one still
    // waiting. With 10 nodes and 5 and 9 pending, 9 is popped first and then node 8 moves to 5;
    // the other way round, node 9 would move to 5 and handle 9 would be out of range.
    std::sort(m_PendingRemoval.begin(), m_PendingRemoval.end());
    dynamic_array<int> pending(kMemDynamicArray);
    pending.swap(m_PendingRemoval);
    for (size_t i = pending.size(); i-- > 0;)
    {
        m_Nodes[pending[i]].disable = false;
        RemoveRenderer(pending[i]);
    }
}

void RendererScene::NotifyVisible(const int* staticVisible, size_t staticCount, const int* dynamicVisible,
                                  size_t dynamicCount)
{
    const int staticNodes = GetStaticNodeCount();
    for (size_t i = 0; i < staticCount; ++i)
        m_Visibility[staticVisible[i]] |= kVisibleThisFrame;
    // Dynamic indices count from the first dynamic node: with 40 static nodes, dynamic index 3 is
    // slot 43.
    for (size_t i = 0; i < dynamicCount; ++i)
        m_Visibility[staticNodes + dynamicVisible[i]] |= kVisibleThisFrame;

    SetPreventAddRemove(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        // Equality with the single bit means seen this frame, not in the previous one and not yet
        // notified, so further calls in the same frame send nothing twice.
        if (m_Visibility[i] != kVisibleThisFrame || m_Nodes[i].renderer == nullptr || m_Nodes[i].disable)
            continue;
        m_Nodes[i].renderer->RendererBecameVisible();
        m_Visibility[i] |= kBecameVisibleSent;
    }
    SetPreventAddRemove(false);
}

void RendererScene::NotifyVisible(const CullResults& results)
{
    const dynamic_array<int>& staticVisible = results.visibleIndices[kStaticRenderers];
    const dynamic_array<int>& dynamicVisible = results.visibleIndices[kDynamicRenderers];
    NotifyVisible(staticVisible.data(), staticVisible.size(), dynamicVisible.data(), dynamicVisible.size());
}

void RendererScene::UpdateDirtyRenderers()
{
    // Renderers that leave the scene from their notification wait until the walk is done.
    SetPreventAddRemove(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        // Only the previous frame's bit is set: the renderer was seen then but not since. The line
        // below then ages the bits for the next frame and drops the sent mark.
        if (m_Visibility[i] == kVisiblePreviousFrame && m_Nodes[i].renderer != nullptr && !m_Nodes[i].disable)
            m_Nodes[i].renderer->RendererBecameInvisible();
        m_Visibility[i] = static_cast<uint8_t>((m_Visibility[i] << 1) & kVisiblePreviousFrame);
    }
    SetPreventAddRemove(false);
    ApplyPendingRemovals();
}

void RendererScene::ClearIntermediateRenderers()
{
    m_IntermediateRenderers.Clear();
}

void RendererScene::SetPortalOpen(int portalIndex, bool open)
{
    // Without a query the call is ignored; the portal keeps its own state and sends it when it is
    // given an index again.
    if (m_OcclusionQuery == nullptr)
        return;
    if (portalIndex < 0 || portalIndex >= m_OcclusionData->GetPortalCount())
    {
        ErrorString("Invalid portal index");
        return;
    }
    if (m_PortalStates == nullptr)
        return;
    // One bit per portal, set for open: portal 37 is bit 5 of word 1.
    const uint32_t bit = 1u << (portalIndex % 32);
    if (open)
        m_PortalStates[portalIndex / 32] |= bit;
    else
        m_PortalStates[portalIndex / 32] &= ~bit;
}

void RendererScene::MarkForRebuild()
{
    // The old data is let go immediately, not at the rebuild, so until then every node counts as
    // dynamic.
    CleanupOcclusion();
    m_NeedsRebuild = true;
}

int RendererScene::GetStaticNodeCount() const
{
    return m_OcclusionData != nullptr ? m_OcclusionData->GetObjectCount() : 0;
}

RendererCullData RendererScene::GetStaticRenderers() const
{
    return {m_Bounds.data(), m_Nodes.data(), static_cast<size_t>(GetStaticNodeCount())};
}

RendererCullData RendererScene::GetDynamicRenderers() const
{
    // The pointers lead into the scene's own arrays and hold only until nodes are added or
    // removed.
    const size_t first = static_cast<size_t>(GetStaticNodeCount());
    return {m_Bounds.data() + first, m_Nodes.data() + first, m_Nodes.size() - first};
}

void RendererScene::CleanupOcclusion()
{
    // Must come before the removals below: with no data the static count is 0, so RemoveRenderer
    // really deletes the empty placeholders instead of keeping their slots.
    m_OcclusionData = nullptr;
    // The query lives inside the block and was given the portal states, so it is destroyed before
    // either is freed.
    OcclusionQuery::Destroy(m_OcclusionQuery);
    m_OcclusionQuery = nullptr;
    m_OcclusionQueryBlock.reset();
    m_PortalStates.reset();

    for (SceneNode& node : m_Nodes)
        node.occlusionObject = -1;
    for (size_t i = 0; i < m_Nodes.size();)
    {
        // A removal deferred by culling leaves the node in place: go on past it.
        if (m_Nodes[i].renderer == nullptr && !m_Nodes[i].disable)
        {
            RemoveRenderer(static_cast<int>(i));
            // After a real removal another node may sit at i, so the same index is tested again.
            if (m_CullingCounter == 0)
                continue;
        }
        ++i;
    }
}

int RendererScene::AppendPlaceholder()
{
    m_Nodes.push_back(SceneNode());
    m_Bounds.push_back(AABB::zero);
    m_Visibility.push_back(0);
    return static_cast<int>(m_Nodes.size()) - 1;
}

void RendererScene::SwapNodes(int a, int b)
{
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    if (BaseRenderer* const renderer = m_Nodes[a].renderer)
        renderer->SetSceneHandle(a);
    if (BaseRenderer* const renderer = m_Nodes[b].renderer)
        renderer->SetSceneHandle(b);
}

void RendererScene::InitializeOcclusion()
{
    // Has to precede the reordering: a swapped node would carry its dirty flag away from its
    // listed handle, and SetDirty ignores nodes already flagged.
    RecalculateDirtyBounds();
    CleanupOcclusion();

    const SceneSettings* const settings = GetSceneSettingsPtr();
    if (settings == nullptr || settings->GetOcclusionData() == nullptr)
        return;
    const OcclusionData& data = *settings->GetOcclusionData();
    const dynamic_array<PPtr<SceneRendererClass>>& objects = settings->GetPVSObjects();

    // Every object of the data gets its own node, so that the first N nodes are the static ones.
    const int objectCount = data.GetObjectCount();
    for (int i = 0; i < objectCount; ++i)
    {
        const uint32_t userID = data.GetObjectUserID(i);
        BaseRenderer* renderer = nullptr;
        if (userID < objects.size())
            renderer = dynamic_cast<BaseRenderer*>(FindLoadedObject(objects[userID].GetInstanceID(), ClassID(Renderer)));
        int handle = renderer != nullptr ? renderer->GetSceneHandle() : -1;
        // A node can be claimed once. Objects whose renderer is not loaded, not in the scene or
        // already claimed get an empty placeholder, which keeps the numbering complete.
        const bool ownsNode = handle >= 0 && static_cast<size_t>(handle) < m_Nodes.size() &&
                              m_Nodes[handle].renderer == renderer && m_Nodes[handle].occlusionObject == -1;
        if (!ownsNode)
            handle = AppendPlaceholder();
        m_Nodes[handle].occlusionObject = i;
    }
    for (int i = 0; i < static_cast<int>(m_Nodes.size()); ++i)
    {
        // Swaps until slot i holds object i or a dynamic node; each swap puts one node in its
        // final slot, so the loop ends. With object numbers -1, 0, 1 in slots 0 to 2, swapping 1
        // with 0 and then 2 with 1 gives 0, 1, -1.
        for (int p = m_Nodes[i].occlusionObject; p != -1 && p != i; p = m_Nodes[i].occlusionObject)
            SwapNodes(i, p);
    }

    m_OcclusionData = &data;
    m_OcclusionQueryBlock = TAMSO_MALLOC_OWNED(uint8_t, kMemPVS, OcclusionQuery::kBlockSize, 16);
    m_OcclusionQuery = OcclusionQuery::Create(m_OcclusionQueryBlock.get(), OcclusionQuery::kBlockSize, data);

    const int portalCount = data.GetPortalCount();
    const dynamic_array<PPtr<OcclusionPortal>>& portals = settings->GetPVSPortals();
    if (portalCount == 0 || portals.empty())
        return;
    const size_t stateSize = data.GetPortalStateSize();
    // Whole words: the state size is a multiple of four bytes.
    m_PortalStates = TAMSO_MALLOC_OWNED(uint32_t, kMemPVS, stateSize / sizeof(uint32_t), 16);
    // Clears every gate to closed; each portal found below then sets its own bit, as
    // SetPortalIndex calls back into SetPortalOpen. That call needs the data, the query and the
    // states in place.
    std::memset(m_PortalStates.get(), 0, stateSize);
    m_OcclusionQuery->SetPortalStates(m_PortalStates.get());
    for (int g = 0; g < portalCount; ++g)
    {
        // Portal IDs continue after the object IDs: with 100 objects, ID 103 is slot 3. An ID
        // below 100 wraps to a huge unsigned number and fails the range check.
        const uint32_t slot = data.GetPortalUserID(g) - static_cast<uint32_t>(objects.size());
        if (slot >= portals.size())
            continue;
        Object* const object = FindLoadedObject(portals[slot].GetInstanceID(), ClassID(OcclusionPortal));
        if (object != nullptr)
            static_cast<OcclusionPortal*>(object)->SetPortalIndex(g);
    }
}

RendererScene& GetRendererScene()
{
    // Valid only between InitializeRendererScene and CleanupRendererScene; code that may run
    // outside that span uses GetRendererScenePtr and tests for null.
    return *s_RendererScene;
}

RendererScene* GetRendererScenePtr()
{
    return s_RendererScene.get();
}

void InitializeRendererScene()
{
    s_RendererScene = TAMSO_NEW_OWNED(RendererScene, kMemRenderer)();
}

void CleanupRendererScene()
{
    DestroyOwned(s_RendererScene);
}

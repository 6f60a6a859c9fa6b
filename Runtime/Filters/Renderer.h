#pragma once

#include <cstdint>

#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class LODGroup;
class Transform;
namespace Tamso
{
class Material;
}

// The abstract component every drawn object of a scene is: its material slots with their
// optional submesh indices, lightmap index and tiling, shadow flags, sorting layer and order,
// static-batch root, light-probe settings, and its membership in the renderer scene. It is in
// the scene exactly while it is enabled, has something to draw and its game object is active;
// it enters at the next flush of the transform-change list, and every change of its transform
// or bounds queues its node for fresh bounds. Main thread only.
class Renderer : public Tamso::Component, public BaseRenderer
{
    TAMSO_OBJECT_CLASS(Renderer, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    Renderer(RendererType type, MemLabelId label, ObjectCreationMode mode);
    ~Renderer() override;

    // Class callbacks: the message handlers and the flush hook; cleanup also forgets the hidden
    // fallback transform statically batched renderers without their root are drawn with.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void CheckConsistency() override;
    // One material slot.
    void ResetFromContext() override;
    void MessageMaskChanged(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    // ---- the drawable interface ----
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    int GetLayer() const override;
    void UpdateTransformInfo() override;
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    PPtr<Tamso::Material> GetMaterial(int index) const override { return m_Materials[index]; }
    int GetSubsetIndex(int materialIndex) const override;
    int GetSceneHandle() const override { return m_SceneHandle; }
    void SetSceneHandle(int handle) override { m_SceneHandle = handle; }

    // Recomputes the local bounds; every drawing subclass overrides it.
    virtual void UpdateLocalAABB() {}
    // Brings the scene registration and node up to date.
    virtual void UpdateRenderer();

    // ---- scene membership ----
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Stores whether the subclass has something to draw and re-evaluates the membership.
    void SetVisible(bool visible);
    bool HasContent() const { return m_HasContent; }
    bool ShouldBeInScene() const;
    void SetTransformChangePending(bool pending);
    bool IsTransformChangePending() const { return m_TransformChangeNode.IsInList(); }
    void RemoveFromScene();
    void BoundsChanged();
    void TransformChanged();
    void UpdateSceneNode();
    void UpdateLODInfo();
    void UpdateSceneLayer();
    // Every renderer of the transform-change list, most recently linked first.
    static void FlushTransformChanges();

    // ---- transforms ----
    Transform& GetRenderingTransform() const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrix() const;
    Vector3f GetLightProbePosition(const Vector3f& defaultPosition) const override;
    const AABB& GetLocalAABB() const { return m_TransformInfo.localAABB; }
    void SetLocalAABB(const AABB& bounds) { m_TransformInfo.localAABB = bounds; }

    // ---- materials ----
    // An index at or past the slots is refused with an error.
    void SetMaterial(PPtr<Tamso::Material> material, int index);
    void SetMaterialCount(int count);
    // The renderer's own copy of the slot's material (of the default material for an empty slot or
    // one past the list, which grows to hold it), made once per slot; null when there is nothing to
    // copy.
    Tamso::Material* GetInstantiatedMaterial(int index);
    // An index outside the slots or a negative subset is refused with an error.
    virtual void SetSubsetIndex(int index, int subset);
    void ClearSubsetIndices();
    void UpdateSubsetIndices();
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }

    // ---- lightmap, shadows, probes, sorting ----
    // Out of range stores 255 (none) with the error.
    void SetLightmapIndexInt(int index);
    void SetLightmapTilingOffset(const Vector4f& tilingOffset);
    bool GetUseLightProbes() const override { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    PPtr<Transform> GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }
    int GetLastLightProbeCell() const override { return m_LastLightProbeTetIndex; }
    void SetLastLightProbeCell(int cell) override { m_LastLightProbeTetIndex = cell; }
    int16_t GetSortingLayer() const { return m_SortingLayer; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    unsigned GetSortingLayerID() const;
    void SetSortingLayerID(unsigned uniqueID);
    EngineString GetSortingLayerName() const;
    void SetSortingLayerName(const EngineString& name);
    void SetSortingOrder(int16_t order);

    // ---- LOD ----
    // The LOD group's index in the LOD group manager and this renderer's level mask; the LOD
    // group code sets them, and the node takes them at its next update.
    void SetLODInfo(int groupIndex, uint8_t levelMask);
    uint8_t GetLODMask() const { return m_LODMask; }
    int GetLODGroupIndex() const { return m_LODGroupIndex; }
    // The group that claimed this renderer, or null.
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }

private:
    void SetSortingLayerValue(int16_t value);
    void UpdateSortingKey() { SetSorting(m_SortingLayer, m_SortingOrder); }
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);
    static void OnLayersChanged(Object* receiver, int messageID, MessageData& data);

    int m_SceneHandle = -1;
    ListNode<Renderer> m_TransformChangeNode;
    dynamic_array<PPtr<Tamso::Material>> m_Materials{kMemRenderer};
    // The list of a renderer with one slot, the common case, is held here rather than allocated;
    // it moves to the heap when it grows past one.
    uint32_t m_InlineSubsetIndex = 0;
    dynamic_array<uint32_t> m_SubsetIndices{kMemRenderer};
    PPtr<Transform> m_StaticBatchRoot;
    int m_LODGroupIndex = 0;
    uint8_t m_LODMask = 0;
    LODGroup* m_LODGroup = nullptr;
    bool m_Enabled = true;
    bool m_HasContent = true;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    int m_LastLightProbeTetIndex = -1;
    int16_t m_SortingLayer = 0;
    int16_t m_SortingOrder = 0;
};

void RegisterRendererClass();

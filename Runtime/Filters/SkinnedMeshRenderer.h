#pragma once

#include <cstdint>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/SkinningDescription.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Utilities/dynamic_array.h"

class Transform;
class VBO;
struct GpuSkinningInfo;
namespace Tamso
{
class Component;
}

// The bones each vertex takes; auto follows the quality level's blend weights. Stored as int, so
// other numbers pass and are kept.
enum SkinQuality : int
{
    kSkinQualityAuto = 0,
    kSkinQualityBone1 = 1,
    kSkinQualityBone2 = 2,
    kSkinQualityBone4 = 4
};

// Draws a mesh deformed every frame by bones (transforms whose world matrices times the mesh's
// bind poses move each vertex) and blend shapes (weighted vertex offsets), from its own device
// buffer. While it is visible, enabled and active it is in the skinning list, and the per-frame
// pass skins every renderer of the list in one group of jobs. Its bounds are the stored box moved
// by the root bone, or with update-when-offscreen the bones' boxes every frame. Without bones of
// its own it takes them from the animator of its game object or an ancestor, through the
// animation module. Main thread only; the jobs only read what they were given.
class SkinnedMeshRenderer : public Renderer
{
    TAMSO_OBJECT_CLASS(SkinnedMeshRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

public:
    // Prepare flags: 1 without a device buffer (baking), 2 into the skin output buffer, 4 in
    // the world orientation around the root (cloth), 8 from the per-frame pass.
    enum SkinFlags
    {
        kSkinNoBuffer = 1,
        kSkinToMemory = 2,
        kSkinWorldOriented = 4,
        kSkinForRendering = 8
    };

    SkinnedMeshRenderer(MemLabelId label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    // The message handlers and the field renamings; clean-up empties the skinning list.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    void BecameVisible();
    void BecameInvisible();

    // ---- the scripting interface ----
    void SetMesh(Mesh* mesh);
    Mesh* GetMesh() const;
    void SetBones(const dynamic_array<PPtr<Transform>>& bones);
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    SkinQuality GetQuality() const { return static_cast<SkinQuality>(m_Quality); }
    void SetQuality(SkinQuality quality) { m_Quality = quality; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    AABB GetSkinnedLocalAABB();
    void SetSkinnedLocalAABB(const AABB& bounds);
    const AABB& GetStoredAABB() const { return m_AABB; }
    bool IsStoredAABBDirty() const { return m_DirtyAABB; }
    // 0 for an index outside the channels or the weights (negative ones too).
    float GetBlendShapeWeight(int index) const;
    // An index outside the channels (negative ones too) logs "Array index (%d) is out of bounds
    // (size=%d)" and changes nothing; a shorter weight array first grows to the channel count.
    void SetBlendShapeWeight(int index, float weight);
    int GetBlendShapeWeightCount() const { return int(m_BlendShapeWeights.size()); }
    // Writes the current skinned pose into target, in the renderer's own space.
    void BakeMesh(Mesh& target);

    // ---- skinning ----
    Transform& GetRootBoneOrTransform() const;
    // Bones per vertex in force: m_Quality, or the quality level's blend weights for 0.
    int GetBonesPerVertex() const;
    bool GetBoneWorldMatrices(Matrix4x4f* out, int count);
    bool CalculateSkinMatrices(const Matrix4x4f& base, Matrix4x4f* out, int count);
    // Without bone transforms, under an Animator that has evaluated its optimized pose: the
    // skinning job that makes the matrices from that pose (the module's job function). False,
    // the data untouched, otherwise.
    bool PrepareSkinningJob(const Matrix4x4f& base, Matrix4x4f* out, int count, struct SkinningJobData& data);
    bool CalculateBoneBounds(const Matrix4x4f* matrices, int count, Vector3f& outMin, Vector3f& outMax);
    bool CalculateBoundsFromBindPose(Vector3f& outMin, Vector3f& outMax);
    // Fills the job for this frame; false (nothing to skin, the job untouched or released) when
    // the renderer cannot be skinned now. Given `deferred`, matrices that come from an
    // optimized pose are left to that skinning job (its pose set), which must run before the
    // job is submitted.
    bool PrepareSkin(uint32_t wantedChannels, int flags, SkinningDescription& job, struct SkinningJobData* deferred = nullptr);
    // Hands the prepared job to the device.
    void SubmitSkin(SkinningDescription& job, uint32_t token, int flags);
    // Skins now into the device buffer.
    bool SkinNow(uint32_t wantedChannels);
    VBO* GetSkinVBO() const { return m_VBO.get(); }
    const dynamic_array<uint8_t>& GetSkinOutput() const { return m_SkinOutput; }
    bool IsInSkinningList() const { return m_SkinningNode.IsInList(); }
    // The animator the bones come from while bound, or null.
    Tamso::Component* GetBoundAnimator() const { return m_BoundAnimator; }
    void BindToAnimator();
    void ReleaseAnimatorBinding();

    // The physics cloth fed by this renderer's skinned vertices, or null. Set by the cloth
    // system; while one is attached the renderer is skinned in the cloth pass instead of the
    // rendering pass, and draws with normals.
    void SetSkinnedCloth(Tamso::Component* cloth) { m_SkinnedCloth = cloth; }
    Tamso::Component* GetSkinnedCloth() const { return m_SkinnedCloth; }

    typedef dynamic_array<SkinnedMeshRenderer*> RendererList;
    // The per-frame passes over the skinning list, each in one group of jobs: for rendering the
    // renderers without a skinned cloth, into their device buffers; the cloth pass the renderers
    // with one, into memory around the root in world orientation, handing each cloth its
    // vertices and appending the renderers to skinned when given.
    static void UpdateAllSkinnedMeshes(bool forRendering, RendererList* skinned = nullptr);
    // After the cloth simulation: each renderer's skinned vertices into its device buffer.
    static void UploadCpuSkinnedVertices(const RendererList& renderers);

private:
    void UpdateCachedMesh();
    void UpdateSkinningListLink(bool active);
    bool EnsureSkinVBO(bool hasBones, bool hasBlendShapes, int flags);
    static void AnimatorEvent(void* userData, Object* object, ObjectEventType eventType);
    static void OnBecameVisible(Object* receiver, int messageID, MessageData& data);
    static void OnBecameInvisible(Object* receiver, int messageID, MessageData& data);
    static void OnDidModifyMeshDelete(Object* receiver, int messageID, MessageData& data);
    static void OnDidModifyMesh(Object* receiver, int messageID, MessageData& data);

    // Serialized.
    int m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    dynamic_array<PPtr<Transform>> m_Bones{kMemRenderer};
    dynamic_array<float> m_BlendShapeWeights{kMemRenderer};
    PPtr<Transform> m_RootBone;
    AABB m_AABB{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
    bool m_DirtyAABB = true;

    // Run time.
    Mesh* m_CachedMesh = nullptr;
    dynamic_array<uint16_t> m_SkeletonIndices{kMemRenderer};
    Tamso::Component* m_BoundAnimator = nullptr;
    Tamso::Component* m_SkinnedCloth = nullptr;
    int m_ChannelCount = 0;
    bool m_Visible = false;
    VBOPtr m_VBO;
    dynamic_array<uint8_t> m_SkinOutput{kMemDynamicArray};
    uint32_t m_CachedChannels = 0;
    bool m_MeshDirty = false;
    bool m_NeedsSkinning = false;
    GpuSkinningInfo* m_GpuSkinning = nullptr;
    MeshUserNode m_MeshNode;
    ListNode<SkinnedMeshRenderer> m_SkinningNode;
};

void RegisterSkinnedMeshRendererClass();

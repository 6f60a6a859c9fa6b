/*
 * Skins meshes on the CPU and draws the result from a vertex buffer owned by each renderer.
 * Visible, enabled and active renderers sit in one static list; UpdateAllSkinnedMeshes walks it,
 * has PrepareSkin build a job for each, completes the bone matrices and submits the jobs together.
 * Render draws the finished buffer and skins on the spot if that has not happened yet. Bone
 * matrices come from the renderer's own bone list or, when it is empty, from the pose of an
 * animator found among its ancestors. The same matrices also drive the bounds and BakeMesh.
 */
#include "Runtime/Filters/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/BaseClasses/SkinningJobData.h"
#include "Runtime/Filters/BlendshapePropertyBinding.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Filters/SkinnedMeshJob.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kAnimatorClassID = 95;
constexpr int kStackBones = 31;

// The renderers skinned each frame.
List<SkinnedMeshRenderer> s_SkinningList;

// Bone matrices on the stack for up to 31 bones, else from the temporary allocator.
class BoneMatrices
{
public:
    explicit BoneMatrices(int count)
    {
        if (count > kStackBones)
        {
            m_Heap = TAMSO_MALLOC_OWNED(Matrix4x4f, kMemTempAlloc, size_t(count), 16);
            m_Matrices = m_Heap.get();
        }
        else
            m_Matrices = m_Stack;
    }
    Matrix4x4f* Get() { return m_Matrices; }

private:
    alignas(16) Matrix4x4f m_Stack[kStackBones];
    Matrix4x4f* m_Matrices = nullptr;
    OwnedBlock<Matrix4x4f> m_Heap;
};

bool IsGameObjectActive(const SkinnedMeshRenderer& renderer)
{
    const Tamso::GameObject* const gameObject = renderer.GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

// The first animator on the component's game object or an ancestor's.
Tamso::Component* FindAnimatorInAncestors(const Tamso::Component& start)
{
    const Tamso::GameObject* gameObject = start.GetGameObject();
    // The search starts at the component's own game object, so the nearest animator wins over one
    // higher up.
    while (gameObject != nullptr)
    {
        if (Tamso::Component* const animator = gameObject->QueryComponentDerivedFrom(kAnimatorClassID))
            return animator;
        const Transform* const transform = gameObject->GetTransform();
        const Transform* const parent = transform != nullptr ? transform->GetParent() : nullptr;
        gameObject = parent != nullptr ? parent->GetGameObject() : nullptr;
    }
    return nullptr;
}
}

// The call order is the order of the stored fields. Align follows the flags and the bone array so
// that the next field starts on an aligned position. m_DirtyAABB is stored beside m_AABB, which
// lets a loaded box count as valid without being recomputed.
template<class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", kMetaFlagEditableSetting);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kMetaFlagEditableSetting);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", kMetaFlagHidden);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kMetaFlagHidden);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

SkinnedMeshRenderer::SkinnedMeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_MeshNode(this), m_SkinningNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // The animator holds this object as the user data of its callback, so the event has to be
    // removed before the object goes away.
    ReleaseAnimatorBinding();
    if (GfxDevice* const device = GetUncheckedGfxDevice(); device != nullptr && m_GpuSkinning != nullptr)
        device->DeleteGpuSkinningInfo(m_GpuSkinning);
    m_VBO.reset();
    // Unlinking both nodes keeps the mesh's user list and the skinning list from pointing into
    // freed memory.
    m_MeshNode.RemoveFromList();
    m_SkinningNode.RemoveFromList();
}

void SkinnedMeshRenderer::InitializeClass()
{
    // The visibility and mesh messages arrive at static functions, which cast the receiver and
    // pass the event on to the instance.
    RegisterMessageCallback(kClassID, kOnBecameVisible, &SkinnedMeshRenderer::OnBecameVisible);
    RegisterMessageCallback(kClassID, kOnBecameInvisible, &SkinnedMeshRenderer::OnBecameInvisible);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &SkinnedMeshRenderer::OnDidModifyMeshDelete);
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &SkinnedMeshRenderer::OnDidModifyMesh);
    RegisterFieldRenaming("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldRenaming("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    CreateBlendshapePropertyBinding();
}

void SkinnedMeshRenderer::CleanupClass()
{
    DestroyBlendshapePropertyBinding();
    s_SkinningList.Clear();
}

void SkinnedMeshRenderer::OnBecameVisible(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->BecameVisible();
}

void SkinnedMeshRenderer::OnBecameInvisible(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->BecameInvisible();
}

void SkinnedMeshRenderer::OnDidModifyMeshDelete(Object* receiver, int, MessageData&)
{
    SkinnedMeshRenderer* const renderer = static_cast<SkinnedMeshRenderer*>(receiver);
    // The cached pointer is raw and has to be dropped before the mesh is gone. With the channel
    // count at 0, blend-shape reads return 0 and writes are refused.
    renderer->m_CachedMesh = nullptr;
    renderer->m_ChannelCount = 0;
}

void SkinnedMeshRenderer::OnDidModifyMesh(Object* receiver, int, MessageData&)
{
    // Only a mark: the new mesh data is copied at the next EnsureSkinVBO that works on the buffer,
    // which Render triggers if no frame update came first.
    static_cast<SkinnedMeshRenderer*>(receiver)->m_MeshDirty = true;
}

// ---- life cycle ----

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

void SkinnedMeshRenderer::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    // Waking can happen more than once, so the device record is created only if there is none yet.
    if (m_GpuSkinning == nullptr)
    {
        if (GfxDevice* const device = GetUncheckedGfxDevice())
            m_GpuSkinning = device->CreateGpuSkinningInfo();
    }
    Super::AwakeAfterLoad(awakeMode);
    // Has to precede the resize at the end, because it sets m_ChannelCount from the mesh. The
    // resize then drops surplus weights and fills missing ones with 0.
    UpdateCachedMesh();
    UpdateSkinningListLink(IsGameObjectActive(*this));
    TransformChanged();
    m_BlendShapeWeights.resize_initialized(size_t(m_ChannelCount), 0.0f);
}

void SkinnedMeshRenderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // Unlinked directly instead of through UpdateSkinningListLink, so the result does not depend
    // on what the game object reports during deactivation.
    m_SkinningNode.RemoveFromList();
    ReleaseAnimatorBinding();
}

// Brings list membership in line with the three conditions. It does nothing when they already
// agree, so callers may repeat it after any change to visibility, enabling or activity.
void SkinnedMeshRenderer::UpdateSkinningListLink(bool active)
{
    const bool belongs = m_Visible && GetEnabled() && active;
    if (belongs == m_SkinningNode.IsInList())
        return;
    if (belongs)
        s_SkinningList.PushBack(m_SkinningNode);
    else
        m_SkinningNode.RemoveFromList();
}

void SkinnedMeshRenderer::BecameVisible()
{
    m_Visible = true;
    // Bounds that depend on bones may be out of date after the time off screen, so they are marked
    // for recomputation.
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        SetTransformDirty();
    UpdateSkinningListLink(IsGameObjectActive(*this));
    // The buffer was not updated while the renderer was out of the list. The mark makes Render
    // skin at once if it is reached before the next frame update; PrepareSkin clears it.
    m_NeedsSkinning = true;
}

void SkinnedMeshRenderer::BecameInvisible()
{
    m_Visible = false;
    UpdateSkinningListLink(IsGameObjectActive(*this));
}

void SkinnedMeshRenderer::UpdateRenderer()
{
    const bool active = IsGameObjectActive(*this);
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        // Bounds that follow the bones are recomputed every frame, also off screen.
        SetTransformChangePending(true);
        TransformChanged();
    }
    // Also catches changes of enabling or activity that arrive without a visibility message.
    UpdateSkinningListLink(active);
    Super::UpdateRenderer();
}

// ---- the scripting interface ----

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh;
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* const mesh = m_Mesh;
    // Compares with the raw cached pointer, so both a new mesh and one that was deleted meanwhile
    // take this branch.
    if (mesh != m_CachedMesh)
    {
        m_MeshDirty = true;
        m_CachedMesh = mesh;
        BoundsChanged();
        SetTransformDirty();
        // A node belongs to one list at a time, so it leaves the old mesh's users before it joins
        // the new mesh's.
        m_MeshNode.RemoveFromList();
        if (mesh == nullptr)
        {
            m_ChannelCount = 0;
            ReleaseAnimatorBinding();
            return;
        }
        mesh->GetObjectUsers().PushBack(m_MeshNode);
    }
    // Runs for an unchanged mesh too, since its blend shapes or bones may have been edited. The
    // animator mapping is built from the mesh's bone names and is dropped for the same reason; the
    // next matrix request makes it anew.
    m_ChannelCount = mesh != nullptr ? int(mesh->GetBlendShapeData().channels.size()) : 0;
    ReleaseAnimatorBinding();
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    m_Bones.assign(bones.begin(), bones.end());
    // A non-empty list takes precedence over the animator in GetBoneWorldMatrices, so the mapping
    // is no longer needed.
    if (!m_Bones.empty())
        ReleaseAnimatorBinding();
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    SetTransformChangePending(IsGameObjectActive(*this));
    BoundsChanged();
}

AABB SkinnedMeshRenderer::GetSkinnedLocalAABB()
{
    // Refreshing first matters because UpdateTransformInfo may recompute either box. Both flags
    // are then cleared, as the transform and the bounds are current together.
    if (IsTransformDirty())
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    // The per-frame box lives in the transform info, while the stored box is used when bounds do
    // not follow the bones.
    return m_UpdateWhenOffscreen ? GetLocalAABB() : m_AABB;
}

void SkinnedMeshRenderer::SetSkinnedLocalAABB(const AABB& bounds)
{
    m_AABB = bounds;
    // Clearing the flag keeps UpdateTransformInfo from replacing the given box with a computed
    // one.
    m_DirtyAABB = false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    // The weight array can be shorter or longer than the mesh's channel list, so the smaller count
    // is the limit. Anything outside it reads as 0.
    const int count = std::min(m_ChannelCount, int(m_BlendShapeWeights.size()));
    return index >= 0 && index < count ? m_BlendShapeWeights[size_t(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || index >= m_ChannelCount)
    {
        ErrorString(
            FormatString("Array index (%d) is out of bounds (size=%d)", index, int(m_BlendShapeWeights.size())).c_str());
        return;
    }
    // The array may lag behind the mesh; it grows to the full channel count at once, with 0 for
    // the weights not yet set.
    if (size_t(index) >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize_initialized(size_t(m_ChannelCount), 0.0f);
    m_BlendShapeWeights[size_t(index)] = weight;
}

// ---- bones and bounds ----

Transform& SkinnedMeshRenderer::GetRootBoneOrTransform() const
{
    // The space the vertices are skinned into: the root bone if it exists, else the renderer's own
    // rendering transform. The bounds and the world matrix have to use the same choice.
    if (Transform* const root = m_RootBone)
        return *root;
    return GetRenderingTransform();
}

int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    // A quality of 0 defers to the current quality level, and 4 bones are used when there is no
    // such level.
    if (m_Quality != 0)
        return m_Quality;
    const QualitySetting* const level = GetCurrentQualitySetting();
    return level != nullptr ? level->blendWeights : 4;
}

void SkinnedMeshRenderer::AnimatorEvent(void* userData, Object*, ObjectEventType eventType)
{
    // Once the animator clears its bindings the skeleton indices are stale. Releasing them makes
    // the next matrix request bind again.
    if (eventType == kObjectEventBindingsCleared)
        static_cast<SkinnedMeshRenderer*>(userData)->ReleaseAnimatorBinding();
}

void SkinnedMeshRenderer::ReleaseAnimatorBinding()
{
    if (m_BoundAnimator == nullptr)
        return;
    // Function and user data must match those passed to AddEvent in BindToAnimator for the right
    // event to be removed.
    m_BoundAnimator->RemoveEvent(&SkinnedMeshRenderer::AnimatorEvent, this);
    m_SkeletonIndices.clear();
    m_BoundAnimator = nullptr;
}

void SkinnedMeshRenderer::BindToAnimator()
{
    ReleaseAnimatorBinding();
    if (m_CachedMesh == nullptr)
        return;
    const dynamic_array<uint32_t>& hashes = m_CachedMesh->GetBoneNameHashes();
    // Each bind pose needs one name hash, because the indices found from the hashes are used side
    // by side with the bind poses.
    if (hashes.size() != m_CachedMesh->GetBindposes().size())
    {
        ErrorStringObject("Bones do not match bindpose.", m_CachedMesh);
        return;
    }
    Tamso::Component* const animator = FindAnimatorInAncestors(*this);
    IAnimation* const animation = Seams::Get<IAnimation>();
    if (animator == nullptr || animation == nullptr)
        return;
    m_BoundAnimator = animator;
    m_SkeletonIndices.resize_initialized(hashes.size(), 0);
    // A failed mapping leaves the indices empty, which callers treat as having no matrices; they
    // try to bind again on the next request. The event is added either way, so
    // ReleaseAnimatorBinding can treat both cases alike.
    if (!animation->MapBonesToSkeleton(*animator, hashes.data(), int(hashes.size()), m_SkeletonIndices.data()))
        m_SkeletonIndices.clear();
    animator->AddEvent(&SkinnedMeshRenderer::AnimatorEvent, this);
}

bool SkinnedMeshRenderer::GetBoneWorldMatrices(Matrix4x4f* out, int count)
{
    // With no bones of its own but with bind poses in the mesh, the renderer reads the animator's
    // skeleton, binding to it on first use. Fewer indices than requested bones counts as failure.
    if (m_Bones.empty() && m_CachedMesh != nullptr && !m_CachedMesh->GetBindposes().empty())
    {
        if (m_SkeletonIndices.empty())
            BindToAnimator();
        IAnimation* const animation = Seams::Get<IAnimation>();
        if (m_SkeletonIndices.empty() || m_BoundAnimator == nullptr || animation == nullptr ||
            int(m_SkeletonIndices.size()) < count)
            return false;
        return animation->CalculateBoneMatrices(*m_BoundAnimator, m_SkeletonIndices.data(), count, out);
    }
    if (count < 1 || size_t(count) > m_Bones.size())
        return false;
    bool anyBone = false;
    for (int i = 0; i < count; ++i)
    {
        // A missing bone gets the identity, so one lost bone does not stop the others. The call
        // fails only when none of the requested bones exists.
        if (const Transform* const bone = m_Bones[size_t(i)])
        {
            bone->GetLocalToWorldMatrix(out[i]);
            anyBone = true;
        }
        else
            out[i].SetIdentity();
    }
    return anyBone;
}

bool SkinnedMeshRenderer::CalculateSkinMatrices(const Matrix4x4f& base, Matrix4x4f* out, int count)
{
    if (m_CachedMesh == nullptr || size_t(count) > m_CachedMesh->GetBindposes().size())
        return false;
    BoneMatrices world(count);
    if (!GetBoneWorldMatrices(world.Get(), count))
        return false;
    // For each bone this combines its bind pose, its world matrix and the base, taking mesh
    // vertices by way of the bone into the space that base maps to.
    ComposeMatrixArrays(base, world.Get(), m_CachedMesh->GetBindposes().data(), out, unsigned(count));
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinningJob(const Matrix4x4f& base, Matrix4x4f* out, int count, SkinningJobData& data)
{
    // Only the animator path can be deferred; renderers with their own bones are refused here and
    // PrepareSkin computes their matrices directly.
    if (!m_Bones.empty() || m_CachedMesh == nullptr || size_t(count) > m_CachedMesh->GetBindposes().size() || count < 1)
        return false;
    if (m_SkeletonIndices.empty())
        BindToAnimator();
    IAnimation* const animation = Seams::Get<IAnimation>();
    if (m_SkeletonIndices.empty() || m_BoundAnimator == nullptr || animation == nullptr || int(m_SkeletonIndices.size()) < count)
        return false;
    const velmoro::SkeletonPose* const pose = animation->GetGlobalSkeletonPose(*m_BoundAnimator);
    if (pose == nullptr)
        return false;
    // The record borrows its pointers: the skeleton indices, the bind poses and the output block
    // must stay alive and unmoved until the job has run. The output is written by that job, not
    // here.
    data.pose = pose;
    data.boneIndices = m_SkeletonIndices.data();
    data.rootMatrix = base;
    data.boneCount = count;
    data.bindPoses = m_CachedMesh->GetBindposes().data();
    data.output = out;
    return true;
}

bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f* matrices, int count, Vector3f& outMin, Vector3f& outMax)
{
    // A vertex bound to a bone past count would have no box here, so the whole calculation is
    // refused instead of returning bounds that are too small.
    if (m_CachedMesh == nullptr || m_CachedMesh->GetMaxBoneIndex() >= count)
        return false;
    const dynamic_array<MinMaxAABB>& boxes = m_CachedMesh->GetCachedBonesBounds();
    if (boxes.size() < size_t(count))
        return false;
    const float infinity = std::numeric_limits<float>::infinity();
    // Starting from reversed infinities lets the first valid box replace both corners without a
    // special case.
    outMin = Vector3f(infinity, infinity, infinity);
    outMax = Vector3f(-infinity, -infinity, -infinity);
    for (int i = 0; i < count; ++i)
    {
        const MinMaxAABB& box = boxes[size_t(i)];
        if (!box.IsValid())
            continue;
        // Converts corners to centre and half size: -1 and 3 on one axis become centre 1 and
        // extent 2.
        const AABB local((box.GetMin() + box.GetMax()) * 0.5f, (box.GetMax() - box.GetMin()) * 0.5f);
        AABB moved;
        TransformAABB(local, matrices[i], moved);
        outMin = Min(outMin, moved.GetCenter() - moved.GetExtent());
        outMax = Max(outMax, moved.GetCenter() + moved.GetExtent());
    }
    return true;
}

// Measures the bones where they stand now, despite the name. Each bone's matrix is taken into the
// root's space first, so the result fits m_AABB, which is kept in that space. It fails for a mesh
// without bind poses.
bool SkinnedMeshRenderer::CalculateBoundsFromBindPose(Vector3f& outMin, Vector3f& outMax)
{
    if (m_CachedMesh == nullptr)
        return false;
    const int count = int(m_CachedMesh->GetBindposes().size());
    BoneMatrices matrices(count);
    if (!GetBoneWorldMatrices(matrices.Get(), count))
        return false;
    Matrix4x4f worldToRoot;
    GetRootBoneOrTransform().GetWorldToLocalMatrix(worldToRoot);
    for (int i = 0; i < count; ++i)
    {
        // Copied out because the product is written back to the same array element it is read
        // from.
        Matrix4x4f world = matrices.Get()[i];
        MultiplyMatrices4x4(&worldToRoot, &world, &matrices.Get()[i]);
    }
    return CalculateBoneBounds(matrices.Get(), count, outMin, outMax);
}

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    const Transform& root = GetRootBoneOrTransform();
    Vector3f position;
    Quaternionf rotation;
    const TransformType rootType = root.GetPositionAndRotationWithType(position, rotation);
    const bool hasBones = m_CachedMesh != nullptr && !m_CachedMesh->GetBoneWeights().empty();
    // Skinned vertices are produced in the root's space without scale, so the world matrix of a
    // mesh with bones holds just position and rotation; scale would otherwise count twice. A
    // boneless mesh under a scaled root needs the full matrix.
    if (m_CachedMesh == nullptr || hasBones || rootType == 0)
    {
        info.worldMatrix.SetTranslationRotation(position, rotation);
        info.transformType = rootType & TransformTypeOddNegativeScale;
        info.invScale = 1.0f;
    }
    else
    {
        root.GetLocalToWorldMatrix(info.worldMatrix);
        info.transformType = TransformTypeOfMatrix(info.worldMatrix, info.invScale);
    }
    if (GetBonesPerVertex() != 1)
        info.transformType |= TransformTypeNonUniformScale;

    // Here the bounds come from the bones directly in world space and are then carried back into
    // the root's space. The stored m_AABB is left alone, and a failure falls through to it.
    if (m_UpdateWhenOffscreen && hasBones)
    {
        const int count = int(m_CachedMesh->GetBindposes().size());
        BoneMatrices matrices(count);
        Vector3f low;
        Vector3f high;
        if (GetBoneWorldMatrices(matrices.Get(), count) && CalculateBoneBounds(matrices.Get(), count, low, high))
        {
            info.worldAABB = AABB((low + high) * 0.5f, (high - low) * 0.5f);
            InverseTransformAABBByPositionRotation(info.worldAABB, position, rotation, info.localAABB);
            return;
        }
    }
    // The stored box is computed once and then kept. On failure it is empty and the flag stays
    // set, so the next update tries again, for example after the bones have been assigned.
    if (m_DirtyAABB)
    {
        Vector3f low;
        Vector3f high;
        if (m_CachedMesh != nullptr && !hasBones)
        {
            m_AABB = m_CachedMesh->GetBounds();
            m_DirtyAABB = false;
        }
        else if (CalculateBoundsFromBindPose(low, high))
        {
            m_AABB = AABB((low + high) * 0.5f, (high - low) * 0.5f);
            m_DirtyAABB = false;
        }
        else
            m_AABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    }
    // With type 0, position and rotation are enough to place the box, so the local box is the
    // stored one unchanged.
    if (rootType == 0)
    {
        info.localAABB = m_AABB;
        TransformAABBByPositionRotation(m_AABB, position, rotation, info.worldAABB);
        return;
    }
    Matrix4x4f rootWorld;
    root.CalculateWorldMatrixCached(rootWorld);
    TransformAABB(m_AABB, rootWorld, info.worldAABB);
    Matrix4x4f inverseRotation;
    inverseRotation.SetInverseTranslationRotation(position, rotation);
    Matrix4x4f scaleOnly;
    // Removing position and rotation from the root's matrix leaves its scale: under a root scaled
    // by 2, an extent of 1 becomes 2 in the local bounds.
    MultiplyMatrices4x4(&inverseRotation, &rootWorld, &scaleOnly);
    TransformAABB(m_AABB, scaleOnly, info.localAABB);
}

// ---- skinning ----

bool SkinnedMeshRenderer::EnsureSkinVBO(bool hasBones, bool hasBlendShapes, int flags)
{
    if (!hasBones && !hasBlendShapes)
        return false;
    // BakeMesh skins into its own memory, so the draw buffer and the dirty mark are left as they
    // are.
    if ((flags & kSkinNoBuffer) != 0)
        return true;
    GfxDevice& device = GetGfxDevice();
    bool created = false;
    if (m_VBO != nullptr && m_VBO->GetStreamMode(0) == kStreamModeStatic)
    {
        // A buffer of the GPU path (never made here) is replaced by a CPU one.
        m_VBO.reset();
    }
    if (m_VBO == nullptr)
    {
        m_VBO = device.CreateVBO();
        m_VBO->SetVertexStreamMode(0, kStreamModeStreamed);
        m_VBO->SetIndicesDynamic(false);
        created = true;
    }
    // Copies the whole mesh, which supplies the indices and the channels that skinning does not
    // write. m_CachedChannels has to be current by then, so PrepareSkin sets it before calling
    // here.
    if (created || m_MeshDirty || m_VBO->IsVertexBufferLost())
        m_CachedMesh->CopyToVBO(m_CachedChannels, *m_VBO);
    m_MeshDirty = false;
    return true;
}

// Decides what the mesh needs, readies the buffer and fills the job. On success the job owns a
// working block that still has to be submitted or released; on failure nothing is left to free. If
// deferred is given and gets a pose, the matrices are not there yet and have to be computed before
// the job is submitted.
bool SkinnedMeshRenderer::PrepareSkin(uint32_t wantedChannels, int flags, SkinningDescription& job, SkinningJobData* deferred)
{
    m_NeedsSkinning = false;
    Mesh* const mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;
    const int weightCount = std::min(m_ChannelCount, int(m_BlendShapeWeights.size()));
    const int activeShapes = CountActiveBlendShapes(m_BlendShapeWeights.data(), weightCount);
    const int bindPoses = int(mesh->GetBindposes().size());
    // Vertex influences index the matrix array, so an index without a bind pose would read past
    // its end.
    if (bindPoses >= 1 && mesh->GetMaxBoneIndex() >= bindPoses)
    {
        ErrorStringObject("Bone influences do not match bones.", this);
        return false;
    }
    const bool hasBones = bindPoses >= 1 && !mesh->GetBoneWeights().empty();
    // A boneless mesh with blend-shape channels counts even while all its weights are 0; otherwise
    // no buffer would be filled and Render would draw nothing.
    const bool hasBlendShapes = hasBones ? activeShapes > 0 : m_ChannelCount > 0;

    mesh->EnsureColorChannel(wantedChannels);
    m_CachedChannels = mesh->GetAvailableChannels();
    if (!EnsureSkinVBO(hasBones, hasBlendShapes, flags))
        return false;

    job = SkinningDescription();
    AllocateSkinJob(job, hasBones ? bindPoses : 0, activeShapes);
    if (!DescribeSkinnedStream(*mesh, job))
    {
        // From the allocation above onward, each failing path has to give the working block back.
        ReleaseSkinningDescription(job);
        return false;
    }
    if (hasBones)
    {
        job.bonesPerVertex = GetBonesPerVertex();
        job.influences = mesh->GetSkinInfluences(job.bonesPerVertex);
        const Transform& root = GetRootBoneOrTransform();
        Matrix4x4f space;
        // World-oriented output is moved by the root's position but keeps the world's axes; the
        // cloth pass asks for it. Otherwise vertices go into the root's unscaled space, matching
        // the matrix set in UpdateTransformInfo.
        if ((flags & kSkinWorldOriented) != 0)
            space.SetTranslate(-root.GetPosition());
        else
            root.GetWorldToLocalMatrixNoScale(space);
        // If the animator path can be deferred, only its record is filled now. No failing path
        // follows for such a job, so a record with a pose belongs to a successful preparation.
        const bool byJob = job.influences != nullptr && deferred != nullptr &&
                           PrepareSkinningJob(space, GetSkinJobMatrices(job), bindPoses, *deferred);
        if (job.influences == nullptr || (!byJob && !CalculateSkinMatrices(space, GetSkinJobMatrices(job), bindPoses)))
        {
            ReleaseSkinningDescription(job);
            return false;
        }
    }
    if (activeShapes > 0)
    {
        // The weights are copied, so a later SetBlendShapeWeight does not affect a job already
        // prepared. The shapes themselves are referenced and must not change before it has run.
        std::memcpy(GetSkinJobWeights(job), m_BlendShapeWeights.data(), size_t(activeShapes) * sizeof(float));
        SetSkinJobBlendShapes(job, mesh->GetBlendShapeData(), activeShapes);
    }
    if ((flags & kSkinToMemory) != 0)
    {
        // The job keeps a raw pointer into this array, so it must not be resized until the job has
        // finished.
        m_SkinOutput.resize_uninitialized(size_t(GetSkinnedVertexSize(job)) * size_t(job.vertexCount));
        job.outVertices = m_SkinOutput.data();
    }
    return true;
}

void SkinnedMeshRenderer::SubmitSkin(SkinningDescription& job, uint32_t token, int flags)
{
    m_CachedMesh->SetDeviceToken(token);
    GetGfxDevice().SkinMesh(job, (flags & kSkinToMemory) != 0 ? nullptr : m_VBO.get());
}

// Skins a single renderer in its own begin and end pair. No deferred record is passed, so the
// matrices are computed before PrepareSkin returns. The pair is closed even when preparation
// fails.
bool SkinnedMeshRenderer::SkinNow(uint32_t wantedChannels)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t token = device.GetFrameFlagB();
    device.BeginSkinning(1);
    SkinningDescription job;
    const bool prepared = PrepareSkin(wantedChannels, kSkinForRendering, job);
    if (prepared)
        SubmitSkin(job, token, kSkinForRendering);
    device.EndSkinning();
    device.GetFrameFlagA();
    return prepared;
}

namespace
{
// The matrices of the optimized meshes from their animators' poses, one job per mesh as one
// group, waited for.
void RunSkinningJobs(dynamic_array<SkinningJobData>& poseJobs)
{
    IAnimation* const animation = Seams::Get<IAnimation>();
    if (poseJobs.empty() || animation == nullptr)
        return;
    const JobFunction job = animation->GetSkinningJob();
    JobScheduler* const scheduler = GetJobScheduler();
    const JobGroupID group = scheduler != nullptr ? scheduler->BeginGroup(int(poseJobs.size())) : -1;
    for (SkinningJobData& data : poseJobs)
    {
        // Without a scheduler or a group, or when a submission is refused, the work is done right
        // here, so each record is processed exactly once.
        if (group < 0 || !scheduler->SubmitJob(group, job, &data, nullptr))
            job(&data);
    }
    // SkinMesh reads these matrices next, and the jobs point at the array's elements; waiting here
    // keeps both valid.
    if (group >= 0)
        scheduler->WaitForGroup(group);
}
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(bool forRendering, RendererList* skinned)
{
    const int flags = forRendering ? kSkinForRendering : kSkinToMemory | kSkinWorldOriented;
    RendererList renderers(kMemTempAlloc);
    dynamic_array<SkinningDescription> jobs(kMemTempAlloc);
    dynamic_array<SkinningJobData> poseJobs(kMemTempAlloc);
    for (ListNode<SkinnedMeshRenderer>* node = s_SkinningList.Begin(); node != s_SkinningList.End(); node = node->GetNext())
    {
        SkinnedMeshRenderer* const renderer = node->GetOwner();
        // Each pass takes half of the list: the rendering pass takes renderers without cloth, the
        // other pass those with it.
        if ((renderer->m_SkinnedCloth == nullptr) != forRendering)
            continue;
        SkinningDescription job;
        SkinningJobData poseJob;
        if (renderer->PrepareSkin(renderer->m_CachedChannels, flags, job, &poseJob))
        {
            // Both arrays grow together, so index i names the same renderer and job in the loops
            // below. Renderers that fail to prepare appear in neither.
            renderers.push_back(renderer);
            jobs.push_back(job);
            if (poseJob.pose != nullptr)
                poseJobs.push_back(poseJob);
        }
    }
    if (renderers.empty())
        return;
    // Has to come before the submission, since the prepared jobs refer to matrices that these pose
    // jobs are still to write.
    RunSkinningJobs(poseJobs);
    GfxDevice& device = GetGfxDevice();
    const uint32_t token = device.GetFrameFlagB();
    device.BeginSkinning(int(renderers.size()));
    for (size_t i = 0; i < renderers.size(); ++i)
        renderers[i]->SubmitSkin(jobs[i], token, flags);
    device.EndSkinning();
    device.GetFrameFlagA();
    // The rendering pass ends here because its vertices went to the vertex buffers; only the cloth
    // pass has output in memory to hand on.
    if (forRendering)
        return;
    IPhysics* const physics = Seams::Get<IPhysics>();
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        const SkinningDescription& job = jobs[i];
        uint8_t* const output = renderers[i]->m_SkinOutput.data();
        // Positions start each vertex, and the normal and tangent pointers are offsets into the
        // same interleaved output, so one stride serves all three. A channel that was not skinned
        // is passed as null.
        if (physics != nullptr)
            physics->SkinnedClothSkinning(
                *renderers[i]->m_SkinnedCloth, reinterpret_cast<const Vector3f*>(output),
                job.normals ? reinterpret_cast<const Vector3f*>(output + job.normalOffset) : nullptr,
                job.tangents ? reinterpret_cast<const Vector4f*>(output + job.tangentOffset) : nullptr,
                GetSkinnedVertexSize(job));
        // The renderer is reported even when no physics module is installed.
        if (skinned != nullptr)
            skinned->push_back(renderers[i]);
    }
}

void SkinnedMeshRenderer::UploadCpuSkinnedVertices(const RendererList& renderers)
{
    for (SkinnedMeshRenderer* const renderer : renderers)
    {
        const dynamic_array<uint8_t>& output = renderer->m_SkinOutput;
        if (output.empty() || renderer->m_VBO == nullptr)
            continue;
        VertexStreamMapping mapping;
        if (!renderer->m_VBO->MapVertexStream(mapping, 0))
            continue;
        // Copies no more than the smaller of the two sizes, in case the mapped stream and the
        // output differ in stride or vertex count.
        std::memcpy(mapping.buffer, output.data(),
                    std::min(output.size(), size_t(mapping.stride) * size_t(mapping.vertexCount)));
        renderer->m_VBO->UnmapVertexStream(0);
    }
}

void SkinnedMeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* const mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    // Such a mesh would make PrepareSkin fail on each draw, so it is reported here instead.
    if (mesh->GetBoneWeights().empty() && m_ChannelCount == 0)
    {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.", this);
        return;
    }
    // A renderer with cloth needs normals even if the shader does not ask for them.
    const uint32_t wanted = channels.sourceMask | (m_SkinnedCloth != nullptr ? 1u << kShaderChannelNormal : 0u);
    // Normally the frame update has already skinned the renderer and this is skipped. It covers
    // one that has just become visible, a mesh edited since, and a missing or lost buffer; if
    // skinning fails, nothing is drawn.
    if (m_NeedsSkinning || m_MeshDirty || m_VBO == nullptr || m_VBO->IsVertexBufferLost())
    {
        if (!SkinNow(wanted))
            return;
    }
    GfxDevice& device = GetGfxDevice();
    if (GetCustomProperties() != nullptr)
        ApplyCustomProperties(device);
    DrawVBOSubmesh(*m_VBO, *mesh, channels, subsetIndex);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& target)
{
    Mesh* const mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    const PPtr<Transform> savedRoot = m_RootBone;
    // With the root bone cleared, GetRootBoneOrTransform falls back to the rendering transform, so
    // the vertices are baked into that space. Each exit from here on has to restore it.
    m_RootBone = PPtr<Transform>();
    SkinningDescription job;
    if (!PrepareSkin(mesh->GetAvailableChannels(), kSkinNoBuffer, job))
    {
        m_RootBone = savedRoot;
        return;
    }
    dynamic_array<uint8_t> skinned(size_t(GetSkinnedVertexSize(job)) * size_t(job.vertexCount), kMemTempAlloc);
    job.outVertices = skinned.data();
    // Runs the job on the calling thread without the device, so the vertices are complete on
    // return.
    const bool ran = SkinningJobBody(&job) != 0;
    ReleaseSkinningDescription(job);

    // Everything from the source, then the skinned channels over it.
    Matrix4x4f identity;
    identity.SetIdentity();
    target.CopyTransformed(*mesh, identity);
    // The vertices already hold the pose; keeping the weights would let the result be deformed a
    // second time.
    target.SetBoneWeights(nullptr, 0);
    const int stride = GetSkinnedVertexSize(job);
    const StridedIterator<Vector3f> positions = target.GetVertexBegin();
    const StridedIterator<Vector3f> normals = target.GetNormalBegin();
    const StridedIterator<Vector4f> tangents = target.GetTangentBegin();
    const StridedIterator<Vector3f> sourceNormals = mesh->GetNormalBegin();
    const StridedIterator<Vector4f> sourceTangents = mesh->GetTangentBegin();
    // If the job did not run, the loop is skipped and the target keeps the vertices copied from
    // the source.
    for (int v = 0; ran && v < job.vertexCount; ++v)
    {
        const uint8_t* const vertex = skinned.data() + size_t(v) * size_t(stride);
        std::memcpy(&positions[uint32_t(v)], vertex, sizeof(Vector3f));
        if (job.normals)
            std::memcpy(&normals[uint32_t(v)], vertex + job.normalOffset, sizeof(Vector3f));
        else if (normals.GetPointer() != nullptr && sourceNormals.GetPointer() != nullptr)
            normals[uint32_t(v)] = sourceNormals[uint32_t(v)];
        if (job.tangents)
            std::memcpy(&tangents[uint32_t(v)], vertex + job.tangentOffset, sizeof(Vector4f));
        else if (tangents.GetPointer() != nullptr && sourceTangents.GetPointer() != nullptr)
            tangents[uint32_t(v)] = sourceTangents[uint32_t(v)];
    }
    // The loop wrote straight into the vertex memory, so the mesh has to be told that its channels
    // changed.
    target.SetChannelsDirty(target.GetAvailableChannels(), true);

    const int count = int(mesh->GetBindposes().size());
    BoneMatrices matrices(count);
    Matrix4x4f toRenderer;
    GetRenderingTransform().GetWorldToLocalMatrixNoScale(toRenderer);
    Vector3f low;
    Vector3f high;
    // Rebuilds the bounds from the bone boxes in the same unscaled space as the baked vertices. A
    // mesh without bind poses, or one whose matrices cannot be had, keeps the bounds it has.
    if (count > 0 && GetBoneWorldMatrices(matrices.Get(), count))
    {
        for (int i = 0; i < count; ++i)
        {
            const Matrix4x4f world = matrices.Get()[i];
            MultiplyMatrices4x4(&toRenderer, &world, &matrices.Get()[i]);
        }
        if (CalculateBoneBounds(matrices.Get(), count, low, high))
            target.SetBounds(AABB((low + high) * 0.5f, (high - low) * 0.5f));
    }
    m_RootBone = savedRoot;
}

void RegisterSkinnedMeshRendererClass()
{
    RegisterClassImplementation<SkinnedMeshRenderer>(&SkinnedMeshRenderer::InitializeClass, nullptr,
                                                      &SkinnedMeshRenderer::CleanupClass);
}

/*
 * Links an avatar skeleton's nodes to scene transforms and copies evaluated poses into them. Both
 * binders walk the hierarchy once and match path hashes against the avatar's IDs: one fills an
 * array indexed by skeleton node, the other a compact list of the root's direct children. The two
 * write functions then use only those arrays, the first with a local pose and the second with a
 * global one. OnTargetDestroyed clears entries in place, so the writers have to skip null
 * transforms.
 */
#include "Runtime/Animation/Bindings/SkeletonTransformBindings.h"

#include <cmath>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Bindings/TransformPathHash.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
using namespace velmoro;

struct WalkEntry
{
    uint32_t path;
    Transform* transform;
    // Null for the walk's root; the flattened binder uses it to pick out the root's direct
    // children.
    const Transform* parent;
};
typedef std::vector<WalkEntry, stl_allocator<WalkEntry, kMemTempAlloc>> WalkEntries;

// Every transform below and including the root, depth first, with its path ID (0 for the root).
void Walk(Transform& transform, const Transform* parent, uint32_t running, WalkEntries& entries)
{
    // Only the stored ID is finished. The recursion passes the unfinished running hash on, since
    // the names below still have to be appended to it.
    entries.push_back({parent == nullptr ? 0u : FinishPathHash(running), &transform, parent});
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
    {
        Transform* const child = transform.GetChild(c);
        if (child == nullptr)
            continue;
        const Tamso::GameObject* const gameObject = child->GetGameObject();
        Walk(*child, &transform, AppendPathHash(running, gameObject != nullptr ? gameObject->GetName() : ""), entries);
    }
}

// The first match wins. A null ID array, like an absent ID, gives -1.
int32_t IndexOf(const uint32_t* ids, uint32_t count, uint32_t id)
{
    for (uint32_t i = 0; ids != nullptr && i < count; ++i)
    {
        if (ids[i] == id)
            return int32_t(i);
    }
    return -1;
}

Quaternionf Normalized(const math::float4& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negated comparison so that a NaN length also ends in the identity rotation, as
    // a near-zero one does, instead of being divided by.
    if (!(length > 1e-5f))
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}
}

void SkeletonTransformBindings::OnTargetDestroyed(const Object* object)
{
    // Slots are cleared, not removed: the position in this array is the skeleton node's index,
    // which the pose writer relies on.
    for (uint32_t n = 0; n < m_NodeCount; ++n)
    {
        if (m_NodeTransforms[n] == object)
            m_NodeTransforms[n] = nullptr;
    }
    for (uint32_t r = 0; r < m_RootBoneTargetCount; ++r)
    {
        if (m_RootBoneTargets[r].transform == object)
            m_RootBoneTargets[r].transform = nullptr;
    }
}

SkeletonTransformBindings* BindSkeletonTransforms(Transform& root, const AvatarConstant& avatar, memory::Allocator& allocator)
{
    SkeletonTransformBindings* const bindings = memory::NewRecord<SkeletonTransformBindings>(allocator);
    const Skeleton* const skeleton = avatar.m_AvatarSkeleton.Get();
    // A missing or empty skeleton still returns a record, with zero counts that make the writers
    // do nothing. Null is left to mean that memory ran out.
    if (bindings == nullptr || skeleton == nullptr || skeleton->m_Count == 0)
        return bindings;
    const uint32_t count = skeleton->m_Count;
    bindings->m_NodeCount = count;
    bindings->m_NodeTransforms = memory::NewArray<Transform*>(allocator, count);
    bool* const marked = memory::NewArray<bool>(allocator, count);
    if (bindings->m_NodeTransforms == nullptr || marked == nullptr)
        return nullptr;
    const int32_t* const human = avatar.m_HumanSkeletonIndexArray.Get();
    if (avatar.m_HumanSkeletonIndexCount != 0 && human != nullptr)
    {
        // Climbs from the first human node to the top of the skeleton. With parents 5 -> 2 -> 0 ->
        // -1, nodes 5, 2 and 0 are marked. The range test runs before each node is used as an
        // index.
        for (int32_t node = human[0]; node >= 0 && uint32_t(node) < count; node = skeleton->m_Node[node].m_ParentId)
            marked[node] = true;
        for (uint32_t h = 0; h < avatar.m_HumanSkeletonIndexCount; ++h)
        {
            // Negative entries, human bones without a skeleton node, are passed over.
            if (human[h] >= 0 && uint32_t(human[h]) < count)
                marked[human[h]] = true;
        }
    }
    WalkEntries entries;
    Walk(root, nullptr, kRootPathRunningHash, entries);
    for (const WalkEntry& entry : entries)
    {
        const int32_t node = IndexOf(skeleton->m_ID.Get(), count, entry.path);
        // Skips transforms outside the skeleton and nodes that are not marked. A node already
        // taken keeps its transform, so the first in depth-first order wins.
        if (node < 0 || !marked[node] || bindings->m_NodeTransforms[node] != nullptr)
            continue;
        bindings->m_NodeTransforms[node] = entry.transform;
        bindings->m_TransformChangedMask = 3;
    }
    allocator.Deallocate(marked);
    return bindings;
}

SkeletonTransformBindings* BindFlattenedSkeletonTransforms(Transform& root, const AvatarConstant& avatar, memory::Allocator& allocator)
{
    SkeletonTransformBindings* const bindings = memory::NewRecord<SkeletonTransformBindings>(allocator);
    if (bindings == nullptr)
        return nullptr;
    const Skeleton* const skeleton = avatar.m_AvatarSkeleton.Get();
    WalkEntries entries;
    Walk(root, nullptr, kRootPathRunningHash, entries);
    // The number of targets is known only after the walk, so they gather in temporary memory and
    // are then copied to an array of the exact size.
    std::vector<RootBoneTarget, stl_allocator<RootBoneTarget, kMemTempAlloc>> kept;
    for (const WalkEntry& entry : entries)
    {
        if (entry.parent != &root)
            continue;
        RootBoneTarget target;
        target.transform = entry.transform;
        // A direct child's path is just its name, so its path ID can be looked up among the name
        // IDs.
        target.nameIndex = IndexOf(avatar.m_SkeletonNameIDArray.Get(), avatar.m_SkeletonNameIDCount, entry.path);
        // The place in the name IDs doubles as the node index until a mesh's root bone overrides
        // it. A child named like node 7 whose mesh has its root bone at node 12 ends with
        // nameIndex 7 and node 12.
        target.node = target.nameIndex;
        const Tamso::GameObject* const gameObject = entry.transform->GetGameObject();
        const SkinnedMeshRenderer* const skin =
            gameObject != nullptr ? static_cast<const SkinnedMeshRenderer*>(gameObject->QueryComponentDerivedFrom(ClassID(SkinnedMeshRenderer))) : nullptr;
        const Mesh* const mesh = skin != nullptr ? skin->GetMesh() : nullptr;
        // A root bone hash of 0 counts as none. If the hash is not in the skeleton, the node found
        // by name stays.
        if (mesh != nullptr && mesh->GetRootBoneNameHash() != 0 && skeleton != nullptr)
        {
            const int32_t node = IndexOf(skeleton->m_ID.Get(), skeleton->m_Count, mesh->GetRootBoneNameHash());
            if (node != -1)
                target.node = node;
        }
        if (target.node != -1)
            kept.push_back(target);
    }
    if (kept.empty())
        return bindings;
    bindings->m_RootBoneTargets = memory::NewArray<RootBoneTarget>(allocator, uint32_t(kept.size()));
    if (bindings->m_RootBoneTargets == nullptr)
        return nullptr;
    bindings->m_RootBoneTargetCount = uint32_t(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        bindings->m_RootBoneTargets[i] = kept[i];
    return bindings;
}

void WriteSkeletonPoseToTransforms(const SkeletonTransformBindings& bindings, const SkeletonPose& localPose)
{
    // Bindings and pose can differ in size; the smaller count bounds both arrays. Node 0 is left
    // out below, so the skeleton's root node never moves a transform here.
    const uint32_t count = bindings.m_NodeCount < localPose.m_Count ? bindings.m_NodeCount : localPose.m_Count;
    for (uint32_t n = 1; n < count; ++n)
    {
        Transform* const transform = bindings.m_NodeTransforms[n];
        if (transform == nullptr)
            continue;
        const math::xform& x = localPose.m_X[n];
        // Goes straight to the transform's storage, which sends no change message. Scale is not
        // touched.
        transform->GetLocalPositionStorage() = Vector3f(x.t.x, x.t.y, x.t.z);
        transform->GetLocalRotationStorage() = Normalized(x.q);
    }
}

void WriteRootBonePoses(const SkeletonTransformBindings& bindings, const SkeletonPose& globalPose)
{
    for (uint32_t r = 0; r < bindings.m_RootBoneTargetCount; ++r)
    {
        const RootBoneTarget& target = bindings.m_RootBoneTargets[r];
        // The node was checked against the avatar when bound, not against this pose, so its range
        // is tested again.
        if (target.transform == nullptr || target.node < 0 || uint32_t(target.node) >= globalPose.m_Count)
            continue;
        const math::xform& x = globalPose.m_X[target.node];
        // The targets were siblings when bound, so placing one does not move another and their
        // order does not matter.
        target.transform->SetPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z), Normalized(x.q));
    }
}

/*
 * Creates and destroys skeletons and poses, copies transforms between poses by index or
 * identifier, and converts poses between local and global space. Both creators return null after
 * releasing what they had made if an allocation fails. The full conversions rely on parents
 * preceding their children in the arrays: they run forwards to global and backwards to local. The
 * chain versions follow parent links instead and touch just one branch.
 */
#include "Runtime/Animation/Eval/Human/Skeleton.h"

#include <algorithm>

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
using math::xform;

Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator)
{
    Skeleton* const skeleton = memory::NewRecord<Skeleton>(allocator);
    if (skeleton == nullptr)
        return nullptr;
    skeleton->m_Count = nodeCount;
    skeleton->m_Node.Set(memory::NewArray<Node>(allocator, nodeCount));
    skeleton->m_ID.Set(memory::NewArray<uint32_t>(allocator, nodeCount));
    skeleton->m_AxesCount = axesCount;
    skeleton->m_AxesArray.Set(memory::NewArray<Axes>(allocator, axesCount));
    // The arrays are checked together after all three requests, so one failure path releases the
    // record and whichever arrays were obtained.
    if (!memory::HasArray(skeleton->m_Node, nodeCount) || !memory::HasArray(skeleton->m_ID, nodeCount) ||
        !memory::HasArray(skeleton->m_AxesArray, axesCount))
    {
        DestroySkeleton(skeleton, allocator);
        return nullptr;
    }
    return skeleton;
}

void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator)
{
    if (skeleton == nullptr)
        return;
    // The arrays go before the record, since the pointers to them are stored inside it.
    memory::DeleteArray(allocator, skeleton->m_AxesArray);
    memory::DeleteArray(allocator, skeleton->m_ID);
    memory::DeleteArray(allocator, skeleton->m_Node);
    allocator.Deallocate(skeleton);
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPose* const pose = memory::NewRecord<SkeletonPose>(allocator);
    if (pose == nullptr)
        return nullptr;
    pose->m_Count = skeleton.m_Count;
    pose->m_X.Set(memory::NewArray<xform>(allocator, skeleton.m_Count));
    if (!memory::HasArray(pose->m_X, pose->m_Count))
    {
        DestroySkeletonPose(pose, allocator);
        return nullptr;
    }
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    memory::DeleteArray(allocator, pose->m_X);
    allocator.Deallocate(pose);
}

void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination)
{
    std::copy_n(source.m_X.Get(), std::min(source.m_Count, destination.m_Count), destination.m_X.Get());
}

void SkeletonPoseCopyByIndex(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* index)
{
    const xform* const from = source.m_X.Get();
    xform* const to = destination.m_X.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        // Negative entries are rejected before the cast to unsigned. The map {2, -1, 0} sends
        // source 0 to node 2, skips source 1 and sends source 2 to node 0. The read of from[i] is
        // unchecked, so count must not exceed the source's count.
        if (index[i] >= 0 && static_cast<uint32_t>(index[i]) < destination.m_Count)
            to[index[i]] = from[i];
    }
}

void SkeletonPoseCopyByID(const Skeleton& sourceSkeleton, const SkeletonPose& source, const Skeleton& destinationSkeleton,
                          SkeletonPose& destination)
{
    const uint32_t* const ids = sourceSkeleton.m_ID.Get();
    for (uint32_t i = 0; i < sourceSkeleton.m_Count; ++i)
    {
        // This is a linear search per source node, so the cost grows with the product of both node
        // counts. When source nodes share an identifier, the last one's transform stays.
        const int32_t node = SkeletonFindNode(destinationSkeleton, ids[i]);
        if (node != -1)
            destination.m_X[node] = source.m_X[i];
    }
}

int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id)
{
    const uint32_t* const ids = skeleton.m_ID.Get();
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        if (ids[i] == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void SkeletonBuildIndexArray(int32_t* index, const Skeleton& source, const Skeleton& destination)
{
    const uint32_t* const ids = source.m_ID.Get();
    // The caller's array needs room for one entry per source node, matched or not.
    for (uint32_t i = 0; i < source.m_Count; ++i)
        index[i] = SkeletonFindNode(destination, ids[i]);
}

void SkeletonBuildReverseIndexArray(int32_t* reverse, const int32_t* index, const Skeleton& source, const Skeleton& destination)
{
    std::fill_n(reverse, destination.m_Count, -1);
    for (uint32_t i = 0; i < source.m_Count; ++i)
    {
        // Only -1 is filtered, so other entries must be below the destination's count. With four
        // destination nodes, index {2, -1, 0} gives reverse {2, -1, 0, -1}.
        if (index[i] != -1)
            reverse[index[i]] = static_cast<int32_t>(i);
    }
}

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    if (skeleton.m_Count == 0)
        return;
    const Node* const nodes = skeleton.m_Node.Get();
    const xform* const from = local.m_X.Get();
    xform* const to = global.m_X.Get();
    // The root's parent index is -1 and must not be used as a subscript, so node 0 is copied and
    // the loop starts at 1.
    to[0] = from[0];
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        to[i] = math::xformMul(to[nodes[i].m_ParentId], from[i]);
}

void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local)
{
    // With no nodes, m_Count - 1 below would wrap to the largest unsigned value.
    if (skeleton.m_Count == 0)
        return;
    const Node* const nodes = skeleton.m_Node.Get();
    const xform* const from = global.m_X.Get();
    xform* const to = local.m_X.Get();
    for (uint32_t i = skeleton.m_Count - 1; i > 0; --i)
        to[i] = math::xformInvMul(from[nodes[i].m_ParentId], from[i]);
    to[0] = from[0];
}

void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                                    int32_t stop)
{
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    if (parent == -1)
    {
        global.m_X[node] = local.m_X[node];
        return;
    }
    // For the chain 0, 1, 3 with stop 1 and node 3, this recurses once: node 1 is built on the
    // global already held for node 0, then node 3 on node 1.
    if (node != stop)
        SkeletonPoseComputeGlobalChain(skeleton, local, global, parent, stop);
    global.m_X[node] = math::xformMul(global.m_X[parent], local.m_X[node]);
}

void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                                   int32_t stop)
{
    for (;;)
    {
        const int32_t parent = skeleton.m_Node[node].m_ParentId;
        if (parent == -1)
        {
            local.m_X[node] = global.m_X[node];
            return;
        }
        local.m_X[node] = math::xformInvMul(global.m_X[parent], global.m_X[node]);
        // Tested after the conversion, so the stop node itself also becomes local while its parent
        // stays global.
        if (node == stop)
            return;
        node = parent;
    }
}
}

/*
 * Builds and frees the constant data of blend trees and answers questions about their leaves. A
 * tree owns its nodes and event constant, and a node owns its child indices and blend data, so
 * destroying the tree releases everything below it. Creation either returns a complete object or
 * frees what it made and returns null. The leaf functions walk the node array in index order,
 * which fixes the leaf numbering that the weight evaluation also relies on, while the count of
 * simultaneously active leaves recurses from the root.
 */
#include "Runtime/Animation/Eval/Controller/BlendTreeConstant.h"

#include <algorithm>

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
namespace
{
// An index past the end and an empty slot both give null, so callers need a single check for
// either.
const BlendTreeNodeConstant* NodeAt(const BlendTreeConstant& tree, uint32_t index)
{
    return index < tree.m_NodeCount ? tree.m_NodeArray[index].Get() : nullptr;
}

// The leaves of the subtree at `index` that can have weight at once. Only children that come
// after their parent are followed, so a damaged tree cannot loop.
uint32_t ActiveLeaves(const BlendTreeConstant& tree, uint32_t index)
{
    const BlendTreeNodeConstant* const node = NodeAt(tree, index);
    if (node == nullptr)
        return 0;
    const bool hasClip = node->m_ClipID != kNoClipID;
    uint32_t count = 0;
    // Leaves of the child just before this one, 0 ahead of the first child.
    uint32_t previous = 0;
    for (uint32_t c = 0; c < node->m_ChildCount; ++c)
    {
        const uint32_t child = node->m_ChildIndices[c];
        // A child index at or below the parent's counts as 0 leaves, and so does one past the node
        // array, through NodeAt. Because the index must grow with every call, the recursion ends
        // after at most m_NodeCount levels.
        const uint32_t leaves = child > index ? ActiveLeaves(tree, child) : 0;
        // A 1D node gives weight to at most two neighbouring children, so the best adjacent pair
        // is the bound. With children of 1, 2 and 1 leaves the pairs give 1, 3 and 3, so the count
        // is 3; any other type adds them up to 4, since all its children can have weight together.
        if (node->m_BlendType == BlendType::OneD)
            count = std::max(count, previous + leaves);
        else
            count += leaves;
        previous = leaves;
    }
    // BlendType defaults to OneD, so a plain clip node without children arrives here with a count
    // of 0 and leaves with 1.
    if (hasClip)
        count = node->m_BlendType == BlendType::OneD ? std::max(count, 1u) : count + 1;
    return count;
}
}

BlendTreeNodeConstant* CreateBlendTreeNodeConstant(uint32_t childCount, memory::Allocator& allocator)
{
    return memory::NewRecordWithArray(allocator, &BlendTreeNodeConstant::m_ChildCount, &BlendTreeNodeConstant::m_ChildIndices,
                                      childCount);
}

void DestroyBlendTreeNodeConstant(BlendTreeNodeConstant* node, memory::Allocator& allocator)
{
    if (node == nullptr)
        return;
    DestroyBlend1dDataConstant(node->m_Blend1dData.Get(), allocator);
    DestroyBlend2dDataConstant(node->m_Blend2dData.Get(), allocator);
    memory::DeleteArray(allocator, node->m_ChildIndices);
    allocator.Deallocate(node);
}

Blend1dDataConstant* CreateBlend1dDataConstant(uint32_t childCount, memory::Allocator& allocator)
{
    return memory::NewRecordWithArray(allocator, &Blend1dDataConstant::m_ChildThresholdCount,
                                      &Blend1dDataConstant::m_ChildThresholdArray, childCount);
}

void DestroyBlend1dDataConstant(Blend1dDataConstant* data, memory::Allocator& allocator)
{
    if (data == nullptr)
        return;
    memory::DeleteArray(allocator, data->m_ChildThresholdArray);
    allocator.Deallocate(data);
}

Blend2dDataConstant* CreateBlend2dDataConstant(uint32_t childCount, const uint32_t* neighbourCounts,
                                               memory::Allocator& allocator)
{
    Blend2dDataConstant* const data = memory::NewRecord<Blend2dDataConstant>(allocator);
    if (data == nullptr)
        return nullptr;
    // The product is formed in 64 bits because the pair counts are stored in 32. 65535 children
    // give 4294836225 pairs, which fits; 65536 give 4294967296, which would wrap to 0, so creation
    // fails instead.
    const uint64_t pairs = static_cast<uint64_t>(childCount) * childCount;
    if (pairs > UINT32_MAX)
    {
        DestroyBlend2dDataConstant(data, allocator);
        return nullptr;
    }
    const uint32_t pairCount = static_cast<uint32_t>(pairs);
    data->m_ChildPositionCount = childCount;
    data->m_ChildPositionArray.Set(memory::NewArray<Vector2f>(allocator, childCount));
    data->m_ChildMagnitudeCount = childCount;
    data->m_ChildMagnitudeArray.Set(memory::NewArray<float>(allocator, childCount));
    data->m_ChildPairVectorCount = pairCount;
    data->m_ChildPairVectorArray.Set(memory::NewArray<Vector2f>(allocator, pairCount));
    data->m_ChildPairAvgMagInvCount = pairCount;
    data->m_ChildPairAvgMagInvArray.Set(memory::NewArray<float>(allocator, pairCount));
    data->m_ChildNeighborListCount = childCount;
    data->m_ChildNeighborListArray.Set(memory::NewArray<MotionNeighborList>(allocator, childCount));
    // All five arrays are requested before any is checked; the destroy call below releases
    // whichever were made.
    bool complete = memory::HasArray(data->m_ChildPositionArray, childCount) &&
                    memory::HasArray(data->m_ChildMagnitudeArray, childCount) &&
                    memory::HasArray(data->m_ChildPairVectorArray, pairCount) &&
                    memory::HasArray(data->m_ChildPairAvgMagInvArray, pairCount) &&
                    memory::HasArray(data->m_ChildNeighborListArray, childCount);
    // Stops at the first list that fails. The lists after it are still zeroed, so the cleanup,
    // which walks all childCount of them, finds null arrays there.
    for (uint32_t i = 0; complete && neighbourCounts != nullptr && i < childCount; ++i)
    {
        MotionNeighborList& list = data->m_ChildNeighborListArray[i];
        list.m_NeighborCount = neighbourCounts[i];
        list.m_NeighborArray.Set(memory::NewArray<uint32_t>(allocator, neighbourCounts[i]));
        complete = memory::HasArray(list.m_NeighborArray, list.m_NeighborCount);
    }
    if (!complete)
    {
        DestroyBlend2dDataConstant(data, allocator);
        return nullptr;
    }
    return data;
}

void DestroyBlend2dDataConstant(Blend2dDataConstant* data, memory::Allocator& allocator)
{
    if (data == nullptr)
        return;
    // The count is set before the array is known to exist, so a failed creation can arrive here
    // with a count above 0 and no array to walk. The lists' own arrays must go first, because they
    // are reachable only through the array released next.
    if (!data->m_ChildNeighborListArray.IsNull())
    {
        for (uint32_t i = 0; i < data->m_ChildNeighborListCount; ++i)
            memory::DeleteArray(allocator, data->m_ChildNeighborListArray[i].m_NeighborArray);
    }
    memory::DeleteArray(allocator, data->m_ChildNeighborListArray);
    memory::DeleteArray(allocator, data->m_ChildPairAvgMagInvArray);
    memory::DeleteArray(allocator, data->m_ChildPairVectorArray);
    memory::DeleteArray(allocator, data->m_ChildMagnitudeArray);
    memory::DeleteArray(allocator, data->m_ChildPositionArray);
    allocator.Deallocate(data);
}

BlendTreeConstant* CreateBlendTreeConstant(BlendTreeNodeConstant* const* nodes, uint32_t nodeCount,
                                           ValueArrayConstant* blendEvents, memory::Allocator& allocator)
{
    BlendTreeConstant* const tree = memory::NewRecordWithReferences(allocator, &BlendTreeConstant::m_NodeCount,
                                                                    &BlendTreeConstant::m_NodeArray, nodes, nodeCount);
    // The events are attached only once the tree exists, so after a failure both nodes and events
    // still belong to the caller.
    if (tree != nullptr)
        tree->m_BlendEventArrayConstant.Set(blendEvents);
    return tree;
}

void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator)
{
    if (tree == nullptr)
        return;
    memory::DeleteReferenceArray(allocator, tree->m_NodeArray, tree->m_NodeCount, DestroyBlendTreeNodeConstant);
    DestroyValueArrayConstant(tree->m_BlendEventArrayConstant.Get(), allocator);
    allocator.Deallocate(tree);
}

BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, memory::Allocator& allocator)
{
    BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(0, allocator);
    if (node == nullptr)
        return nullptr;
    node->m_ClipID = clipID;
    // The address of the local pointer serves as an array of one node. If the tree cannot be made
    // it has not taken the node, which must then be freed here.
    BlendTreeConstant* const tree = CreateBlendTreeConstant(&node, 1, nullptr, allocator);
    if (tree == nullptr)
        DestroyBlendTreeNodeConstant(node, allocator);
    return tree;
}

uint32_t CountLeaves(const BlendTreeConstant& tree)
{
    uint32_t leaves = 0;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
    {
        // Every node in the array is tested, whether or not the root reaches it.
        // CollectLeafClipIDs and ComputeLeafList use the same test in the same order; changing it
        // in one place alone would pair leaves with the wrong clips or clip lengths.
        const BlendTreeNodeConstant* const node = NodeAt(tree, i);
        if (node != nullptr && node->m_ClipID != kNoClipID)
            ++leaves;
    }
    return leaves;
}

void CollectLeafClipIDs(const BlendTreeConstant& tree, uint32_t* clipIDs)
{
    // Nothing bounds the writes here, so `clipIDs` must have room for CountLeaves entries.
    uint32_t leaf = 0;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
    {
        const BlendTreeNodeConstant* const node = NodeAt(tree, i);
        if (node != nullptr && node->m_ClipID != kNoClipID)
            clipIDs[leaf++] = node->m_ClipID;
    }
}

uint32_t MaxActiveLeaves(const BlendTreeConstant& tree)
{
    // Counting starts at node 0; a tree without nodes gives 0.
    return ActiveLeaves(tree, 0);
}
}

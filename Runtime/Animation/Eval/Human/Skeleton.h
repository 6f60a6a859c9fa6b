#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Math/Xform.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// A transform hierarchy with its rotation frames, and poses of it. Node 0 is the root and
// every node's parent comes before it; the pose operations rely on that and check nothing:
// out-of-range indices and poses of another count are the caller's errors. Each record's
// Transfer hands its fields in memory order to writers of position-independent blocks.
namespace velmoro
{
struct Node
{
    int32_t m_ParentId = -1; // parent node in the same skeleton, -1 for the root
    int32_t m_AxesId = -1;   // index into the skeleton's m_AxesArray, -1 without a rotation frame

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ParentId, "m_ParentId");
        transfer.Transfer(m_AxesId, "m_AxesId");
    }
};

// Rotation limits in radians about the x, y and z axes of a frame (w 0).
struct Limit
{
    math::float4 m_Min;
    math::float4 m_Max;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Min, "m_Min");
        transfer.Transfer(m_Max, "m_Max");
    }
};

// The rotation frame of one bone. A new frame has an empty range (min above max) until it is
// set up.
struct Axes
{
    math::float4 m_PreQ = math::quatIdentity();  // from the parent's frame into the limit frame
    math::float4 m_PostQ = math::quatIdentity(); // from the limit frame into the node's rotation
    math::float4 m_Sgn = math::float4(1.0f, 1.0f, 1.0f, 1.0f); // direction a positive muscle value turns, per axis
    Limit m_Limit = {math::float4(1.0f, 1.0f, 1.0f, 1.0f), math::float4(-1.0f, -1.0f, -1.0f, -1.0f)};
    float m_Length = 1.0f; // bone length (to the child joint)
    uint32_t m_Type = 3;   // how three limited angles become a rotation: 1, 2 or 3

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PreQ, "m_PreQ");
        transfer.Transfer(m_PostQ, "m_PostQ");
        transfer.Transfer(m_Sgn, "m_Sgn");
        transfer.Transfer(m_Limit, "m_Limit");
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_Type, "m_Type");
    }
};

struct Skeleton
{
    uint32_t m_Count = 0;          // nodes; shared by m_Node and m_ID
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;      // identifier of each node, matched between skeletons
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;   // rotation frames referred to by m_AxesId

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Count, "m_Count");
        transfer.TransferArray(m_Node, m_Count, "m_Node");
        transfer.TransferArray(m_ID, m_Count, "m_ID");
        transfer.Transfer(m_AxesCount, "m_AxesCount");
        transfer.TransferArray(m_AxesArray, m_AxesCount, "m_AxesArray");
    }
};

// One transform per node of a skeleton, local (relative to the parent) or global (in the
// skeleton's space) as each operation says.
struct SkeletonPose
{
    uint32_t m_Count = 0;
    OffsetPtr<math::xform> m_X;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Count, "m_Count");
        transfer.TransferArray(m_X, m_Count, "m_X");
    }
};

// Nodes {-1, -1}; IDs 0 until filled; default frames.
Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator);
void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator);

// One identity transform per node of the skeleton.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);

// Copies min(source count, destination count) transforms from the start.
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination);
// destination[index[i]] = source[i] for i < count; entries that are -1 or not below the
// destination's count are skipped (index maps come from asset data).
void SkeletonPoseCopyByIndex(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* index);
// Each source node's transform goes to the first destination node with the same m_ID;
// unmatched nodes are skipped.
void SkeletonPoseCopyByID(const Skeleton& sourceSkeleton, const SkeletonPose& source, const Skeleton& destinationSkeleton,
                          SkeletonPose& destination);

// The lowest node whose m_ID is `id`, or -1.
int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id);
// index[i] = the destination node with the m_ID of source node i, or -1, for every source node.
void SkeletonBuildIndexArray(int32_t* index, const Skeleton& source, const Skeleton& destination);
// reverse[j] = -1 for every destination node j, then reverse[index[i]] = i for every source
// node i whose index is not -1 (a later i wins).
void SkeletonBuildReverseIndexArray(int32_t* reverse, const int32_t* index, const Skeleton& source, const Skeleton& destination);

// Local to global in node order: global[0] = local[0], global[i] = global[parent] · local[i].
// The poses may be one: each local is read before it is overwritten.
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
// Global to local from the last node down: local[i] = global[parent]⁻¹ · global[i], then
// local[0] = global[0]. The poses may be one: each parent is read before it is converted.
void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local);
// Makes global[node] valid from the locals on the chain from the stop node down to the node;
// the stop node's parent must already be global. Used in place (one pose) to make one node
// global without touching the rest.
void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                                    int32_t stop);
// Turns the chain from the node up to the stop node back into locals, child first: in place it
// undoes SkeletonPoseComputeGlobalChain with the same node and stop.
void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                                   int32_t stop);
}

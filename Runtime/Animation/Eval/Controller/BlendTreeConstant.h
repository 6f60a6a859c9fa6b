#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Animation/Eval/Values/ValueArrayConstant.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// The motion a state plays for one motion set: a tree whose leaves are clips and whose inner
// nodes mix their children by one or two float parameters. Node 0 is the root and every node
// comes after its parent; a node with a clip ID is a leaf.
namespace velmoro
{
inline constexpr uint32_t kNoClipID = 0xFFFFFFFFu;     // m_ClipID of an inner node
inline constexpr uint32_t kNoBlendEvent = 0xFFFFFFFFu; // event ID of an axis a node does not read

// How an inner node weights its children; codes not listed leave every child at weight 0.
enum class BlendType : uint32_t
{
    OneD = 0,                  // x against ascending thresholds
    SimpleDirectional2D = 1,   // (x, y) between the two directions around it, and a centre
    FreeformDirectional2D = 2, // gradient bands in polar space
    FreeformCartesian2D = 3    // gradient bands in the plane
};

struct Blend1dDataConstant
{
    uint32_t m_ChildThresholdCount = 0;
    OffsetPtr<float> m_ChildThresholdArray; // per child, ascending
};

struct MotionNeighborList
{
    uint32_t m_NeighborCount = 0;
    OffsetPtr<uint32_t> m_NeighborArray; // child indices, never the child itself
};

// The children's places in the blend plane with the pair data precomputed from them. Pair
// arrays hold n·n entries, the pair of children i and j at i + j·n.
struct Blend2dDataConstant
{
    uint32_t m_ChildPositionCount = 0;
    OffsetPtr<Vector2f> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray; // length of each position
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2f> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray; // inverse average magnitude of each pair
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;
};

struct BlendTreeNodeConstant
{
    BlendType m_BlendType = BlendType::OneD;
    uint32_t m_BlendEventID = kNoBlendEvent;  // parameter of the x axis
    uint32_t m_BlendEventYID = kNoBlendEvent; // parameter of the y axis
    uint32_t m_ChildCount = 0;
    OffsetPtr<uint32_t> m_ChildIndices;       // node indices
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    uint32_t m_ClipID = kNoClipID;
    float m_Duration = 1.0f; // multiplies the leaf clip's length; negative plays it backwards
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;
};

struct BlendTreeConstant
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
    OffsetPtr<ValueArrayConstant> m_BlendEventArrayConstant; // the float parameters the nodes read, or null
};

// A node at its defaults with `childCount` child indices of 0 for the caller to fill.
BlendTreeNodeConstant* CreateBlendTreeNodeConstant(uint32_t childCount, memory::Allocator& allocator);
// Also destroys the node's blend data.
void DestroyBlendTreeNodeConstant(BlendTreeNodeConstant* node, memory::Allocator& allocator);

// `childCount` thresholds of 0.
Blend1dDataConstant* CreateBlend1dDataConstant(uint32_t childCount, memory::Allocator& allocator);
void DestroyBlend1dDataConstant(Blend1dDataConstant* data, memory::Allocator& allocator);

// Zeroed data for n = `childCount` children: n positions and magnitudes, n·n pair vectors and
// inverse magnitudes, and n neighbour lists of neighbourCounts[i] entries (none when
// `neighbourCounts` is null).
Blend2dDataConstant* CreateBlend2dDataConstant(uint32_t childCount, const uint32_t* neighbourCounts,
                                               memory::Allocator& allocator);
void DestroyBlend2dDataConstant(Blend2dDataConstant* data, memory::Allocator& allocator);

// A tree of the given nodes and event constant (may be null), which it takes over: destroying
// the tree destroys them. Null on failure, with nothing taken.
BlendTreeConstant* CreateBlendTreeConstant(BlendTreeNodeConstant* const* nodes, uint32_t nodeCount,
                                           ValueArrayConstant* blendEvents, memory::Allocator& allocator);
void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator);

// One leaf node playing `clipID`: duration 1.0, cycle offset 0, no mirror, no children and no
// event constant.
BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, memory::Allocator& allocator);

// The nodes with a clip ID.
uint32_t CountLeaves(const BlendTreeConstant& tree);
// Writes the leaves' clip IDs in node order: CountLeaves entries.
void CollectLeafClipIDs(const BlendTreeConstant& tree, uint32_t* clipIDs);
// The most leaves that can have weight at once: a 1D node counts its best pair of neighbouring
// children, any other node the sum of its children, and a node with a clip ID at least 1.
uint32_t MaxActiveLeaves(const BlendTreeConstant& tree);
}

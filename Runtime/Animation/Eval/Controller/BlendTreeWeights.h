#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Controller/BlendTreeConstant.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// Turning a blend tree and its parameter values into the weighted list of the leaf clips that
// play, with the tree's weighted length.
namespace velmoro
{
// Per animator: the length of each leaf's clip.
struct BlendTreeInstance
{
    uint32_t leafCount = 0;
    OffsetPtr<float> leafClipLengths; // seconds, stop minus start time; 0 for a leaf without clip
};

struct LeafEntry
{
    float weight = 0.0f;
    uint32_t clipID = kNoClipID; // kNoClipID ends the list
    bool reverse = false;
    bool mirror = false;
    float cycleOffset = 0.0f;
};

// The leaves that play, in node order. Readers take entries up to the capacity or the first
// entry without clip, whichever comes first.
struct LeafList
{
    uint32_t capacity = 0;
    float duration = 0.0f; // seconds: the weighted sum of the leaves' lengths, 1.0 without any
    OffsetPtr<LeafEntry> entries;
};

// What one evaluation of a tree works in, sized by the node count.
struct BlendTreeWeightScratch
{
    uint32_t nodeCount = 0;
    OffsetPtr<float> nodeWeights;
    OffsetPtr<float> childWeights;   // of the node being weighted
    OffsetPtr<Vector2f> planeScratch; // per child of that node
};

// One length of 0 per leaf of the tree.
BlendTreeInstance* CreateBlendTreeInstance(const BlendTreeConstant& tree, memory::Allocator& allocator);
void DestroyBlendTreeInstance(BlendTreeInstance* instance, memory::Allocator& allocator);

// `capacity` entries without clip.
LeafList* CreateLeafList(uint32_t capacity, memory::Allocator& allocator);
void DestroyLeafList(LeafList* list, memory::Allocator& allocator);

BlendTreeWeightScratch* CreateBlendTreeWeightScratch(const BlendTreeConstant& tree, memory::Allocator& allocator);
void DestroyBlendTreeWeightScratch(BlendTreeWeightScratch* scratch, memory::Allocator& allocator);

// The weights of the node's children for the axis values x and y into weights[0 ... children).
// A node whose blend data does not cover its children, or of an unknown blend type, gives
// every child 0. `scratch` must hold at least the node's child count.
void ComputeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWeightScratch& scratch, float* weights, float x,
                         float y);

// Fills the list from the tree and the tree's inputs (a ValueArray of its event constant;
// null reads every axis as 0): every leaf of positive weight, in node order, up to the list's
// capacity, with its reverse flag (m_Duration × clip length < 0), mirror flag and cycle
// offset; the duration is Σ |m_Duration × length| × weight over those leaves, or 1.0 when no
// leaf has weight. `instance` gives the leaf lengths (null: all 0).
void ComputeLeafList(const BlendTreeConstant& tree, const ValueArray* inputs, const BlendTreeInstance* instance,
                     LeafList& list, BlendTreeWeightScratch& scratch);
}
